#pragma once
#include "engine/model3d/frame.h"

#include <cstdint>

// The drawable leaf of a model's frame tree.
class CBaseMesh : public CBaseFrame {
public:
    CBaseMesh(uint16_t vsMajor, uint16_t vsMinor);

    using CBaseFrame::GetMatrix;
    // Passes the call on to the objects after this mesh in its parent object's child chain; a
    // mesh the loader made has no parent object and does nothing.
    void UpdateAnimation(float timeA, float timeB, uint32_t mode) override;
    void LogHierarchy() override;

protected:
    ~CBaseMesh() override = default;

    uint16_t vsMajor_;
    uint16_t vsMinor_;
};
