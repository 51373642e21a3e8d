#pragma once
#include <cstddef>
#include <cstdint>

// Readers of the n-th comma-separated field (counted from 0) of one text line, for the enemy
// table and the message scripts. Each answers false, leaving out unchanged, when the line has
// fewer than n commas. Numbers are read as the leading number of the field; what follows it is
// ignored, and a field without one reads as 0.

bool ReadCsvFloat(float* out, const char* line, int32_t n);
// Truncated toward zero; values beyond the i32 range are clamped to it.
bool ReadCsvInt(int32_t* out, const char* line, int32_t n);
// The number as written, for readers that hold it to ranges of their own and say what they changed.
bool ReadCsvNumber(double* out, const char* line, int32_t n);
// The field runs to the next comma, else to the next line break, else to the end of the text. It
// is copied into out (outSize bytes with the terminator); a longer field is cut at a character
// boundary. False when outSize is 0.
bool ReadCsvString(char* out, size_t outSize, const char* line, int32_t n);

// A number read from a data file as an i32: truncated toward zero, clamped to the i32 range, and
// 0 for NaN.
int32_t ClampToInt32(double value);
