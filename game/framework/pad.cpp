#include "game/framework/pad.h"

#include <algorithm>

#include "engine/core/zoro_input.h"

Pad::Pad(uint32_t controller, uint32_t ringSize, uint32_t historySize)
    // A pad needs at least one sample and one accepted entry to answer anything.
    : ring_(std::max<uint32_t>(ringSize, 1), 0)
    , history_(std::max<uint32_t>(historySize, 1), PadHistoryEntry { 0, 0 })
    , controller_(controller)
{
    window_ = std::min<uint32_t>(window_, static_cast<uint32_t>(ring_.size()));
}

void Pad::SetKeyMapping(uint32_t bit, uint32_t code, uint32_t mode, int32_t controller)
{
    if (mode == kMapKeyboard) {
        std::erase_if(keys_, [bit](const KeyMapping& k) { return k.bit == bit; });
        if (code != kMapRemove)
            keys_.push_back({ bit, code });
    } else if (mode == kMapJoypad) {
        std::erase_if(joys_, [bit](const JoyMapping& j) { return j.bit == bit; });
        if (code != kMapRemove)
            joys_.push_back({ bit, controller == -1 ? controller_ : static_cast<uint32_t>(controller), code });
    }
}

void Pad::SetDefaultJoypadMapping()
{
    for (uint32_t n = 0; n < 16; ++n)
        SetKeyMapping(1u << n, n, kMapJoypad, static_cast<int32_t>(controller_));
}

void Pad::SetDebounceWindow(uint32_t frames)
{
    // The window looks back over the ring, so it can be neither empty nor longer than the ring.
    window_ = std::clamp<uint32_t>(frames, 1, static_cast<uint32_t>(ring_.size()));
}

void Pad::Update()
{
    const auto n = static_cast<uint32_t>(ring_.size());
    ringIndex_ = (ringIndex_ + 1) % n;
    uint32_t sample = 0;
    for (const auto& k : keys_)
        if (ZoroInput_IsKeyHold(k.key))
            sample |= k.bit;
    // The engine's held word: a controller button reaches the pad a frame after it is pressed.
    for (const auto& j : joys_)
        if (ZoroInput_GetJoystickState(j.controller, kJoyWordHeld, j.logicalBit))
            sample |= j.bit;
    ring_[ringIndex_] = sample;

    // A bit changes the accepted mask only when it reads the same over the whole window; then
    // the newest sample is accepted whole.
    const uint32_t start = (ringIndex_ + n - (window_ - 1)) % n;
    PadHistoryEntry& current = history_[historyIndex_];
    uint32_t changed = ring_[start] ^ current.mask;
    for (uint32_t k = 1; k < window_ && changed != 0; ++k)
        changed &= ~(ring_[(start + k - 1) % n] ^ ring_[(start + k) % n]);

    if (changed != 0) {
        historyIndex_ = (historyIndex_ + 1) % static_cast<uint32_t>(history_.size());
        history_[historyIndex_] = { 0, sample };
    } else if (current.frames < UINT16_MAX) {
        // Saturates: after 18 minutes a wrapped count would make an old mask look new again.
        ++current.frames;
    }
}

bool Pad::Check(uint32_t mode, uint32_t buttons, uint32_t mask, uint8_t* exact) const
{
    const auto h = static_cast<uint32_t>(history_.size());
    const PadHistoryEntry& cur = history_[historyIndex_];
    const PadHistoryEntry& prev = history_[(historyIndex_ + h - 1) % h];
    const uint32_t now = cur.mask & mask;
    const uint32_t before = prev.mask & mask;
    if (exact != nullptr)
        *exact = now == buttons ? 1 : 0;
    const bool all = (now & buttons) == buttons;
    switch (mode) {
    case kPadPushed:
        return all && cur.frames == 0 && (before & buttons) == 0;
    case kPadReleased:
        return !all && cur.frames == 0 && (before & buttons) == buttons;
    case kPadHeld:
        return all;
    case kPadNotHeld:
        return !all;
    default:
        return false;
    }
}
