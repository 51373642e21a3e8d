/*
 * Evaluates key tracks over a channel time. Locate folds the time into the loop and finds the keys
 * around it. EvaluateInterpolated then blends towards the next key with that key's mode, through
 * AnimInterpolate or AnimInterpolateInt. EvaluateStep holds values without blending, and
 * CollectEvents reports the event keys a step passes. After a call, the caller's time is ready for
 * the next frame.
 */
#include "game/framework/anim_track.h"

#include <cfloat>
#include <cmath>
#include <numbers>

#include "game/framework/csv_fields.h"

float AnimToF32(double value)
{
    if (value > FLT_MAX)
        return INFINITY;
    if (value < -FLT_MAX)
        return -INFINITY;
    return static_cast<float>(value);
}

// For a = 0, b = 100 and f = 0.5, linear gives 50, ease-in 25 and ease-out 75; step and any
// unknown mode give a.
float AnimInterpolate(float f, float a, float b, int32_t mode)
{
    const float d = b - a;
    switch (mode) {
    case kAnimLinear:
        return a + d * f;
    case kAnimEaseIn:
        return a + d * f * f;
    case kAnimEaseOut:
        return a + (1.0f - (1.0f - f) * (1.0f - f)) * d;
    default:
        return a;
    }
}

int32_t AnimInterpolateInt(float f, int32_t a, int32_t b, int32_t mode)
{
    // The difference is taken in double, so b - a cannot overflow int32_t; a = 4, b = 7, f = 0.5
    // with linear gives 5.5, kept as 5.
    const double d = static_cast<double>(b) - static_cast<double>(a);
    const double g = f;
    switch (mode) {
    case kAnimLinear:
        return ClampToInt32(a + d * g);
    case kAnimEaseIn:
        return ClampToInt32(a + d * g * g);
    case kAnimEaseOut:
        return ClampToInt32(a + (1.0 - (1.0 - g) * (1.0 - g)) * d);
    default:
        return a;
    }
}

double SinDeg(double degrees)
{
    if (degrees == 90)
        return 1;
    if (degrees == 180)
        return 0;
    if (degrees == 270)
        return -1;
    if (degrees == 360)
        return 0;
    return std::sin(degrees * std::numbers::pi / 180.0);
}

double CosDeg(double degrees)
{
    if (degrees == 90)
        return 0;
    if (degrees == 180)
        return -1;
    if (degrees == 270)
        return 0;
    if (degrees == 360)
        return 1;
    return std::cos(degrees * std::numbers::pi / 180.0);
}

bool AnimTrack::Locate(float& time, float dt, Span& span) const
{
    if (keys.empty())
        return false;
    // fmod keeps the sign of time; with loopTime 10, a time of 15 is evaluated at 5.
    span.t = loopTime == 0 ? time : std::fmod(time, loopTime);
    time += dt;
    const int last = static_cast<int>(keys.size()) - 1;
    // Scanning from the end picks the last key whose time equals t, or else the last key before t.
    for (int i = last; i >= 0; --i) {
        const float k = keys[static_cast<size_t>(i)].time;
        if (k == span.t) {
            span.exact = i;
            return true;
        }
        if (k < span.t) {
            span.prev = i;
            break;
        }
    }
    // With keys at 0 and 10 evaluated at 12, prev and next are both key 1, and their equal values
    // return it unchanged.
    span.next = last;
    for (int i = 0; i <= last; ++i) {
        if (keys[static_cast<size_t>(i)].time > span.t) {
            span.next = i;
            break;
        }
    }
    return true;
}

namespace {

// The share of the way from the earlier key to the next one; a span that wraps round the loop
// counts the loop time in. False when both keys sit at the same time.
bool SpanFraction(float t, float prevTime, float nextTime, float loopTime, float& f)
{
    float span = nextTime - prevTime;
    if (nextTime <= prevTime)
        span += loopTime;
    if (span == 0)
        return false;
    float elapsed = t - prevTime;
    // Wrap example: prev at 8, next at 2 and a loop of 10 give a span of 4; t = 9 then gives
    // elapsed 1 and f = 0.25.
    if (t < prevTime)
        elapsed += loopTime;
    f = elapsed / span;
    return true;
}

} // namespace

template <typename T>
T AnimTrack::EvaluateInterpolated(
    T base, float& time, float dt, T AnimKey::*field, T (*interpolate)(float, T, T, int32_t)) const
{
    Span s;
    if (!Locate(time, dt, s))
        return base;
    if (s.exact >= 0)
        return keys[static_cast<size_t>(s.exact)].*field;
    // Before the first key, the base value at time 0 is the start. With base 40, one linear key
    // (10, 100) and t = 5, f is 0.5 and the result is 70.
    const T prevValue = s.prev >= 0 ? keys[static_cast<size_t>(s.prev)].*field : base;
    const float prevTime = s.prev >= 0 ? keys[static_cast<size_t>(s.prev)].time : 0.0f;
    const AnimKey& next = keys[static_cast<size_t>(s.next)];
    if (next.mode == kAnimStep || next.*field == prevValue)
        return prevValue;
    float f = 0;
    if (!SpanFraction(s.t, prevTime, next.time, loopTime, f))
        return next.*field;
    return interpolate(f, prevValue, next.*field, next.mode);
}

float AnimTrack::EvaluateFloat(float base, float& time, float dt) const
{
    return EvaluateInterpolated(base, time, dt, &AnimKey::value, &AnimInterpolate);
}

int32_t AnimTrack::EvaluateInt(int32_t base, float& time, float dt) const
{
    return EvaluateInterpolated(base, time, dt, &AnimKey::ivalue, &AnimInterpolateInt);
}

int32_t AnimTrack::EvaluateStep(int32_t base, float& time, float dt) const
{
    Span s;
    if (!Locate(time, dt, s))
        return base;
    if (s.exact >= 0)
        return keys[static_cast<size_t>(s.exact)].ivalue;
    const int32_t prevValue = s.prev >= 0 ? keys[static_cast<size_t>(s.prev)].ivalue : base;
    const float prevTime = s.prev >= 0 ? keys[static_cast<size_t>(s.prev)].time : 0.0f;
    const AnimKey& next = keys[static_cast<size_t>(s.next)];
    return next.time == prevTime ? next.ivalue : prevValue;
}

std::vector<std::string> AnimTrack::CollectEvents(float& time, float dt) const
{
    std::vector<std::string> names;
    // The window is (time, time + dt], so a key at exactly the start time is not reported;
    // loopTime is not applied to events.
    const float end = time + dt;
    for (const AnimEventKey& key : events) {
        if (key.time > time && key.time <= end)
            names.push_back(key.clip);
    }
    time = end;
    return names;
}
