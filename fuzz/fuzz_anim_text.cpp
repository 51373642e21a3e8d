// Animation text files are hand-written: any text must read into a tree (or nothing) without
// running past a line or the stack, and the tree must play every clip it names.

#include "fuzz/fuzz_entry.h"

#include <cstdint>
#include <string_view>

#include "game/framework/anim_object.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    AnimObjectSet set;
    AnimObject* top = set.LoadText(std::string_view(reinterpret_cast<const char*>(data), size), nullptr);
    if (top == nullptr)
        return 0;
    for (AnimObject* object : set.DrawList()) {
        for (const auto& clip : object->clips)
            top->Play(clip->name.c_str(), true, true);
    }
    for (int frame = 0; frame < 8; ++frame)
        set.Update(frame < 4 ? 1.0f : 7.5f);
    top->Play(nullptr, true, false);
    set.Update(1.0f);
    set.RemoveTop(0);
    return 0;
}
