/*
 * Runs the quest board one frame per call to RunStageSelect. The first call (SceneInitialized
 * zero) loads sprites, music and the opening phase; each call then runs Update for the phase
 * machine, Draw for the phase's picture and the music, and on the done phase Release. The phases
 * share the scene globals (ScenePhase, SceneTimer, SceneCursor, SceneResult, SceneSprites),
 * CurrentStage, QuestState and the StageSelect record, which holds the party's drawn position,
 * glide start, facing and panel slide. Map moves follow the layout's graph. OK leads through an
 * explanation or straight into the zoom and out to the field, and a raised all-clear flag leads
 * through a talk and a save to the ending.
 */
#include "game/frontend/stage_select.h"

#include <algorithm>

#include "engine/app/engine_api.h"
#include "game/field/actors/field_map.h"
#include "game/field/interface/conversation.h"
#include "game/field/records/object_tables.h"
#include "game/field/records/save_failure_box.h"
#include "game/field/stage/field_state.h"
#include "game/framework/bgm.h"
#include "game/framework/key_config_table.h"
#include "game/framework/pad.h"
#include "game/framework/scene_globals.h"
#include "game/framework/se_bank.h"
#include "game/framework/text_writer.h"
#include "game/frontend/party_save.h"
#include "game/frontend/scene_input_gate.h"
#include "game/frontend/stage_board_layout.h"
#include "platform/input/dik_codes.h"

// Keeps stage indices below kBoardStages inside the layout tables that StageNeighbour and
// StagePosition index.
static_assert(kBoardStages == kBoardStageCount, "the board walks the layout's stages");

StageSelectState StageSelect;

