/*
 * Returns the game's globals to their program-start state between scenarios run in one test
 * program. Engine-owned pictures are rebuilt in place instead of released. Then each area is reset
 * in turn: the scene dispatcher and front-end scenes, input and sound, the network session, the
 * field with its object tables and party, and last conversations, shops and ring menus.
 */
#include "tests/support/game_reset.h"

#include "game/field/actors/acolyte_machine.h"
#include "game/field/actors/ally_target.h"
#include "game/field/actors/spawn_queue.h"
#include "game/field/interface/conversation.h"
#include "game/field/interface/field_sprites.h"
#include "game/field/interface/hud.h"
#include "game/field/interface/particles.h"
#include "game/field/interface/result_screen.h"
#include "game/field/interface/shop.h"
#include "game/field/records/enemy_data.h"
#include "game/field/records/exp_table.h"
#include "game/field/records/object_tables.h"
#include "game/field/records/party_state.h"
#include "game/field/records/player_sprite_set.h"
#include "game/field/records/ring_images.h"
#include "game/field/records/ring_menu_state.h"
#include "game/field/records/skill_names.h"
#include "game/field/records/story_flags.h"
#include "game/field/stage/field_state.h"
#include "game/field/stage/map_parts.h"
#include "game/field/world/field_scene.h"
#include "game/field/world/map_editor.h"
#include "game/framework/bgm.h"
#include "game/framework/game_callbacks.h"
#include "game/framework/key_config_table.h"
#include "game/framework/scene_globals.h"
#include "game/framework/se_bank.h"
#include "game/framework/sound_data.h"
#include "game/framework/window_config.h"
#include "game/frontend/config_menu.h"
#include "game/frontend/ending_scene.h"
#include "game/frontend/net_session.h"
#include "game/frontend/new_char_scene.h"
#include "game/frontend/opening_scene.h"
#include "game/frontend/stage_select.h"
#include "game/frontend/title_scene.h"
#include "game/scenes/key_config_scene.h"
#include "game/scenes/option_overlay.h"
#include "game/scenes/scene_dispatcher.h"

#include <memory>

namespace scenario {

namespace {

    // A picture whose texture went with the engine: made anew, so that its next load does not
    // release the stale texture.
    void Renew(CellImage& image)
    {
        // destroy_at followed by construct_at reuses the same storage. References held inside the
        // overlay and the image tables therefore stay valid while the object becomes
        // default-built.
        std::destroy_at(&image);
        std::construct_at(&image);
    }

} // namespace

void ResetGameState()
{
    ResetSceneDispatcher();
    for (CellImage& sprite : SceneSprites)
        Renew(sprite);

    OptionOverlay& overlay = GetOptionOverlay();
    // The overlay's own Reset runs before its three pictures are renewed, so those pictures end up
    // default whatever Reset does to them.
    overlay.Reset();
    Renew(overlay.windowImage);
    Renew(overlay.arrowImage);
    Renew(overlay.gaugeImage);

    OpeningImages& opening = GetOpeningImages();
    // A list of pointers lets members with different names share one loop.
    for (CellImage* image : { &opening.logo, &opening.pressButton, &opening.wipe, &opening.particles })
        Renew(*image);
    // Both lists must have the same type for one initializer list to hold pointers to them.
    for (auto* list : { &opening.cutIns, &opening.backgrounds })
        for (CellImage& image : *list)
            Renew(image);
    for (CellImage& image : opening.layers)
        Renew(image);
    for (CellImage& image : GetTitlePictures())
        Renew(image);
    NewCharImages& newChar = GetNewCharImages();
    for (CellImage& image : newChar.slots)
        Renew(image);
    for (CellImage* image :
        { &newChar.ringIcons, &newChar.ringStatus, &newChar.ringDigits, &newChar.weaponIcons, &newChar.armourIcons })
        Renew(*image);
    EndingImages& ending = GetEndingImages();
    Renew(ending.finalPicture);
    for (CellImage& image : ending.backgrounds)
        Renew(image);
    // The scene resets run only after all their pictures have been renewed.
    ResetOpening();
    ResetTitle();
    ResetNewChar();
    ResetStageSelect();
    ResetConfigMenu();
    EndingRollCounter = 0;
    ResetPartyState();
    PartyStoryFlags = 0;

    // KeyConfigPads is value-reset, while KeyConfig has its own Reset.
    KeyConfigPads = {};
    KeyConfig.Reset();
    Bgm::Reset();
    // The engine's sound handles die with the run that made them: the next run loads afresh.
    SoundCacheReset();
    SeBank::Reset();
    // Only the quitting flag is cleared; the rest of the window config stays.
    GetWindowConfig().quitting = 0;
    // Both mouse states are cleared, so neither the current nor the previous frame carries a
    // button from the last run.
    CurrentMouse = {};
    PreviousMouse = {};
    GetNetSession().Stop();

    // The field: its state, the untripled experience table, the pool and the party.
    ResetFieldState();
    ResetExpTable();
    DamageDealt = {};
    SpawnQueue = {};
    GetEnemyData().Clear(); // the next run loads the table afresh
    MapParts = {};
    FieldMapEditor = MapEditor {};
    ForgetResultScreen();
    ResetPartySpriteSets();
    ResetFieldScenePictures();
    ResetFieldSprites();
    ClearParticles();
    ClearPopups();
    // The object tables are nulled after the pool is cleared, so none keeps a pointer into it for
    // the next run.
    ClearObjectPool();
    PartyObjects.fill(nullptr);
    EnemyObjects.fill(nullptr);
    ShotObjects.fill(nullptr);
    PickupObjects.fill(nullptr);
    ResetAllySelection();
    AllyTarget.fill(nullptr);
    // Save characters and statuses get default records, and the index and job tables get -1. These
    // are the same empty values EnterField starts from.
    SaveCharacters.fill(GameObject {});
    SaveCharStatus.fill(CharStatus {});
    PartyStatus.fill(CharStatus {});
    PartySaveIndex.fill(-1);
    PartyJob.fill(-1);

    // Conversations, shops and ring menus.
    ResetConversation();
    ResetShops();
    // ShopKind 0 and default ring cursors match a menu that was never opened.
    ShopKind = 0;
    RingCursors = {};
    ResetRingImages();
    ClearSkillNames();
}

} // namespace scenario
