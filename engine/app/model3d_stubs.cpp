// Stand-ins for the 3D managers and tables until they are in the tree. Each has the name and
// the signature the application frame calls, does nothing and succeeds; a module that lands
// deletes its entries here.
#include "engine/app/app_modules.h"

// ---- Managers -----------------------------------------------------------------------------
bool Point3DInitialize() { return true; }
void Point3DFinalize() { }
bool Line3DInitialize() { return true; }
void Line3DFinalize() { }
bool Primitive3DInitialize() { return true; }
void Primitive3DFinalize() { }
bool Sprite3DInitialize() { return true; }
void Sprite3DFinalize() { }
bool FontSprite3DInitialize() { return true; }
void FontSprite3DFinalize() { }

// ---- Tables set up with the window ----------------------------------------------------------
bool MapMeshInitialize() { return true; }
void MapMeshReleaseAll() { }
