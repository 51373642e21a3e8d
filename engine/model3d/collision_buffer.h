#pragma once
#include "engine/render2d/base_object.h"

#include <cstdint>
#include <memory>

// The hits of one segment test against a mesh, up to a fixed capacity.
class CCollisionBuffer : public CBaseObject {
public:
    explicit CCollisionBuffer(uint32_t capacity);

    virtual void Clear();
    // False, keeping the count, when the buffer is full.
    virtual bool Add(
        const float* modelPoint, const float* worldPoint, const float* modelNormal, const float* worldNormal);
    // Any out may be null; false for an index at or past the count.
    virtual bool Get(uint32_t index, float* modelPoint, float* worldPoint, float* modelNormal, float* worldNormal);
    virtual uint32_t GetCount();

    uint32_t GetCapacity() const { return capacity_; }

protected:
    ~CCollisionBuffer() override = default;

private:
    struct Hit {
        float modelPoint[3];
        float worldPoint[3];
        float modelNormal[3];
        float worldNormal[3];
    };
    uint32_t capacity_;
    uint32_t count_ = 0;
    std::unique_ptr<Hit[]> hits_;
};
