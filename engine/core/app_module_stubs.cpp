// Stand-ins for engine-core modules that are not in the tree yet. Each has the name and the
// signature the application frame calls and does nothing, succeeding; a module that lands
// deletes its entries here (and nothing else changes).
#include "engine/core/app_modules.h"
#include "engine/core/engine_api.h"

// ---- ZoroSound --------------------------------------------------------------------------
bool ZoroSound_Initialize() { return true; }
void ZoroSound_Finalize() { }

// ---- ZoroMusic --------------------------------------------------------------------------
bool ZoroMusic_Initialize() { return true; }
void ZoroMusic_Finalize() { }

// ---- ZoroMedia and MCI playback ---------------------------------------------------------
bool ZoroMedia_Initialize() { return true; }
void ZoroMedia_Finalize() { }
void ZoroMedia_OnGraphEvent() { }
void MciClose() { }
bool MciOnNotify(uint32_t, uint32_t) { return false; }

// ---- Sockets ----------------------------------------------------------------------------
bool SocketInitialize() { return true; }
void SocketFinalize() { }
void SocketOnEvent(void*, uint32_t, uint32_t) { }

// ---- File system ------------------------------------------------------------------------
void FileSetRootPath(const char*) { }
void FileSetPackFile(uint32_t, const char*, const char*) { }
