/*
 * Runs the field scene one call per frame. FieldScene first advances a sub-state machine (set-up,
 * play, timed exits, game over, game clear, shop and result), then draws the whole field and
 * returns FieldResult. Set-up places the party, clears enemies, particles and pick-ups, loads the
 * stage and moves on to play within that same call. During play, the conversation and then the
 * option overlay can claim the frame; otherwise players, spawns, enemies, pick-ups and shots
 * update in that order. FieldSubStateTimer rises by one each call, and the timed sub-states
 * compare it with 50 or 400.
 */
#include "game/field/world/field_scene.h"

#include <limits>
#include <memory>

#include "engine/render2d/zoro3d.h"
#include "game/field/actors/enemies.h"
#include "game/field/actors/field_map.h"
#include "game/field/actors/party.h"
#include "game/field/actors/player_control.h"
#include "game/field/actors/spawn_queue.h"
#include "game/field/combat/pickups.h"
#include "game/field/combat/shots.h"
#include "game/field/interface/conversation.h"
#include "game/field/interface/field_sprites.h"
#include "game/field/interface/hud.h"
#include "game/field/interface/particles.h"
#include "game/field/interface/result_screen.h"
#include "game/field/interface/ring_menu.h"
#include "game/field/interface/shop.h"
#include "game/field/records/exp_table.h"
#include "game/field/records/object_tables.h"
#include "game/field/records/player_sprite_set.h"
#include "game/field/stage/field_state.h"
#include "game/field/stage/field_tables.h"
#include "game/field/world/field_camera.h"
#include "game/field/world/field_draw.h"
#include "game/field/world/map_editor.h"
#include "game/framework/bgm.h"
#include "game/framework/option_switches.h"
#include "game/framework/scene_globals.h"
#include "game/framework/text_writer.h"
#include "platform/rand/rand.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kClearTarget = 0x1;
// Clearing the stage before this one, stage 7, sets AllClearFlag.
constexpr int32_t kLastStage = 8;

// The quest icon's cell of the item sheet, by stage.
constexpr std::array<uint32_t, kStageCount> kQuestIconCells = { 0, 1, 2, 7, 8, 9, 10, 11, 12 };

// Puts a member that is already in the party back at its start: it is moved, its action and timers
// are reset, its hp and sp are refilled, and its slot's chain and combo records are zeroed. Its
// stats, such as level, are kept.
void PlaceExistingPlayer(GameObject& player, int32_t slot, int32_t x, int32_t depth)
{
    player.x = x;
    player.height = 0;
    player.depth = depth;
    player.action = kActionNone;
    player.moveState = 0;
    player.animRow = 0;
    player.actionTime = 0;
    player.moveTime = 0;
    player.frameIndex = 0;
    player.stats.hp = player.GetMaxHp();
    player.stats.sp = player.GetMaxSp();
    PlayerSpriteSet& set = PartySpriteSets[static_cast<size_t>(slot)];
    set.lastKilledType = set.chain = set.maxChain = 0;
    set.comboTimer = set.combo = set.maxCombo = 0;
    set.hitStop = set.hover = 0;
    set.airControl = 1;
    CameraTargetX = 320;
}

