#pragma once
#include <array>
#include <cstdint>

// What a host lookup found, as a plain record the caller copies out whole: names and dotted
// addresses are zero-terminated Shift-JIS, at most 16 of each.
inline constexpr int kHostInfoEntries = 16;

struct HostInfo {
    std::array<char, 256> name {};
    std::array<std::array<char, 256>, kHostInfoEntries> aliases {};
    std::array<std::array<char, 64>, kHostInfoEntries> addresses {};
    int32_t addressType = 0; // 2: IPv4
    int32_t addressLength = 0; // 4 bytes
    int32_t aliasCount = 0;
    int32_t addressCount = 0;
};
