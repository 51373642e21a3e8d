#pragma once

// Writes every live player object into the save slot its sprite set records, with the object's
// own status record. A player without a slot is not saved; a file that cannot be written is
// logged by the save and the others still go.
void SaveLiveParty();
