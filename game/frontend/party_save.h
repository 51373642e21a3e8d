#pragma once

#include "game/field/records/character_save.h"

// Writes every live player object into the save slot its sprite set records, with the object's
// own status record. A player without a slot is not saved; a file that cannot be written is
// logged by the save and the others still go. Returns the first failure, or a written result
// when every save went through.
SaveResult SaveLiveParty();
