#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Key tracks of the 2D animation objects: one value over time, keyed in frames, with optional
// looping. Values between keys are interpolated by the mode of the key being approached.

enum AnimMode : int32_t {
    kAnimLinear = 0,
    kAnimStep = 1, // hold the earlier value
    kAnimEaseIn = 2,
    kAnimEaseOut = 3, // any other mode holds the earlier value too
};

struct AnimKey {
    float time = 0;
    float value = 0; // the blend and pattern tracks keep whole numbers in ivalue
    int32_t ivalue = 0;
    int32_t mode = kAnimLinear;
};

struct AnimEventKey {
    float time = 0;
    std::string clip; // the clip every object of the tree starts when the key passes
    int32_t mode = 0; // carried, never used
};

// A double past the f32 range becomes an infinity rather than an undefined conversion.
float AnimToF32(double value);

float AnimInterpolate(float f, float a, float b, int32_t mode);
// The same in double precision from the integer difference, truncated towards zero.
int32_t AnimInterpolateInt(float f, int32_t a, int32_t b, int32_t mode);

// Degrees; the quarter turns come out exact so a parent turned 90 degrees puts its child exactly
// below it instead of a rounding error away.
double SinDeg(double degrees);
double CosDeg(double degrees);

class AnimTrack {
public:
    std::vector<AnimKey> keys;
    std::vector<AnimEventKey> events; // the animmap track only
    float loopTime = 0; // 0 = no looping

    // Each evaluates at the channel time before the step and then advances it by dt. A track
    // without keys gives the base value and leaves the time alone.
    float EvaluateFloat(float base, float& time, float dt) const;
    int32_t EvaluateInt(int32_t base, float& time, float dt) const;
    // No interpolation: an exact key's value, else the earlier key's.
    int32_t EvaluateStep(int32_t base, float& time, float dt) const;
    // The names of the event keys after time and up to time + dt, in key order; time grows by dt.
    std::vector<std::string> CollectEvents(float& time, float dt) const;

private:
    struct Span {
        int exact = -1; // index of a key right at t
        int prev = -1; // -1: the base value at time 0
        int next = -1;
        float t = 0;
    };
    // The looped time and the keys around it; false when there are no keys.
    bool Locate(float& time, float dt, Span& span) const;
    // The interpolating evaluation both value kinds share: field is the key's value of that kind.
    template <typename T>
    T EvaluateInterpolated(
        T base, float& time, float dt, T AnimKey::*field, T (*interpolate)(float, T, T, int32_t)) const;
};

// Slots of a clip, in the order the clip keeps its tracks.
enum AnimClipSlot : size_t {
    kClipPosX,
    kClipPosY,
    kClipSclX,
    kClipSclY,
    kClipRot,
    kClipBlend,
    kClipAlpha,
    kClipPattern,
    kClipPriority,
    kClipAnimMap,
    kClipSlotCount,
};

class AnimTextReader;

// A named set of up to ten tracks, played on an object by name.
class AnimClip {
public:
    std::string name;
    std::array<std::unique_ptr<AnimTrack>, kClipSlotCount> tracks;

    // Reads the clip's lines up to "</animation>"; false when the text ends first.
    bool Parse(AnimTextReader& file);
};
