// Stand-ins for the 3D managers and tables until they are in the tree. Each has the name and
// the signature the application frame calls, does nothing and succeeds; a module that lands
// deletes its entries here.
#include "engine/app/app_modules.h"

// ---- Managers -----------------------------------------------------------------------------
bool FontSprite3DInitialize() { return true; }
void FontSprite3DFinalize() { }

// ---- Tables set up with the window ----------------------------------------------------------
