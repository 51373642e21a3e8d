#pragma once
#include "engine/core/matrix.h"
#include "engine/model3d/view_volume.h"

#include <array>
#include <cstdint>

// The current 3D camera, a table of camera slots to apply from, and the four directional
// lights the generated shaders read. Whoever uses cameras fills the slots; the engine reads them.

inline constexpr int32_t kCameraSlotCount = 32;

// One camera: what applying it makes current, and the position both the apply and the position
// query answer with.
struct CameraSlot {
    CMatrix projection;
    CMatrix view;
    CMatrix viewProjection; // view x projection
    std::array<float, 3> position {};
};

struct CameraState {
    CMatrix projection;
    std::array<float, 3> position {};
    CMatrix view;
    CMatrix viewProjection;
    CMatrix inverseViewProjection;
    ViewVolume volume {};
};

bool CameraInitialize();
// Frees every slot record.
void CameraFinalize();
// Makes a slot current and hands its view and projection to the device; -1, a slot outside the
// table or an empty one changes nothing.
void CameraApply(int32_t slot);
void CameraGetMatrices(CMatrix* projection, CMatrix* view, CMatrix* viewProjection, CMatrix* inverseViewProjection);
// A filled slot's position; otherwise (-1, outside the table, empty) the current one.
void CameraGetPosition(int32_t slot, float* position);
// Every volume counts as visible: nothing is culled.
bool CameraIsVisible(const ViewVolume* volume);
const CameraState& CameraGetState();
// Puts a record in a slot, taking it over (null empties the slot); the record it replaces is
// freed. False, and the record freed, for a slot outside the table.
bool CameraSetSlot(int32_t slot, CameraSlot* record);
CameraSlot* CameraGetSlot(int32_t slot);

// A directional light as the device describes one.
struct Light3D {
    uint32_t type = 0;
    std::array<float, 4> diffuse {};
    std::array<float, 4> specular {};
    std::array<float, 4> ambient {};
    std::array<float, 3> position {};
    std::array<float, 3> direction {};
    float range = 0, falloff = 0, attenuation0 = 0, attenuation1 = 0, attenuation2 = 0, theta = 0, phi = 0;
};

inline constexpr uint32_t kLightCount = 4;
inline constexpr uint32_t kLightDirectional = 3;
inline constexpr uint32_t kLightParameterFloats = 40;

struct LightSet {
    std::array<Light3D, kLightCount> lights {};
    std::array<uint8_t, kLightCount> enabled {};
    std::array<float, 4> ambient {}; // "LightAmbient"
    std::array<float, 4> specular {}; // "LightSpecular"
};

bool LightInitialize();
// Directions (4 x 4 floats), colours (4 x 4), the specular and the ambient colour; a light that
// is off points along x with no colour.
void LightShaderParameter(float* out);
// The lights, for whoever sets them; they reach only the shaders, never the device.
LightSet& LightGetSet();
