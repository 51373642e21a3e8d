/*
 * Keeps each slot's ring cursors and sets a ring menu to closed with its skill taken from the
 * object's status.
 */
#include "game/field/records/ring_menu_state.h"

#include "game/field/records/char_status.h"
#include "game/field/records/object_tables.h"

std::array<std::array<int32_t, 4>, 4> RingCursors {};

void InitRingMenu(RingMenuState* state, int32_t /*type*/, const GameObject* object)
{
    const CharStatus* status = GetCharStatus(object);
    *state = RingMenuState {};
    // Without a status record the selection is 0; otherwise, for example, skill 35 becomes 3.
    state->selectedSkillNumber = status != nullptr ? status->selectedSkill % 32 : 0;
}
