// Stand-ins for the 2D object managers until they are in the tree. Each has the name and the
// signature the application frame and the main loop call, does nothing and succeeds; a module
// that lands deletes its entries here.
#include "engine/app/app_modules.h"
#include "engine/app/engine_api.h"

// ---- Managers -----------------------------------------------------------------------------
