#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

// The option record and its file "Save/OptinoData.bin": eight little-endian i32, no header.
struct OptinoData {
    int32_t musicVolume = 70; // percent 0..100
    int32_t seVolume = 100; // percent 0..100
    int32_t third = 100; // carried, not read
    int32_t autoFire = 0; // the switches are 0 or 1
    int32_t invincible = 0;
    int32_t drawHitBoxes = 0;
    int32_t mapEdit = 0;
    int32_t slowPlay = 0;
};

inline constexpr size_t kOptionFileSize = 32;
inline constexpr const char* kOptionFileName = "Save/OptinoData.bin";
inline constexpr int32_t kOptionMaxVolume = 100;

// The file's bytes over the record. A short file fills what it holds and leaves the rest; values
// out of range are clamped (volumes 0..100, switches 0/1), since the volumes go straight to the
// mixer and the switches change how the game plays. False for a short or clamped file (both are
// logged); the record is usable either way.
bool ParseOptionFile(std::span<const unsigned char> bytes, OptinoData& data);
std::array<unsigned char, kOptionFileSize> SerializeOptionFile(const OptinoData& data);

// On a given path. A file of any length is read for its first 32 bytes; a missing file, or anything
// there that is not a regular file, is false and leaves the record. Writing goes through
// a temporary file and a rename, so a crash never leaves half a record.
bool ReadOptionFileAt(OptinoData& data, const std::string& path);
bool WriteOptionFileAt(const OptinoData& data, const std::string& path);
