// Stand-ins for engine-core modules that are not in the tree yet. Each has the name and the
// signature the application frame calls and does nothing, succeeding; a module that lands
// deletes its entries here (and nothing else changes).
#include "engine/app/app_modules.h"
#include "engine/app/engine_api.h"
