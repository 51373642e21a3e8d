#pragma once
#include <cstdint>
#include <memory>

// Scalar key-frame curves: an engine-wide table of 65536 handles, each owning its keys. A handle
// is 0..65535; -1, and anything else outside the table, means "no curve".

using KeyInterpolation = uint32_t;
namespace KeyInterpolationMode {
inline constexpr KeyInterpolation Step = 0;
inline constexpr KeyInterpolation Linear = 1;
inline constexpr KeyInterpolation Hermite = 2;
} // namespace KeyInterpolationMode

struct KeyFrameKey {
    float time = 0.0f;
    float value = 0.0f;
    uint8_t hasInTangent = 0; // use inTangent for the segment that ends here
    uint8_t hasOutTangent = 0; // use outTangent for the segment that starts here
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    // The neighbours. The ends have none: a curve is not a loop, and borrowing the far end as a
    // neighbour would make the automatic tangents of the end segments meaningless (or a division
    // by a zero time difference on a two-key curve).
    KeyFrameKey* previous = nullptr;
    KeyFrameKey* next = nullptr;
};

struct KeyCurveRecord {
    std::unique_ptr<KeyFrameKey[]> keys;
    uint32_t count = 0;
    float lastTime = 0.0f; // time of key count-1
};

inline constexpr uint32_t kKeyCurveCount = 65536;

bool KeyCurveInitialize();
// The lowest free handle with a new empty record; -1 when the table is full.
int32_t KeyCurveAlloc();
// A handle with count zero-filled, linked keys; -1 when the table is full or count is below 1.
int32_t KeyCurveCreate(int32_t count);
void KeyCurveSetKey(int32_t handle, uint32_t index, float time, float value, uint8_t hasInTangent,
    uint8_t hasOutTangent, float inTangent, float outTangent);
float KeyCurveGetValue(int32_t handle, float time, KeyInterpolation mode, float defaultValue);
void KeyCurveRelease(int32_t handle);
bool KeyCurveFree(int32_t handle);
void KeyCurveReleaseAll();

// The key that starts the segment holding t, or null when the keys are out of order.
const KeyFrameKey* KeyCurveFindKey(const KeyFrameKey* keys, uint32_t count, float t);
// The record of a used handle, null otherwise (tests and the loader's checks).
const KeyCurveRecord* KeyCurveGetRecord(int32_t handle);
