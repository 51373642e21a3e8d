#include "engine/model3d/key_curve.h"

#include <array>

namespace {

std::array<std::unique_ptr<KeyCurveRecord>, kKeyCurveCount>& Table()
{
    static std::array<std::unique_ptr<KeyCurveRecord>, kKeyCurveCount> table;
    return table;
}

// No handle below this one is free, so a run of allocations does not rescan the used front.
uint32_t& LowestFree()
{
    static uint32_t lowest = 0;
    return lowest;
}

KeyCurveRecord* Record(int32_t handle)
{
    if (handle < 0 || static_cast<uint32_t>(handle) >= kKeyCurveCount)
        return nullptr;
    return Table()[static_cast<uint32_t>(handle)].get();
}

// h01 = 3r² - 2r³, h00 = 1 - h01, h11 = r³ - r², h10 = r³ - 2r² + r; r² and r³ rounded to f32.
struct HermiteBasis {
    float h00, h01, h10, h11;
};

HermiteBasis KeyCurveHermiteBasis(float r)
{
    const float r2 = r * r;
    const float r3 = r2 * r;
    HermiteBasis b {};
    b.h01 = 3.0f * r2 - 2.0f * r3;
    b.h00 = 1.0f - b.h01;
    b.h11 = r3 - r2;
    b.h10 = r3 - 2.0f * r2 + r;
    return b;
}

// The tangents are in value units per segment. A missing neighbour, or one at the same time as
// the far end of the segment, leaves the chord.
float OutTangent(const KeyFrameKey& k, const KeyFrameKey& n)
{
    if (k.hasOutTangent)
        return k.outTangent;
    const KeyFrameKey* p = k.previous;
    if (!p || n.time - p->time == 0.0f)
        return n.value - k.value;
    return (n.time - k.time) / (n.time - p->time) * (n.value - p->value);
}

float InTangent(const KeyFrameKey& k, const KeyFrameKey& n)
{
    if (n.hasInTangent)
        return n.inTangent;
    const KeyFrameKey* q = n.next;
    if (!q || q->time - k.time == 0.0f)
        return n.value - k.value;
    return (n.time - k.time) / (q->time - k.time) * (q->value - k.value);
}

} // namespace

bool KeyCurveInitialize()
{
    for (auto& entry : Table())
        entry.reset();
    LowestFree() = 0;
    return true;
}

int32_t KeyCurveAlloc()
{
    auto& table = Table();
    for (uint32_t i = LowestFree(); i < kKeyCurveCount; ++i)
        if (!table[i]) {
            table[i] = std::make_unique<KeyCurveRecord>();
            LowestFree() = i + 1;
            return static_cast<int32_t>(i);
        }
    LowestFree() = kKeyCurveCount;
    return -1;
}

int32_t KeyCurveCreate(int32_t count)
{
    // A curve without keys would be read at key 0 by every evaluation.
    if (count < 1)
        return -1;
    const int32_t handle = KeyCurveAlloc();
    KeyCurveRecord* made = Record(handle);
    if (!made)
        return -1;
    KeyCurveRecord& record = *made;
    record.count = static_cast<uint32_t>(count);
    record.keys = std::make_unique<KeyFrameKey[]>(record.count);
    for (uint32_t i = 0; i < record.count; ++i) {
        record.keys[i].previous = i > 0 ? &record.keys[i - 1] : nullptr;
        record.keys[i].next = i + 1 < record.count ? &record.keys[i + 1] : nullptr;
    }
    return handle;
}

void KeyCurveSetKey(int32_t handle, uint32_t index, float time, float value, uint8_t hasInTangent,
    uint8_t hasOutTangent, float inTangent, float outTangent)
{
    KeyCurveRecord* record = Record(handle);
    if (!record || index >= record->count)
        return;
    KeyFrameKey& key = record->keys[index];
    key.time = time;
    key.value = value;
    key.hasInTangent = hasInTangent;
    key.hasOutTangent = hasOutTangent;
    key.inTangent = inTangent;
    key.outTangent = outTangent;
    record->lastTime = record->keys[record->count - 1].time;
}

const KeyFrameKey* KeyCurveFindKey(const KeyFrameKey* keys, uint32_t count, float t)
{
    if (t <= keys[0].time)
        return &keys[0];
    if (t >= keys[count - 1].time)
        return &keys[count - 1];
    int64_t lo = 0, hi = int64_t(count) - 1;
    while (lo <= hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        if (keys[mid].time > t)
            hi = mid - 1;
        else if (mid + 1 >= int64_t(count))
            break; // only reachable through times that are not numbers
        else if (keys[mid + 1].time >= t)
            return &keys[mid];
        else
            lo = mid + 1;
    }
    return nullptr;
}

float KeyCurveGetValue(int32_t handle, float time, KeyInterpolation mode, float defaultValue)
{
    const KeyCurveRecord* record = Record(handle);
    if (!record)
        return defaultValue;
    const KeyFrameKey* keys = record->keys.get();
    // Before the first key (also a first key after time 0) the curve holds its first value.
    if (time <= 0.0f || time <= keys[0].time)
        return keys[0].value;
    if (time >= record->lastTime)
        return keys[record->count - 1].value;
    const KeyFrameKey* k = KeyCurveFindKey(keys, record->count, time);
    if (!k)
        return defaultValue; // keys out of order
    const KeyFrameKey* n = k->next;
    if (!n)
        return k->value;
    // Two keys at one time make a jump, not a division by zero.
    float r = 0.0f;
    if (k->value != n->value && n->time != k->time)
        r = (time - k->time) / (n->time - k->time);
    switch (mode) {
    case KeyInterpolationMode::Step:
        return k->value;
    case KeyInterpolationMode::Linear:
        return (n->value - k->value) * r + k->value;
    case KeyInterpolationMode::Hermite: {
        const float m0 = OutTangent(*k, *n);
        const float m1 = InTangent(*k, *n);
        const HermiteBasis b = KeyCurveHermiteBasis(r);
        return k->value * b.h00 + n->value * b.h01 + m0 * b.h10 + m1 * b.h11;
    }
    default:
        return defaultValue;
    }
}

bool KeyCurveFree(int32_t handle)
{
    if (!Record(handle))
        return false;
    Table()[static_cast<uint32_t>(handle)].reset();
    if (static_cast<uint32_t>(handle) < LowestFree())
        LowestFree() = static_cast<uint32_t>(handle);
    return true;
}

void KeyCurveRelease(int32_t handle)
{
    if (Record(handle))
        KeyCurveFree(handle);
}

void KeyCurveReleaseAll()
{
    for (auto& entry : Table())
        entry.reset();
    LowestFree() = 0;
}

const KeyCurveRecord* KeyCurveGetRecord(int32_t handle) { return Record(handle); }
