/*
 * Manages the party's players as field objects, using arrays indexed by party slot:
 * `PartyObjects`, `PartySpriteSets`, `PartyStatus`, `PartySaveIndex` and `PartyLook`.
 * `SpawnPlayer` fills a free slot from the save tables or from new-character stats, wires the
 * slot's sprite set and loads the job's two sheets. The other functions serve the running field:
 * steering a target x towards the middle of the active party, clearing combat state and the enemy
 * and shot slots when a field starts, and starting a conversation with a talkable NPC from the
 * enemy table.
 */
#include "game/field/actors/party.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "game/field/interface/conversation.h"
#include "game/field/interface/hud.h"
#include "game/field/interface/particles.h"
#include "game/field/records/exp_table.h"
#include "game/field/records/object_tables.h"
#include "game/field/records/player_sprite_set.h"

namespace {

// Idle action and in-air move state, with the values the player control code uses; NPC types are
// the inclusive range 25..31.
constexpr int32_t kActionNone = 10;
constexpr int32_t kInTheAir = 3;
constexpr int32_t kFirstNpc = 25;
constexpr int32_t kLastNpc = 31;

// Builds each sheet's file name from the job's key and sheet index 0 or 1. A job outside
// 0..`kJobCount`-1 leaves the set untouched. The load splits each sheet into a 6 by 11 grid of 180
// by 180 cells.
void LoadJobSheets(PlayerSpriteSet& set, int32_t job)
{
    if (job < 0 || job >= kJobCount)
        return;
    for (int sheet = 0; sheet < 2; ++sheet) {
        char name[260];
        std::snprintf(
            name, sizeof name, "resource\\BMP\\charctor\\%s_%d.bmp", kJobKeys[static_cast<size_t>(job)], sheet);
        set.sheets[static_cast<size_t>(sheet)].Load(name, 6, 11, 180, 180, false);
    }
}

} // namespace

void SpawnPlayer(int32_t job, int32_t x, int32_t height, int32_t depth, int32_t facing, int32_t slot, int32_t fromSave,
    int32_t padNumber)
{
    // A slot that already holds a player is left alone, so a repeated call keeps the first player
    // and its position.
    if (slot < 0 || slot >= kPartySlots || PartyObjects[static_cast<size_t>(slot)] != nullptr)
        return;
    GameObject* player = CreateObject(job, 0, kActionNone, x, height, depth, 0, 0, facing, slot, padNumber);
    if (player == nullptr)
        return;
    const auto s = static_cast<size_t>(slot);
    PartyObjects[s] = player;
    PlayerSpriteSet& set = PartySpriteSets[s];
    player->spriteSet = &set;
    // The save index is stored on the sprite set even when the stats do not come from the save.
    set.saveIndex = PartySaveIndex[s];

    const int32_t saveIndex = PartySaveIndex[s];
    // A save index outside 0..`kSaveSlots`-1 falls back to new-character stats even when fromSave
    // is 1.
    if (fromSave != 0 && saveIndex >= 0 && saveIndex < kSaveSlots) {
        const GameObject& saved = SaveCharacters[static_cast<size_t>(saveIndex)];
        player->stats = saved.stats;
        player->ringMenu = saved.ringMenu;
        player->look = saved.look;
        player->name = saved.name;
        // The menu category is reset to 0 because the control code treats any other value as an
        // open ring menu, which blocks movement and attacks.
        player->ringMenu.category = 0;
        PartyStatus[s] = SaveCharStatus[static_cast<size_t>(saveIndex)];
    } else {
        player->stats = NewCharacterStats;
    }
    player->action = kActionNone;
    player->moveState = 0;
    // This assignment comes after the save copy, so the look always ends up as the slot's
    // `PartyLook`, whichever source the stats came from.
    player->look = PartyLook[s];
    // The first skill of the status record becomes the selected one; for example, id 2 * 32 + 1
    // gives 65.
    PartyStatus[s].selectedSkill = PartyStatus[s].skills[0].id;
    LoadJobSheets(set, job);
    ResetAnimation(player, 0);
}

void ClearPartyObjects() { PartyObjects.fill(nullptr); }

void ResetAnimation(GameObject* object, int32_t row)
{
    if (object == nullptr)
        return;
    object->moveTime = 0;
    object->actionTime = 0;
    object->animRow = row;
    object->frameIndex = 0;
}

void GetPartyCentre(int32_t* x, int32_t* depth)
{
    // The starting extremes are inverted, so with nobody active the centre is (10000 + -100) / 2 =
    // 4950 for both x and depth.
    int32_t maxX = -100, minX = 10000, maxDepth = -100, minDepth = 10000;
    for (const GameObject* player : PartyObjects) {
        if (player == nullptr || player->active == 0)
            continue;
        maxX = std::max(maxX, player->x);
        minX = std::min(minX, player->x);
        maxDepth = std::max(maxDepth, player->depth);
        minDepth = std::min(minDepth, player->depth);
    }
    const int32_t centreX = (minX + maxX) / 2;
    // Within 10 pixels x snaps onto the centre, and otherwise it moves 10 towards it. For example,
    // 320 against 4950 becomes 330, and 4945 becomes 4950.
    if (std::abs(*x - centreX) < 11)
        *x = centreX;
    else
        *x += *x < centreX ? 10 : -10;
    *depth = (minDepth + maxDepth) / 2;
}

void ResetFieldCombat()
{
    for (GameObject* enemy : EnemyObjects) {
        if (enemy != nullptr)
            enemy->hitBy.fill(0);
    }
    for (GameObject* player : PartyObjects) {
        if (player != nullptr)
            player->hitBy.fill(0);
    }
    DamageDealt = {};
    ClearParticles();
    ClearPopups();
    // The slots are emptied as well as their objects killed: a pointer left behind would name
    // whatever record the pool hands out next.
    for (GameObject*& enemy : EnemyObjects) {
        KillObject(enemy);
        enemy = nullptr;
    }
    for (GameObject*& shot : ShotObjects) {
        KillObject(shot);
        shot = nullptr;
    }
}

bool TalkToNearbyNpc(GameObject* player, int32_t needNear)
{
    if (player == nullptr || player->moveState == kInTheAir)
        return false;
    for (GameObject* npc : EnemyObjects) {
        if (npc == nullptr || npc->active == 0 || npc->type < kFirstNpc || npc->type > kLastNpc)
            continue;
        if (needNear != 0) {
            // The spot in front of the player is x + 40 when facing 0 and x - 40 when facing 1. An
            // NPC answers only within 39 pixels of it in x and 19 in depth.
            const int32_t front = player->x - 80 * player->facing + 40;
            if (std::abs(npc->x - front) >= 40 || std::abs(npc->depth - player->depth) >= 20)
                continue;
            StartConversation(npc, player, 0, 0);
        } else {
            StartConversation(npc, player, 1, 0);
        }
        // The first NPC in enemy-table order that passes is the one spoken to; needNear picks
        // which mode flag, 0 or 1, `StartConversation` receives.
        return true;
    }
    return false;
}
