// Pieces of other rooms that the front end calls before they land. Each is deleted here when its
// own room brings it.
#include "game/field/ring_menu_state.h"

// The ring menu's status page: until the ring menu lands the new-character scene shows its points
// page and character card without it.
void DrawStatusPage(int32_t, int32_t, GameObject*, CharStatus*) { }
