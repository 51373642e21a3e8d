#include "engine/core/zoro_media.h"

// The media event message goes through the window's queue once the window module is in the
// engine; until then the event is handled at once, which is the same thread (the per-frame audio
// update runs on the main thread).
void ZoroMedia_PostGraphEvent() { ZoroMedia_OnGraphEvent(); }
