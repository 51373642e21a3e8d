/*
 * Loads a stage field: checks the indices and falls back to the town, then clears enemies and
 * pickups and, when the stage differs from the last one loaded, resets the stage's timers, state
 * and intros and loads its back-loop picture. It then loads the field picture, reads the map parts
 * into the spawn queue, changes the music only when the track name changes, starts the field's
 * intro conversation once, and spawns exit arrow particles. LastLoadedStage is written only at the
 * end, so the stage-change test compares against the previous load.
 */
#include <cstdio>
#include <cstring>

#include "engine/app/engine_api.h"
#include "engine/core/log.h"
#include "engine/render2d/sheet.h"
#include "engine/render2d/texture_api.h"
#include "game/field/actors/field_map.h"
#include "game/field/actors/spawn_queue.h"
#include "game/field/combat/pickups.h"
#include "game/field/interface/conversation.h"
#include "game/field/interface/particles.h"
#include "game/field/records/object_tables.h"
#include "game/field/stage/field_state.h"
#include "game/field/stage/field_tables.h"
#include "game/field/stage/map_parts.h"
#include "game/framework/bgm.h"
#include "game/framework/scene_globals.h"
#include "platform/rand/rand.h"

namespace {

// Pictures are looked up below this folder with backslash separators.
constexpr const char* kMapFolder = "resource\\MAPDATA\\";
constexpr int32_t kRandomPair = 36; // spawns as 36 or 37, half and half

// Releases the old sheet first; a file that does not load leaves the slot null, as the picture
// test expects.
CSheet* ReplaceSheet(CSheet* old, const char* name)
{
    if (old != nullptr)
        TextureRelease(old);
    return SheetCreateFromFile(name, FormatKind::AlphaUncompressedFirst, 0);
}

void LoadBackLoop(int32_t stage)
{
    char base[260];
    std::snprintf(base, sizeof base, "%sstage%02d\\stage", kMapFolder, static_cast<int>(stage));
    // Room for the whole base path plus the fixed suffix, so the second snprintf cannot cut the
    // base off.
    char name[sizeof base + 16];
    // The back-loop number is always 0, giving names such as stage02\stage00_bakloop.png.
    std::snprintf(name, sizeof name, "%s%02d_bakloop.png", base, 0);
    BackLoopPicture = ReplaceSheet(BackLoopPicture, name);
}

void LoadFieldPicture(int32_t stage, int32_t quest, int32_t field)
{
    char name[260];
    std::snprintf(name, sizeof name, "%sstage%02d\\field%02d_%02d.png", kMapFolder, static_cast<int>(stage),
        static_cast<int>(quest), static_cast<int>(field));
    FieldPicture = ReplaceSheet(FieldPicture, name);
}

void QueueMapParts()
{
    // Every entry is read, empty ones skipped: the editor leaves holes where it removed parts and
    // fills the first hole it finds, so the stored count does not bound the entries in use.
    for (const MapPart& part : MapParts.parts) {
        if (part.type == 0)
            continue;
        int32_t x = 0, y = 0, z = 0;
        if (!MapCoordinate(part.x, x) || !MapCoordinate(part.y, y) || !MapCoordinate(part.z, z))
            continue;
        int32_t type = part.type;
        // Random codes are resolved first, so a result outside the spawn range is dropped like any
        // other type.
        if (type >= kFirstRandomEnemyCode && type <= kLastRandomEnemyCode)
            type = RandomEnemyType(type);
        if (type < kFirstSpawnType || type > kLastSpawnType)
            continue;
        // For a draw r, (r * 100) >> 15 maps onto 0 to 99; 18467 gives 56 and becomes 37, while
        // 6334 gives 19 and stays 36.
        if (type == kRandomPair && ((plat::rand::rand() * 100) >> 15) >= 50)
            type = kRandomPair + 1;
        QueueSpawn(type, static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    }
}

void LoadMusic(int32_t stage, int32_t quest, int32_t field)
{
    const char* code = FieldMusicCode(stage, quest, field);
    char name[260];
    std::snprintf(name, sizeof name, "resource\\BGM\\stage%s.wav", code != nullptr ? code : "00");
    // Loading the track already playing keeps it running instead of restarting it.
    if (std::strncmp(name, CurrentMusicName.data(), CurrentMusicName.size()) == 0)
        return;
    StopMusic();
    Bgm::Load(name);
    // Recorded after loading so the next field with the same code skips the reload.
    std::snprintf(CurrentMusicName.data(), CurrentMusicName.size(), "%s", name);
}

} // namespace

void LoadField(int32_t stage, int32_t quest, int32_t field)
{
    // Any index outside its table turns the whole request into the town, stage 0, quest 0, field
    // 0, after logging it in red.
    if (stage < 0 || stage >= kStageCount || quest < 0 || quest >= kQuestCount || field < 0 || field >= kFieldCount) {
        LogPrintRed("　エラー : フィールド ( ステージ %d クエスト %d フィールド %d ) はありません。街を読み込みます",
            static_cast<int>(stage), static_cast<int>(quest), static_cast<int>(field));
        LogNewLine();
        stage = quest = field = 0;
    }
    FileSetRootPath("");
    CurrentStage = stage;
    CurrentQuest = quest;
    CurrentField = field;
    // Nobody has been asked at this field's left end yet.
    LeftEndAsked = {};
    // Enemies and pickups go before the new field's spawn points are queued, so nothing from the
    // last field remains.
    ClearEnemies();
    ClearPickups();

    const auto s = static_cast<size_t>(stage);
    // Stage-wide state, including the back-loop picture, changes only when a different stage is
    // loaded; moving between fields keeps it.
    if (stage != LastLoadedStage) {
        ClearTime = 0;
        CurrentQuestState = QuestState[s];
        PreviousQuest = 0;
        PreviousField = 0;
        // A quest at least running finds its stage's first field already cleared, which keeps its
        // exit markers visible.
        if (CurrentQuestState >= kQuestRunning)
            FieldCleared[s][0][0] = 1;
        IntroShown = {};
        LoadBackLoop(stage);
    }
    LoadFieldPicture(stage, quest, field);

    LoadMapParts(MapParts, stage, quest, field);
    // Both sides come from the map image's size; 1280 by 960 gives 40 by 30 tiles in the tests.
    MapWidthTiles = MapSidePixels(MapParts.width) / kTileSize;
    MapHeightTiles = MapSidePixels(MapParts.height) / kTileSize;
    QueueMapParts();

    LoadMusic(stage, quest, field);

    int32_t& introShown = IntroShown[s][static_cast<size_t>(quest)][static_cast<size_t>(field)];
    const int32_t intro = FieldIntroConversation(stage, quest, field);
    // The intro needs a code, a field not yet introduced and a quest not yet achieved; it is
    // marked shown before it starts so it never repeats.
    if (introShown == 0 && QuestState[s] < kQuestAchieved && intro != 0) {
        introShown = 1;
        StartConversation(nullptr, PartyObjects[0], 4, intro);
    }

    ShowExitMarkers(stage, quest, field);
    LastLoadedStage = stage;
    LastLoadedQuest = quest;
    LastLoadedField = field;
    // The stage-8 enemy waves count from the field's start.
    if (stage == 8)
        SceneFrameCounter = 0;
}

// The markers always belong to the stage being played, whatever stage the caller names.
void ShowExitMarkers(int32_t, int32_t quest, int32_t field)
{
    // Only the stage being played is checked, together with the given quest and field.
    if (CurrentStage < 0 || CurrentStage >= kStageCount || quest < 0 || quest >= kQuestCount || field < 0
        || field >= kFieldCount)
        return;
    const uint8_t cleared
        = FieldCleared[static_cast<size_t>(CurrentStage)][static_cast<size_t>(quest)][static_cast<size_t>(field)];
    // Outside the town, markers appear only on cleared fields.
    if (CurrentStage != 0 && cleared != 1)
        return;
    constexpr int32_t kArrow = 16, kLife = 30, kLayer = 1;
    // The town and each stage's first field also get an arrow near the left edge, at x 80.
    if (CurrentStage == 0 || (quest == 0 && field == 0))
        SpawnParticle(kArrow, kLife, 80, -100, 320, 0, 0, 0, 0, 0, 0, kLayer, 0);
    for (int32_t n = 0; n < kExitCount; ++n) {
        const FieldExit& exit = GetFieldExit(CurrentStage, quest, field, n);
        int32_t direction = 0, depth = 320;
        // Back and front exits point along depth at 190 and 510; right and left exits stay at
        // depth 320 with directions 1 and 0; any other kind gets no arrow.
        switch (exit.kind) {
        case kExitBack:
            direction = 2;
            depth = 190;
            break;
        case kExitFront:
            direction = 3;
            depth = 510;
            break;
        case kExitRight:
            direction = 1;
            break;
        case kExitLeft:
            break;
        default:
            continue;
        }
        SpawnParticle(kArrow, kLife, static_cast<float>(exit.x), -100, static_cast<float>(depth), 0, 0, 0, direction, 0,
            0, kLayer, 0);
    }
}
