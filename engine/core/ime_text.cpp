#include "engine/core/ime_text.h"
#include "engine/core/sjis_text.h"

#include <array>

namespace {

struct ImeState {
    void* window = nullptr;
    bool context = false; // the input context is simply "a window exists" here
    std::array<char, kImeBufferSize> text {};
    int32_t length = 0;
    uint8_t lastByte = 0;
    // Set when a lead byte found no room for its pair: its trail byte is dropped with it.
    bool droppingTrail = false;
};

ImeState g_ime;

} // namespace

void ImeInitialize(void* window)
{
    g_ime = ImeState {};
    g_ime.window = window;
    g_ime.context = window != nullptr;
}

void ImeFinalize()
{
    g_ime.context = false;
    g_ime.window = nullptr;
}

void ImeOnChar(uint32_t ch)
{
    const auto byte = static_cast<uint8_t>(ch);
    const bool afterLead = IsSjisLeadByte(g_ime.lastByte);
    if (!afterLead) {
        if (byte == 13) {
            g_ime.lastByte = byte;
            return;
        }
        if (byte == 8) {
            ImeBackspace();
            return;
        }
        if (byte < 32)
            return;
    }

    // The last byte of the buffer always stays free for the terminator, and a double-byte
    // character is stored whole or not at all.
    const int32_t capacity = kImeBufferSize - 1;
    bool store;
    if (afterLead)
        store = !g_ime.droppingTrail;
    else if (IsSjisLeadByte(byte))
        store = g_ime.length + 2 <= capacity;
    else
        store = g_ime.length + 1 <= capacity;

    if (store) {
        g_ime.text[static_cast<size_t>(g_ime.length)] = static_cast<char>(byte);
        g_ime.length += 1;
    }
    g_ime.droppingTrail = !afterLead && !store && IsSjisLeadByte(byte);
    g_ime.lastByte = afterLead ? 0 : byte;
}

void ImeBackspace()
{
    if (!g_ime.context || g_ime.length <= 0)
        return;
    int32_t position = 0;
    int32_t lastWidth = 1;
    while (position < g_ime.length) {
        lastWidth = IsSjisLeadByte(static_cast<uint8_t>(g_ime.text[static_cast<size_t>(position)]))
                && position + 1 < g_ime.length
            ? 2
            : 1;
        position += lastWidth;
    }
    for (int32_t i = 0; i < lastWidth; ++i)
        g_ime.text[static_cast<size_t>(--g_ime.length)] = 0;
}

std::string_view ImeGetText() { return std::string_view(g_ime.text.data(), static_cast<size_t>(g_ime.length)); }
