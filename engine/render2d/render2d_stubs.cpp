// Stand-ins for the 2D object managers until they are in the tree. Each has the name and the
// signature the application frame and the main loop call, does nothing and succeeds; a module
// that lands deletes its entries here.
#include "engine/core/app_modules.h"
#include "engine/core/engine_api.h"

// ---- Managers -----------------------------------------------------------------------------
bool FontInitialize() { return true; }
void FontFinalize() { }
