// Stand-ins for Zoro3D and the 2D object managers until they are in the tree. Each has the
// name and the signature the application frame and the main loop call, does nothing and
// succeeds (a scene always begins); a module that lands deletes its entries here.
#include "engine/core/app_modules.h"
#include "engine/core/engine_api.h"

// ---- Managers -----------------------------------------------------------------------------
bool SurfaceInitialize() { return true; }
void SurfaceFinalize() { }
bool TextureInitialize() { return true; }
void TextureFinalize() { }
bool SheetInitialize() { return true; }
void SheetFinalize() { }
bool ZoroSimple_Initialize() { return true; }
void ZoroSimple_Finalize() { }
bool FontInitialize() { return true; }
void FontFinalize() { }
bool Point2DInitialize() { return true; }
void Point2DFinalize() { }
bool Line2DInitialize() { return true; }
void Line2DFinalize() { }
bool Primitive2DInitialize() { return true; }
void Primitive2DFinalize() { }
bool Sprite2DInitialize() { return true; }
void Sprite2DFinalize() { }
bool FontSprite2DInitialize() { return true; }
void FontSprite2DFinalize() { }

// ---- 2D lines and font sprites ------------------------------------------------------------
void Line2DClear(CLine2D*) { }
void Line2DFlush(CLine2D*) { }
void Line2DRender(CLine2D*) { }
void FontSprite2DRelease(CFontSprite2D*) { }
void FontSprite2DClear(CFontSprite2D*, int32_t) { }
void FontSprite2DFlush(CFontSprite2D*) { }
void FontSprite2DRender(CFontSprite2D*) { }
