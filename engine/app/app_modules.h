#pragma once
#include <cstdint>

// Entry points of the other engine modules that the application frame drives: their start and
// stop at engine start, window creation and engine stop, the per-frame refresh, and the
// window-message handlers. Each module's own header declares the same functions.

// Zoro3D
bool Zoro3D_Initialize();
void Zoro3D_Finalize();
bool Zoro3D_CreateDevice(void* window, bool windowed);
void Zoro3D_ResetDevice(bool force);
bool Zoro3D_BeginFrame();
void Zoro3D_SetScaling2D(bool enable, float centerX, float centerY, float factor);
void Zoro3D_SetPerspective2D(bool enable, float centerX, float centerY, float factor);

// Object managers, in the order the engine start creates them.
bool SurfaceInitialize();
bool TextureInitialize();
bool SheetInitialize();
bool ZoroSimple_Initialize();
bool FontInitialize();
bool Point2DInitialize();
bool Point3DInitialize();
bool Line2DInitialize();
bool Line3DInitialize();
bool Primitive2DInitialize();
bool Primitive3DInitialize();
bool Sprite2DInitialize();
bool Sprite3DInitialize();
bool FontSprite2DInitialize();
bool FontSprite3DInitialize();
bool ModelInitialize();

void SurfaceFinalize();
void TextureFinalize();
void SheetFinalize();
void ZoroSimple_Finalize();
void FontFinalize();
void Point2DFinalize();
void Point3DFinalize();
void Line2DFinalize();
void Line3DFinalize();
void Primitive2DFinalize();
void Primitive3DFinalize();
void Sprite2DFinalize();
void Sprite3DFinalize();
void FontSprite2DFinalize();
void FontSprite3DFinalize();
void ModelFinalize();
void ZoroShader_ReleaseAll();

// Tables set up when the window is created and emptied at engine stop.
bool KeyCurveInitialize();
void KeyCurveReleaseAll();
bool CameraInitialize();
void CameraFinalize();
bool LightInitialize();
bool HierarchyMeshInitialize();
void HierarchyMeshReleaseAll();
bool MapMeshInitialize();
void MapMeshReleaseAll();

// Sockets
bool SocketInitialize();
void SocketFinalize();
void SocketOnEvent(void* window, uint32_t socket, uint32_t lParam);
void SocketPoll();

// Optional modules (use-option bits 8 media, 2 sound, 4 music, 1 input)
bool ZoroMedia_Initialize();
void ZoroMedia_Finalize();
void ZoroMedia_OnGraphEvent();
void MciClose();
bool MciOnNotify(uint32_t flags, uint32_t deviceId);
bool ZoroSound_Initialize();
void ZoroSound_Finalize();
bool ZoroMusic_Initialize();
void ZoroMusic_Finalize();
bool ZoroInput_Initialize();
void ZoroInput_Finalize();
void ZoroInput_Refresh();
void ZoroInput_RefreshJoystick();
void ZoroInput_OnMouseWheel(int16_t delta);
void ZoroInput_OnLeftDoubleClick();
void ZoroInput_OnRightDoubleClick();
void ZoroInput_OnMiddleDoubleClick();
