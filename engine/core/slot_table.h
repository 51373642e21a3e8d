#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

// A fixed table of owned slots addressed by handle (the index), as sound, music and media keep
// their objects. A handle out of range and an empty slot read alike, so a stale or made-up handle
// from a caller never reaches past the table.
template <class Slot, uint32_t N> class SlotTable {
public:
    static constexpr uint32_t kCount = N;

    // The slot, or null for an empty one or a handle out of range.
    Slot* Find(uint32_t handle) const { return handle < N ? slots_[handle].get() : nullptr; }

    // Puts a new Slot in the first empty place; its handle, or nothing when every place is taken.
    std::optional<uint32_t> Alloc()
    {
        for (uint32_t handle = 0; handle < N; ++handle) {
            if (!slots_[handle]) {
                slots_[handle] = std::make_unique<Slot>();
                return handle;
            }
        }
        return std::nullopt;
    }

    // Empties the place (the slot is destroyed); nothing for an empty one or a handle out of range.
    void Free(uint32_t handle)
    {
        if (handle < N)
            slots_[handle].reset();
    }

    void Clear()
    {
        for (auto& slot : slots_)
            slot.reset();
    }

private:
    std::array<std::unique_ptr<Slot>, N> slots_;
};