namespace {

constexpr int32_t kTown = 0;
// StageShown hides this stage, both from drawing and from moves, while its quest state is locked.
constexpr int32_t kLastStage = 8; // hidden until its quest opens
// For this many frames after a move DrawMap eases the party towards the stage; from then on it
// stands exactly on it.
constexpr int32_t kGlideFrames = 80;
constexpr int32_t kZoomFrames = 31;
constexpr int32_t kZoomedFrames = 21;
// Each panel frame first lowers the speed by 2 and then adds it, so the panel moves 31, 29, ..., 1
// pixels: 16 frames summing to 256, from kPanelHidden to 0.
constexpr int32_t kPanelStartSpeed = 33;

// Conversation modes handed to StartConversation.
constexpr int32_t kModeExplanation = 2;
constexpr int32_t kModeAllClear = 3;

// Sound bank ids; kSeRefused and kSeSaved are the ones the failed-save test counts as 15 and 44.
constexpr uint32_t kSeMove = 14;
constexpr uint32_t kSeRefused = 15;
constexpr uint32_t kSePick = 43;
constexpr uint32_t kSeSaved = 44;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Slots in SceneSprites; Release frees every slot, not only these.
constexpr size_t kSpriteMap = 1;
constexpr size_t kSpriteParty = 3;
constexpr size_t kSpriteMarkers = 5;
constexpr size_t kSpritePanels = 6;

// Stage n uses panel cell n - 1, so stages 1 to 8 take cells 0 to 7 and the town takes the next
// one.
constexpr uint32_t kTownPanelCell = 8;

// The four party slots stand in a diamond about the leader's point: ahead, back left, back right
// and behind.
constexpr std::array<StagePoint, kPartySlots> kPartyOffsets = { { { 0, 0 }, { -20, 10 }, { 20, 10 }, { 0, 20 } } };

const char* const kMapMusic = "resource\\BGM\\\\mapselect.mp3";
const char* const kPrologueMusic = "resource\\BGM\\\\prologue.mp3";
const char* const kAllClearMusic = "resource\\BGM\\\\gameclearall.mp3";

// Only stops the old track and loads the new one; the Bgm::Play call RunStageSelect makes every
// frame follows it.
void ChangeMusic(const char* name)
{
    Bgm::Stop();
    Bgm::Load(name);
}

// A stage outside QuestState's range reads as locked, so MarkerCell and StageShown treat it as a
// locked stage.
int32_t StageQuestState(int32_t stage)
{
    return stage >= 0 && stage < kQuestStageCount ? QuestState[static_cast<size_t>(stage)] : kQuestLocked;
}

// Every stage but the last is always shown.
bool StageShown(int32_t stage) { return stage != kLastStage || StageQuestState(kLastStage) != kQuestLocked; }

// Called on entry and on every move that reaches a new stage, so the panel for that stage slides
// in again from off screen.
void RestartPanel()
{
    StageSelect.panelOffset = kPanelHidden;
    StageSelect.panelSpeed = kPanelStartSpeed;
}

// The party is saved when the all-clear talk ends. A save that fails is not passed over: the
// player hears the refusal and reads why, and may try again (each try on a frame of its own, so
// he can free the folder in between) or go on to the ending without it.
void SaveBeforeTheEnding()
{
    // On failure the refusal sound plays and AskToRetrySave, given the result, decides whether to
    // try again.
    const SaveResult saved = SaveLiveParty();
    if (saved.written) {
        SeBank::Play(kSeSaved);
    } else {
        SeBank::Play(kSeRefused);
        StageSelect.retrySave = AskToRetrySave(saved);
        // Returning leaves the phase at the all-clear; retrySave makes the next Update call this
        // again without touching the conversation.
        if (StageSelect.retrySave)
            return;
    }
    // Cleared on success and on giving up, so the done phase is reached with no retry pending.
    StageSelect.retrySave = false;
    ScenePhase = kStageSelectDone;
    // RunStageSelect returns SceneResult and, with the phase done, releases the scene in the same
    // frame.
    SceneCursor = SceneResult = kStageSelectToEnding;
    SceneTimer = 0;
}

// Runs on the first frame after SceneInitialized was cleared, that is on entry and after each
// Release.
void Init()
{
    ForgetLoadedField();
    StageSelect.retrySave = false;
    RestartPanel();
    StageSelect.facing = 0;
    SceneSprites[kSpriteMap].Load("resource\\BMP\\information\\stage_select.bmp", 1, 1, 0, 0, false);
    SceneSprites[kSpriteParty].Load("resource\\BMP\\information\\cursor.bmp", 4, 7, 0, 0, false);
    SceneSprites[kSpriteMarkers].Load("resource\\BMP\\information\\information05.bmp", 4, 1, 0, 0, false);
    SceneSprites[kSpritePanels].Load("resource\\BMP\\information\\map_select.png", 4, 4, 0, 0, false);
    LoadMessageResources();
    // The town's quest past open means its prologue was seen, so the board opens straight on the
    // map.
    if (StageQuestState(kTown) > kQuestOpen) {
        ScenePhase = kStageSelectMap;
        ChangeMusic(kMapMusic);
    } else {
        ScenePhase = kStageSelectPrologue;
        StartConversation(nullptr, nullptr, kModeExplanation, 0);
        ChangeMusic(kPrologueMusic);
    }
    // Glide start and position both equal the stage's place, so the party does not glide on entry.
    const StagePoint at = StagePosition(CurrentStage);
    StageSelect.x = StageSelect.glideX = at.x;
    StageSelect.y = StageSelect.glideY = at.y;
    SceneTimer = 0;
    SceneCursor = 0;
    // kSceneRunning is returned every frame until a phase sets a result.
    SceneResult = kSceneRunning;
    SceneInitialized = 1;
}

void MoveOnMap()
{
    bool pushed[4] = {};
    const uint32_t bits[4] = { kPadUp, kPadDown, kPadLeft, kPadRight };
    bool any = false;
    for (size_t d = 0; d < 4; ++d) {
        // Only a fresh push counts, from any pad (-1), so holding a direction moves one stage per
        // press.
        pushed[d] = IsPadMaskPushed(kPadPushed, bits[d], -1);
        any = any || pushed[d];
    }
    if (any) {
        // The glide restarts from where the party is drawn now, even in the middle of an earlier
        // glide.
        StageSelect.glideX = StageSelect.x;
        StageSelect.glideY = StageSelect.y;
        // The timer is reset and the move sound plays even when the push leads nowhere; the party
        // then stays put.
        SceneTimer = 0;
        SeBank::Play(kSeMove);
        // Ends because any is true; the first pushed direction in up, down, left, right order
        // wins, so up with left moves up.
        int32_t direction = 0;
        while (!pushed[direction])
            ++direction;
        const int32_t target = StageNeighbour(CurrentStage, direction);
        // -1 or the hidden last stage leaves CurrentStage and the panel as they were.
        if (target != -1 && StageShown(target)) {
            CurrentStage = target;
            RestartPanel();
        }
        // A direction push uses up the frame, so OK in the same frame is ignored.
        return;
    }
    if (!IsButtonPushed(kButtonOk, -1))
        return;
    // Locked refuses; open plays its explanation first and then zooms; every later state zooms at
    // once.
    const int32_t state = StageQuestState(CurrentStage);
    if (state == kQuestLocked) {
        SeBank::Play(kSeRefused);
    } else if (state == kQuestOpen) {
        SeBank::Play(kSePick);
        SceneTimer = 0;
        ScenePhase = kStageSelectExplanation;
        StartConversation(nullptr, nullptr, kModeExplanation, 0);
    } else {
        SeBank::Play(kSePick);
        SceneTimer = 0;
        ScenePhase = kStageSelectZoom;
    }
}

void UpdateMap()
{
    // The flag is consumed here, so the all-clear talk starts once however long the flag stayed
    // raised.
    if (AllClearFlag == 1) {
        AllClearFlag = 0;
        SceneTimer = 0;
        ScenePhase = kStageSelectAllClear;
        StartConversation(nullptr, nullptr, kModeAllClear, 0);
        ChangeMusic(kAllClearMusic);
        return;
    }
    // Left Ctrl pages conversations fast; on the map it holds the party still.
    if (SceneReadsInput() && !ZoroInput_IsKeyHold(DIK_LCONTROL))
        MoveOnMap();
}

void Update()
{
    switch (ScenePhase) {
    // When the talk ends the town is marked explained, which makes later entries skip the
    // prologue.
    case kStageSelectPrologue:
        if (!UpdateConversation()) {
            SetQuestState(kTown, kQuestExplained);
            ChangeMusic(kMapMusic);
            ScenePhase = kStageSelectMap;
        }
        break;
    case kStageSelectZoomed:
        // SceneCursor is 0 from Init here, which is kStageSelectToField.
        if (SceneTimer >= kZoomedFrames) {
            SceneResult = static_cast<int8_t>(SceneCursor);
            ScenePhase = kStageSelectDone;
        }
        break;
    case kStageSelectMap:
        UpdateMap();
        break;
    case kStageSelectExplanation:
        if (!UpdateConversation()) {
            // Marking the stage explained means the next OK on it zooms without the talk.
            SetQuestState(CurrentStage, kQuestExplained);
            SceneTimer = 0;
            ScenePhase = kStageSelectZoom;
        }
        break;
    case kStageSelectAllClear:
        // While a retry is pending the conversation is not updated again; the save is simply tried
        // once more this frame.
        if (StageSelect.retrySave || !UpdateConversation())
            SaveBeforeTheEnding();
        break;
    case kStageSelectZoom:
        if (SceneTimer >= kZoomFrames)
            ScenePhase = kStageSelectZoomed;
        break;
    default:
        break;
    }
    // The prologue and zoomed phases, numbered below the map, only count frames; all other phases
    // also move the panel.
    if (ScenePhase < kStageSelectMap) {
        SceneTimer += 1;
        return;
    }
    // Speed drops before it is added, so the first frame after RestartPanel moves 31 pixels, not
    // 33; the panel stops at 0 and the speed at 1.
    StageSelect.panelSpeed = std::max(StageSelect.panelSpeed - 2, 1);
    SceneTimer += 1;
    StageSelect.panelOffset = std::min(StageSelect.panelOffset + StageSelect.panelSpeed, 0);
}

// The party around (x, y), each member offset by its slot, in the walk frame of the clock.
void DrawParty(int32_t x, int32_t y, float sx, float sy)
{
    for (size_t p = 0; p < kPartySlots; ++p) {
        // A party slot without a valid save record is not drawn.
        const int32_t index = PartySaveIndex[p];
        if (index < 0 || index >= kSaveSlots)
            continue;
        const int32_t job = SaveCharacters[static_cast<size_t>(index)].type;
        // Four walk frames per job row, each held for two frames: job 2 at timer 7 gives 3 + 8 =
        // 11.
        const auto cell = static_cast<uint32_t>((SceneTimer / 2) % 4 + 4 * job);
        SceneSprites[kSpriteParty].DrawCellScaled(
            x + kPartyOffsets[p].x, y + kPartyOffsets[p].y, sx, sy, cell, StageSelect.facing != 0);
    }
}

// Locked stages show marker cell 0, every other state cell 1.
uint32_t MarkerCell(int32_t stage) { return StageQuestState(stage) == kQuestLocked ? 0u : 1u; }

void DrawMap()
{
    const StagePoint target = StagePosition(CurrentStage);
    if (SceneTimer < kGlideFrames) {
        // The fixed start distance is divided by the frame count plus one, truncating towards
        // zero: from x 457 to 400 at timer 1, 57 / 2 = 28 gives 428; y -65 / 2 = -32 gives 255.
        StageSelect.x = (StageSelect.glideX - target.x) / (SceneTimer + 1) + target.x;
        StageSelect.y = (StageSelect.glideY - target.y) / (SceneTimer + 1) + target.y;
    } else {
        StageSelect.x = target.x;
        StageSelect.y = target.y;
    }
    SceneSprites[kSpriteMap].DrawCell(kBoardMapLeft, kBoardMapTop, 0, false, 0);
    // Stage 0, the town, gets no marker.
    for (int32_t stage = 1; stage < kBoardStages; ++stage) {
        if (!StageShown(stage))
            continue;
        const StagePoint at = StagePosition(stage);
        SceneSprites[kSpriteMarkers].DrawCell(at.x - 16, at.y - 16, MarkerCell(stage), false, 0);
    }
    // Facing compares the target with the drawn position; equal x keeps the last facing.
    if (target.x < StageSelect.x)
        StageSelect.facing = 1;
    else if (target.x > StageSelect.x)
        StageSelect.facing = 0;
    // The party's foot offset (-2, -22) is the same point DrawZoom starts the party from.
    DrawParty(StageSelect.x - 2, StageSelect.y - 22, 1.0f, 1.0f);
    const uint32_t panel = CurrentStage == kTown ? kTownPanelCell : static_cast<uint32_t>(CurrentStage - 1);
    // The panel's x is the slide offset, so at -256 it sits left of the screen.
    SceneSprites[kSpritePanels].DrawCell(StageSelect.panelOffset, 0, panel, false, 0);
}

// The map grows about the chosen stage until it stands at the centre at twice the size.
void DrawZoom()
{
    const StagePoint chosen = StagePosition(CurrentStage);
    // The same scale ZoomMapCentre and ZoomPoint use: 1 at counter 0, 2 at counter 30.
    const float s = 1.0f + static_cast<float>(SceneTimer) / 30.0f;
    const StagePoint centre = ZoomMapCentre(chosen, SceneTimer);
    SceneSprites[kSpriteMap].DrawCellScaled(centre.x, centre.y, s, s, 0, false);
    for (int32_t stage = 1; stage < kBoardStages; ++stage) {
        if (!StageShown(stage))
            continue;
        const StagePoint to = ZoomPoint(chosen, StagePosition(stage), SceneTimer);
        SceneSprites[kSpriteMarkers].DrawCellScaled(to.x, to.y, s, s, MarkerCell(stage), false);
    }
    // The party starts from where the glide left it, not from the stage's exact place.
    const StagePoint party = ZoomPoint(chosen, { StageSelect.x - 2, StageSelect.y - 22 }, SceneTimer);
    DrawParty(party.x, party.y, s, s);
}

void DrawZoomed()
{
    const StagePoint chosen = StagePosition(CurrentStage);
    // Fixed at the zoom's counter-30 result: the map centre 320 - 2 * (chosen - 320), and each
    // marker twice its distance from the chosen stage away from the screen centre; the party is
    // not drawn.
    SceneSprites[kSpriteMap].DrawCellScaled(
        320 - 2 * (chosen.x - 320), 240 - 2 * (chosen.y - 240), 2.0f, 2.0f, 0, false);
    for (int32_t stage = 1; stage < kBoardStages; ++stage) {
        if (!StageShown(stage))
            continue;
        const StagePoint at = StagePosition(stage);
        SceneSprites[kSpriteMarkers].DrawCellScaled(
            2 * (at.x - chosen.x) + 320, 2 * (at.y - chosen.y) + 240, 2.0f, 2.0f, MarkerCell(stage), false);
    }
}

void Draw()
{
    // Conversation phases show the unscaled map under the message window.
    TextWriter::Begin();
    switch (ScenePhase) {
    case kStageSelectPrologue:
    case kStageSelectExplanation:
    case kStageSelectAllClear:
        SceneSprites[kSpriteMap].DrawCell(kBoardMapLeft, kBoardMapTop, 0, false, 0);
        DrawMessageWindow();
        break;
    case kStageSelectMap:
        DrawMap();
        break;
    case kStageSelectZoom:
        DrawZoom();
        break;
    case kStageSelectZoomed:
        DrawZoomed();
        break;
    default:
        break;
    }
}

void Release()
{
    SceneInitialized = 0;
    // The loading text is printed in the frame the scene ends.
    TextWriter::Print(200, 448, kWhite, 32, 0, "Now Loading....");
    for (CellImage& sprite : SceneSprites)
        sprite.Release();
}

} // namespace

