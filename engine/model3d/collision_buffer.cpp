/*
 * Stores up to a fixed number of hits, each holding four 3-float vectors: a model point, a world
 * point, a model normal and a world normal. Add copies the vectors into the next free slot, and
 * Get copies them back out for any index below the count. Clear only resets the count.
 */
#include "engine/model3d/collision_buffer.h"

#include <cstring>

// The trailing () value-initialises every hit to zeros. A capacity of 0 is accepted, and every Add
// then fails.
CCollisionBuffer::CCollisionBuffer(uint32_t capacity)
    : capacity_(capacity)
    , hits_(new Hit[capacity]())
{
}

// Old hit data stays in memory, but Get cannot reach it because it refuses any index at or past
// the count.
void CCollisionBuffer::Clear() { count_ = 0; }

bool CCollisionBuffer::Add(
    const float* modelPoint, const float* worldPoint, const float* modelNormal, const float* worldNormal)
{
    if (count_ >= capacity_)
        return false;
    Hit& hit = hits_[count_];
    // Each input must point to at least three floats; none of them is checked for null.
    std::memcpy(hit.modelPoint, modelPoint, sizeof hit.modelPoint);
    std::memcpy(hit.worldPoint, worldPoint, sizeof hit.worldPoint);
    std::memcpy(hit.modelNormal, modelNormal, sizeof hit.modelNormal);
    std::memcpy(hit.worldNormal, worldNormal, sizeof hit.worldNormal);
    ++count_;
    return true;
}

bool CCollisionBuffer::Get(uint32_t index, float* modelPoint, float* worldPoint, float* modelNormal, float* worldNormal)
{
    if (index >= count_)
        return false;
    const Hit& hit = hits_[index];
    if (modelPoint)
        std::memcpy(modelPoint, hit.modelPoint, sizeof hit.modelPoint);
    if (worldPoint)
        std::memcpy(worldPoint, hit.worldPoint, sizeof hit.worldPoint);
    if (modelNormal)
        std::memcpy(modelNormal, hit.modelNormal, sizeof hit.modelNormal);
    if (worldNormal)
        std::memcpy(worldNormal, hit.worldNormal, sizeof hit.worldNormal);
    return true;
}

uint32_t CCollisionBuffer::GetCount() { return count_; }
