#pragma once
#include <cstdint>
#include <string_view>

// Collects the characters typed into the window (WM_CHAR bytes, Shift-JIS), with Backspace.

inline constexpr int32_t kImeBufferSize = 2048;

void ImeInitialize(void* window);
void ImeFinalize();
void ImeOnChar(uint32_t ch);
void ImeBackspace();

// The text typed so far (always terminated inside the buffer).
std::string_view ImeGetText();
