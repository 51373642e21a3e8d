/*
 * Plays cue 38 and shows the amount as a popup, digit set 3 for HP and 2 for SP, then raises HP or
 * SP up to the object's maximum. Any which other than 0 restores SP, and a null object does
 * nothing.
 */
#include "game/field/interface/healing.h"

#include <algorithm>

#include "game/field/interface/hud.h"
#include "game/field/records/game_object.h"
#include "game/framework/se_bank.h"

void HealObject(GameObject* object, int32_t amount, int32_t which)
{
    if (object == nullptr)
        return;
    SeBank::Play(38);
    SpawnPopup(object, amount, which == 0 ? 3 : 2);
    if (which == 0)
        object->stats.hp = std::min(object->stats.hp + amount, object->GetMaxHp());
    else
        object->stats.sp = std::min(object->stats.sp + amount, object->GetMaxSp());
}