void SetUpParty()
{
    // With no job or no object in slot 0, the whole object pool and the party are cleared before
    // the slots are filled again.
    if (PartyJob[0] == -1 || PartyObjects[0] == nullptr) {
        ClearObjectPool();
        ClearPartyObjects();
    }
    for (int32_t i = 0; i < kPartySlots; ++i) {
        const auto slot = static_cast<size_t>(i);
        // Members stand in a diagonal line; slot 2, for example, is at (240, 440).
        const int32_t x = 120 + 60 * i;
        const int32_t depth = 360 + 40 * i;
        const int32_t saveIndex = PartySaveIndex[slot];
        // Only a slot with no job and a save index within range is spawned anew from its save
        // character, which is healed first. A slot that already has a job but no object gets
        // neither a spawn nor a placement.
        if (PartyJob[slot] == -1 && saveIndex >= 0 && saveIndex < kSaveSlots) {
            GameObject& saved = SaveCharacters[static_cast<size_t>(saveIndex)];
            saved.stats.hp = saved.GetMaxHp();
            saved.stats.sp = saved.GetMaxSp();
            SpawnPlayer(saved.type, x, 0, depth, 0, i, 1, i);
            CameraX = 0;
        } else if (PartyObjects[slot] != nullptr) {
            PlaceExistingPlayer(*PartyObjects[slot], i, x, depth);
        }
        // PartyJob follows the object's type, and its ring menu is rebuilt for that type.
        if (GameObject* player = PartyObjects[slot]) {
            PartyJob[slot] = player->type;
            InitRingMenu(&player->ringMenu, player->type, player);
        }
    }
}

void SetUpField()
{
    SetUpParty();
    ClearEnemies();
    ClearParticles();
    ClearPickups();
    LoadMessageResources();
    ResetFieldCombat();
    LoadFieldSprites();
    StopMusic();
    QuestCounter = 0;
    CurrentQuestState = 0;
    // The stage is loaded after the party and sprites are in place; FieldSubState then moves to
    // play so that the PlayUpdate in the same call runs a normal frame.
    LoadField(CurrentStage, 0, 0);
    FieldSubState = kFieldPlay;
    FieldResult = -1;
    FieldSubStateTimer = 0;
    SceneFrameCounter = 0;
}

bool PartyAllDown()
{
    // The party is down only when every filled slot has 0 hp, is in the hurt action at frame 5 or
    // later, and has been in it for more than 100 frames.
    for (const GameObject* player : PartyObjects) {
        if (player == nullptr)
            continue;
        if (player->stats.hp != 0 || player->action != kActionHurt || player->frameIndex < 5
            || player->actionTime <= 100)
            return false;
    }
    return true;
}

void PlayUpdate()
{
    if (UpdateConversation())
        return;
    if (!OptionOverlayClosed())
        return;
    // The check comes before the updates, so it sees the values left by the previous frame. The
    // rest of this frame still plays out after the sub-state changes.
    if (PartyAllDown())
        SetFieldSubState(kFieldGameOver);
    if (GetOptinoData().mapEdit == 1) {
        UpdateMapEditor();
        return;
    }
    UpdatePlayers();
    SpawnFromQueue();
    UpdateEnemies();
    UpdatePickups();
    UpdateShots();
    // ClearTime counts frames from a running quest through a cleared one and stops at the largest
    // uint32_t rather than wrapping.
    if (CurrentQuestState >= kQuestRunning && CurrentQuestState <= kQuestCleared
        && ClearTime < std::numeric_limits<uint32_t>::max())
        ClearTime += 1;
}

void EndGameOver()
{
    FieldSubState = kFieldSetUp;
    CurrentStage = 0;
    for (size_t slot = 0; slot < kPartySlots; ++slot) {
        if (PartyObjects[slot] != nullptr)
            PartyStatus[slot].money = static_cast<int32_t>(PartyStatus[slot].money * 0.9);
    }
}

void EndResultScreen()
{
    const int32_t next = CurrentStage + 1;
    if (next == kLastStage)
        AllClearFlag = 1;
    // Opens the next stage and marks this one cleared, then leaves with result 2, the stage
    // select.
    SetQuestState(next, kQuestOpen);
    SetQuestState(CurrentStage, kQuestCleared);
    FieldResult = 2;
    FieldSubState = kFieldLeave;
}