int32_t StageNeighbour(int32_t stage, int32_t direction)
{
    // Any stage or direction out of range answers -1, the same as a missing edge.
    if (stage < 0 || stage >= kBoardStages || direction < 0 || direction > kStageRight)
        return -1;
    return kBoardStageGraph[static_cast<size_t>(stage)][static_cast<size_t>(direction)];
}

StagePoint StagePosition(int32_t stage)
{
    // Out of range falls back to index 0, the town.
    const BoardPoint at = kBoardStagePositions[stage >= 0 && stage < kBoardStages ? static_cast<size_t>(stage) : 0];
    return { at.x, at.y };
}

StagePoint ZoomMapCentre(StagePoint chosen, int32_t counter)
{
    // The map centre moves away by the chosen stage's offset times t times s: at counter 15 with x
    // 490, 170 x 0.5 x 1.5 = 127.5, truncated to 127.
    const float t = static_cast<float>(counter) / 30.0f;
    const float s = 1.0f + t;
    return { 320 - static_cast<int32_t>(static_cast<float>(chosen.x - 320) * t * s),
        240 - static_cast<int32_t>(static_cast<float>(chosen.y - 240) * t * s) };
}

StagePoint ZoomPoint(StagePoint chosen, StagePoint point, int32_t counter)
{
    const float t = static_cast<float>(counter) / 30.0f;
    const float s = 1.0f + t;
    // The point is first shifted by t of the way that brings the chosen stage to the screen
    // centre, truncated, and then scaled by s about (320, 240). Chosen (490, 423) at counter 15:
    // the shift is (-85, -91), the stage lands at 320 + 85 x 1.5 = 447 and 240 + 92 x 1.5 = 378.
    const int32_t shiftX = static_cast<int32_t>(static_cast<float>(320 - chosen.x) * t);
    const int32_t shiftY = static_cast<int32_t>(static_cast<float>(240 - chosen.y) * t);
    return { 320 + static_cast<int32_t>(static_cast<float>(shiftX + point.x - 320) * s),
        240 + static_cast<int32_t>(static_cast<float>(shiftY + point.y - 240) * s) };
}

// Init must run before Update, and Release runs after Draw, so the done phase still gets a last
// update and draw before its sprites are freed.
int32_t RunStageSelect()
{
    if (SceneInitialized == 0)
        Init();
    Update();
    Draw();
    Bgm::Play(1);
    if (ScenePhase == kStageSelectDone)
        Release();
    return SceneResult;
}

// Only the board's own record goes back to defaults; the scene globals and quest state are left as
// they are.
void ResetStageSelect() { StageSelect = StageSelectState {}; }
