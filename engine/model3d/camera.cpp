/*
 * Holds the engine's one current camera, a table of owned camera-slot records and the light set,
 * all in file-scope state. CameraInitialize clears the slots, sets every matrix to identity and
 * registers CameraApply with Zoro3D. CameraApply then copies a slot into the current state,
 * derives the inverse view-projection and the view volume from it, and passes view and projection
 * to the device when one exists. LightShaderParameter packs the four lights into the 40 floats the
 * shaders read.
 */
#include "engine/model3d/camera.h"

#include "engine/model3d/animation.h"
#include "engine/render2d/zoro3d.h"
#include "engine/render2d/zoro_device.h"

#include <memory>

namespace {

CameraState cameraState;
std::array<std::unique_ptr<CameraSlot>, kCameraSlotCount> cameraSlots;
LightSet lightSet;

CameraSlot* Slot(int32_t slot)
{
    // The range is checked before indexing; a valid slot that was never filled also yields null.
    if (slot < 0 || slot >= kCameraSlotCount)
        return nullptr;
    return cameraSlots[static_cast<size_t>(slot)].get();
}

} // namespace

bool CameraInitialize()
{
    for (auto& slot : cameraSlots)
        slot.reset();
    cameraState.projection.Identity();
    cameraState.view.Identity();
    cameraState.viewProjection.Identity();
    cameraState.inverseViewProjection.Identity();
    Zoro3D_SetCameraApply(CameraApply);
    return true;
}

void CameraFinalize()
{
    for (auto& slot : cameraSlots)
        slot.reset();
}

void CameraApply(int32_t slot)
{
    const CameraSlot* camera = Slot(slot);
    if (!camera)
        return;
    CameraState& s = cameraState;
    s.position = camera->position;
    s.view = camera->view;
    s.projection = camera->projection;
    s.viewProjection = camera->viewProjection;
    s.inverseViewProjection.InverseFrom(s.viewProjection);
    // Corners (-1,-1,0) and (1,1,1) bound the clip cube with depth 0..1. Carried by the inverse
    // view-projection, they give the camera's frustum in world space.
    const float nearCorner[3] = { -1, -1, 0 };
    const float farCorner[3] = { 1, 1, 1 };
    BuildViewVolume(&s.volume, nearCorner, farCorner, &s.inverseViewProjection);
    // Without a device, only the engine-side state changes.
    if (ZoroDevice* device = Zoro3D_GetDevice()) {
        const plat::gfx::Matrix view = ToDeviceMatrix(s.view);
        const plat::gfx::Matrix projection = ToDeviceMatrix(s.projection);
        device->set_transform(plat::gfx::TransformState::View, &view);
        device->set_transform(plat::gfx::TransformState::Projection, &projection);
    }
}

void CameraGetMatrices(CMatrix* projection, CMatrix* view, CMatrix* viewProjection, CMatrix* inverseViewProjection)
{
    if (projection)
        *projection = cameraState.projection;
    if (view)
        *view = cameraState.view;
    if (viewProjection)
        *viewProjection = cameraState.viewProjection;
    if (inverseViewProjection)
        *inverseViewProjection = cameraState.inverseViewProjection;
}

void CameraGetPosition(int32_t slot, float* position)
{
    if (!position)
        return;
    const CameraSlot* camera = Slot(slot);
    const std::array<float, 3>& p = camera ? camera->position : cameraState.position;
    position[0] = p[0];
    position[1] = p[1];
    position[2] = p[2];
}

bool CameraIsVisible(const ViewVolume*) { return true; }

const CameraState& CameraGetState() { return cameraState; }

bool CameraSetSlot(int32_t slot, CameraSlot* record)
{
    if (slot < 0 || slot >= kCameraSlotCount) {
        delete record;
        return false;
    }
    cameraSlots[static_cast<size_t>(slot)].reset(record);
    return true;
}

CameraSlot* CameraGetSlot(int32_t slot) { return Slot(slot); }

bool LightInitialize()
{
    for (Light3D& light : lightSet.lights) {
        light = Light3D {};
        // Each light starts directional, with black diffuse and white ambient, and every light
        // starts off.
        light.type = kLightDirectional;
        light.diffuse = { 0, 0, 0, 1 };
        light.ambient = { 1, 1, 1, 1 };
    }
    lightSet.enabled.fill(0);
    // Only the alpha of the shared ambient and specular colours is set here.
    lightSet.ambient[3] = 1.0f;
    lightSet.specular[3] = 1.0f;
    return true;
}

void LightShaderParameter(float* out)
{
    if (!out)
        return;
    // Floats 0..15 hold directions and 16..31 colours, four per light, followed by specular at
    // 32..35 and ambient at 36..39. For example, light 2's direction fills 8..11 and its colour
    // 24..27.
    for (uint32_t i = 0; i < kLightCount; ++i) {
        const Light3D& light = lightSet.lights[i];
        float* direction = out + 4 * i;
        float* colour = out + 16 + 4 * i;
        if (lightSet.enabled[i]) {
            direction[0] = light.direction[0];
            direction[1] = light.direction[1];
            direction[2] = light.direction[2];
            colour[0] = light.diffuse[0];
            colour[1] = light.diffuse[1];
            colour[2] = light.diffuse[2];
        } else {
            direction[0] = 1;
            direction[1] = direction[2] = 0;
            colour[0] = colour[1] = colour[2] = 0;
        }
        // The fourth component is zeroed for every light, whether on or off.
        direction[3] = 0;
        colour[3] = 0;
    }
    for (int k = 0; k < 4; ++k) {
        out[32 + k] = lightSet.specular[k];
        out[36 + k] = lightSet.ambient[k];
    }
}

LightSet& LightGetSet() { return lightSet; }