void UpdateBySubState()
{
    switch (FieldSubState) {
    case kFieldSetUp:
        // Set-up and a first play update share one frame.
        SetUpField();
        PlayUpdate();
        break;
    case kFieldPlay:
        PlayUpdate();
        break;
    case kFieldGameOver:
        // Strictly greater, so a timer counted from 0 needs 402 calls before the scene moves on.
        if (FieldSubStateTimer > 400)
            EndGameOver();
        break;
    case kFieldGameClear:
        if (FieldSubStateTimer > 400)
            FieldSubState = kFieldResult;
        break;
    case kFieldToStageSelect:
        if (FieldSubStateTimer > 50) {
            FieldResult = 2;
            FieldSubState = kFieldLeave;
        }
        break;
    case kFieldToTitle:
        if (FieldSubStateTimer > 50) {
            FieldResult = 0;
            FieldSubState = kFieldLeave;
        }
        break;
    case kFieldShop:
        UpdateShop();
        break;
    case kFieldResult:
        // When the result screen reports it is finished, the stage advances.
        if (!UpdateResultScreen())
            EndResultScreen();
        break;
    default:
        break;
    }
}

void DrawQuestLine()
{
    // Nothing is shown before a quest runs or for a stage outside the table; the icon is drawn
    // only outside the town, stage 0.
    if (CurrentQuestState < kQuestRunning || CurrentStage < 0 || CurrentStage >= kStageCount)
        return;
    const auto stage = static_cast<size_t>(CurrentStage);
    TextWriter::Print(480, 456, kWhite, 24, 0, "   ×%3d/%3d", QuestCounter, QuestTable[stage].count);
    if (CurrentStage >= 1)
        FieldSheets.item.DrawCell(450, 427, kQuestIconCells[stage], false, 0);
}

void LaunchFireworks()
{
    if (FieldSubState != kFieldGameClear || FieldSubStateTimer % 20 != 0)
        return;
    // For a value below 32768, the shift maps it onto 0..639 here, 0..479 for y and 0..2 for the
    // colour. This runs on every 20th frame of the game clear.
    const int32_t x = (plat::rand::rand() * 640) >> 15;
    const int32_t y = (plat::rand::rand() * 480) >> 15;
    const int32_t colour = (plat::rand::rand() * 3) >> 15;
    SpawnParticle(kParticleFirework, 30, static_cast<float>(x), static_cast<float>(y), 0, 0, 0, 0, colour, 0, 0, 1, 0);
}

void DrawField()
{
    // Once the camera sits below the top of the field, the layers leave the bottom rows of the
    // screen bare; without a clear they would keep whatever an earlier frame or scene drew there
    // (the quest counter's old digits among them).
    Zoro3D_Clear(kClearTarget, 0xFF000000u, nullptr);
    // Layer order from back to front: the back layer, the first particle layer, the objects (or
    // the map editor in their place), the second particle layer, the front layer, then pop-ups,
    // the HUD, ring menus, the message window and any shop or result screen.
    DrawFieldBack();
    UpdateDrawParticles(0);
    if (GetOptinoData().mapEdit == 1)
        DrawMapEditor();
    else
        DrawFieldObjects();
    UpdateDrawParticles(1);
    DrawFieldFront();
    UpdateDrawPopups();
    DrawHud();
    DrawRingMenus();
    DrawMessageWindow();
    if (FieldSubState == kFieldShop)
        DrawShop();
    if (FieldSubState == kFieldResult)
        DrawResultScreen();
    DrawQuestLine();
    LaunchFireworks();
}

} // namespace

int32_t FieldScene()
{
    // The flag makes the table tripled only once, however often the scene is entered.
    if (ExpTableTripled == 0) {
        TripleExpTable();
        ExpTableTripled = 1;
    }
    UpdateBySubState();
    DrawField();
    Bgm::Play(1);
    // Leaving stops the music and returns the sub-state to set-up, yet this call still returns the
    // leave result.
    if (FieldSubState == kFieldLeave) {
        StopMusic();
        FieldSubState = kFieldSetUp;
    }
    FieldSubStateTimer += 1;
    return FieldResult;
}
