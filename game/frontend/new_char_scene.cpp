/*
 * Runs the new-character scene one frame per call. On the first call Init loads the images and
 * music, clears the name buffers, reads the save list and builds a preview object in ObjectPool[0]
 * with its own CharStatus. After that, Update passes input to the handler of the current state
 * word. States flow from the menu into the name, job or points pages and back, then through the
 * confirm prompt, the slot choice and the overwrite question to the saved state; cancel on the
 * menu ends the scene without saving. SceneTimer counts frames and gates each delay. Once
 * ScenePhase reaches kNewCharDone, Release frees the preview.
 */
#include "game/frontend/new_char_scene.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "engine/core/zoro_input.h"
#include "game/field/records/character_save.h"
#include "game/field/records/item_database.h"
#include "game/field/records/object_tables.h"
#include "game/field/records/party_state.h"
#include "game/field/records/player_sprite_set.h"
#include "game/field/records/ring_menu_state.h"
#include "game/field/records/save_failure_box.h"
#include "game/framework/bgm.h"
#include "game/framework/key_config_table.h"
#include "game/framework/pad.h"
#include "game/framework/scene_globals.h"
#include "game/framework/se_bank.h"
#include "game/framework/text_writer.h"
#include "game/frontend/character_panel.h"
#include "game/frontend/name_grid.h"
#include "game/frontend/new_char_draw.h"
#include "game/frontend/scene_input_gate.h"

NewCharacter NewChar;

namespace {

constexpr uint32_t kSeMove = 14;
constexpr uint32_t kSeBack = 15;
constexpr uint32_t kSePick = 43;
constexpr uint32_t kSeConfirm = 44;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Number of frames the save prompt shows before UpdateConfirm accepts OK or cancel.
constexpr int32_t kConfirmDelay = 60;
// Frame of the overwrite question from which the yes/no cursor can move; the question starts with
// the timer at 60, so 30 frames pass first.
constexpr int32_t kOverwriteDelay = 90;
// Matches the 130-pixel spacing of the job pictures, so a job change starts the carousel exactly
// one picture away.
constexpr int32_t kCarouselStep = 130;
constexpr int32_t kStatusPageRing = 3; // the ring menu's category that shows the status page

// Loaded in the order of the drawing code's slot indices; slot 8 is replaced later by LoadPrompt.
constexpr const char* kImageNames[kNewCharImages] = { "newcher0.bmp", "newcher1.bmp", "newcher2.bmp", "newcher3.bmp",
    "newcher4.bmp", "newcher5.bmp", "face.bmp", "ring_status02.bmp", "s1.bmp", "newcher_select.png", "cher_frame.png",
    "newcher3_select.png", "job_name.png", "select.png", "s0.png", "m_window.png", "statas.png" };
// The two cell counts passed to Load for each image in kImageNames, in the same order.
constexpr int32_t kImageCells[kNewCharImages][2] = { { 1, 1 }, { 1, 4 }, { 1, 1 }, { 1, 10 }, { 1, 2 }, { 4, 7 },
    { 4, 7 }, { 14, 1 }, { 1, 1 }, { 1, 4 }, { 1, 1 }, { 1, 1 }, { 1, 8 }, { 2, 1 }, { 1, 1 }, { 1, 1 }, { 1, 1 } };

int32_t& State() { return PlayerState[0]; }
int32_t& Job() { return PartyJob[0]; }
int32_t& SlotCursor() { return PartySaveIndex[0]; }

bool Up() { return IsPadMaskPushed(kPadPushed, kPadUp, -1); }
bool Down() { return IsPadMaskPushed(kPadPushed, kPadDown, -1); }
bool Left() { return IsPadMaskPushed(kPadPushed, kPadLeft, -1); }
bool Right() { return IsPadMaskPushed(kPadPushed, kPadRight, -1); }
bool Ok() { return IsButtonPushed(kButtonOk, -1); }
bool Cancel() { return IsButtonPushed(kButtonCancel, -1); }

// Reloads image slot 8, the one drawn as the prompt, so the confirm and overwrite pages share one
// slot but show different pictures.
void LoadPrompt(const char* name)
{
    char path[64];
    std::snprintf(path, sizeof path, "resource\\BMP\\newchar\\%s", name);
    GetNewCharImages().slots[8].Load(path, 1, 1, 0, 0, false);
}

void LoadImages()
{
    NewCharImages& images = GetNewCharImages();
    char path[64];
    for (size_t i = 0; i < kNewCharImages; ++i) {
        std::snprintf(path, sizeof path, "resource\\BMP\\newchar\\%s", kImageNames[i]);
        images.slots[i].Load(path, kImageCells[i][0], kImageCells[i][1], 0, 0, false);
    }
    images.ringIcons.Load("resource\\BMP\\ring\\ring_icon.bmp", 10, 10, 0, 0, false);
    images.ringStatus.Load("resource\\BMP\\ring\\ring_status01.bmp", 1, 1, 0, 0, false);
    images.ringDigits.Load("resource\\BMP\\ring\\ring_status02.bmp", 14, 1, 0, 0, false);
    images.weaponIcons.Load("resource\\BMP\\ring\\weapon_icon.png", 16, 16, 0, 0, false);
    images.armourIcons.Load("resource\\BMP\\ring\\armor_icon.png", 16, 16, 0, 0, false);
}

// The first slot a new character can take: the one after the last save character, or the last
// slot when all ten are taken.
int32_t FirstFreeSlot() { return std::min(SaveCharCount, kSaveSlots - 1); }

// Order matters here. LoadSaveCharacters fills SaveCharCount before FirstFreeSlot reads it, and
// PartyJob is cleared before the preview takes Job() as its type and gets job 0's equipment;
// passing -1 as the previous job removes nothing.
void Init()
{
    LoadImages();
    Bgm::Load("resource\\BGM\\newgame.wav");
    ScenePhase = 0;
    SceneTimer = 0;
    SceneCursor = 0;
    SceneResult = kSceneRunning;
    NewChar.pointsCursor = 0;
    NewChar.page = 0;
    NewChar.row = 0;
    NewChar.column = 0;
    NewChar.nameCount = 0;
    NewChar.nameLength = 0;
    NewChar.name = {};
    NewChar.widths = {};
    PartyLook = {};
    PartyJob = {};
    State() = kNewCharMenu;
    LoadSaveCharacters();
    SlotCursor() = FirstFreeSlot();

    // The preview lives in ObjectPool[0] while the scene runs; Release kills it.
    GameObject& preview = ObjectPool[0];
    preview = GameObject(GameObject::Zero {});
    preview.active = 1;
    preview.stats = NewCharacterStats;
    preview.type = Job();
    NewChar.preview = &preview;
    NewChar.previewStatus = std::make_unique<CharStatus>();
    GiveStartingEquipment(*NewChar.previewStatus, Job(), -1);
    NewChar.menuCursor = 0;
    NewChar.carousel = 0;
    // Keeps RunNewCharScene from calling Init again until Release clears the flag.
    SceneInitialized = 1;
}

void CopyNameToPreview()
{
    // Cleared first, so the last byte after the kNameBytes - 1 copied bytes stays zero.
    NewChar.preview->name = {};
    std::memcpy(NewChar.preview->name.data(), NewChar.name.data(), kNameBytes - 1);
}

void UpdateMenu()
{
    const bool up = Up();
    const bool down = Down();
    if (up || down) {
        // Up adds -1 and down adds +1, and adding kNewCharMenuEntries keeps the sum positive: up
        // on entry 0 gives (0 - 1 + 0 + 4) % 4 = 3. Any carousel slide still running stops here.
        NewChar.menuCursor = (NewChar.menuCursor - up + down + kNewCharMenuEntries) % kNewCharMenuEntries;
        SeBank::Play(kSeMove);
        NewChar.carousel = 0;
    }
    if (Ok()) {
        switch (NewChar.menuCursor) {
        case 0:
            State() = kNewCharName;
            LoadPrompt("s1.bmp");
            SceneTimer = 0;
            SeBank::Play(kSeConfirm);
            break;
        case 1:
            State() = kNewCharJob;
            break;
        case 2:
            State() = kNewCharPoints;
            NewChar.pointsCursor = 0;
            // Saved so that cancel on the done entry can undo every change made on the page.
            NewChar.backup = NewChar.preview->stats;
            break;
        default:
            // Finishing needs a name; without one, the cursor jumps to the name entry.
            if (NewChar.nameLength > 0) {
                State() = kNewCharConfirm;
                SceneTimer = 0;
                LoadPrompt("s1.bmp");
                SeBank::Play(kSeConfirm);
            } else {
                NewChar.menuCursor = 0;
                SeBank::Play(kSeBack);
            }
            break;
        }
    } else if (Cancel()) {
        State() = kNewCharCancelled;
        SeBank::Play(kSeBack);
        // The end check in Update needs 121; the increment at the end of this frame makes the
        // timer 121, so the scene ends on the next frame.
        SceneTimer = 120;
    }
}

void UpdateJob()
{
    const int32_t left = Left() ? 1 : 0;
    const int32_t right = Right() ? 1 : 0;
    if (left || right) {
        SeBank::Play(kSeMove);
        const int32_t previous = Job();
        // Left adds one and right subtracts one, wrapping around: right on job 0 gives 6.
        Job() = (Job() + left - right + kJobCount) % kJobCount;
        GameObject& preview = *NewChar.preview;
        preview.type = Job();
        // The ring menu is rebuilt for the new job and set to its status-page category; then the
        // old job's starting items are taken out and the new job's put in.
        InitRingMenu(&preview.ringMenu, Job(), &preview);
        preview.ringMenu.category = kStatusPageRing;
        GiveStartingEquipment(*NewChar.previewStatus, Job(), previous);
        // Right leaves the carousel at -130 and left at +130; DrawCarousel then slides it back to
        // zero.
        NewChar.carousel += kCarouselStep * left - kCarouselStep * right;
    }
    if (Ok() || Cancel()) {
        State() = kNewCharMenu;
        SeBank::Play(kSeConfirm);
    }
}

void ChangeStat(int32_t stat, bool raise)
{
    StatBlock& stats = NewChar.preview->stats;
    int32_t& value = BaseStatRef(*NewChar.preview, stat);
    // Raising pays the cost at the current value, and lowering refunds the cost at value - 1,
    // which is what raising from there paid. So one step up and one down cancel out: 10 to 11
    // costs 2, and 11 to 10 gives 2 back. A value never drops below 1, and points never drop below
    // 0.
    if (raise) {
        const int32_t cost = StatRaiseCost(value);
        if (stats.statusPoints - cost < 0) {
            SeBank::Play(kSeBack);
            return;
        }
        value += 1;
        stats.statusPoints -= cost;
    } else {
        if (value - 1 < 1) {
            SeBank::Play(kSeBack);
            return;
        }
        stats.statusPoints += StatRaiseCost(value - 1);
        value -= 1;
    }
    SeBank::Play(kSeMove);
}

void UpdatePoints()
{
    int32_t& cursor = NewChar.pointsCursor;
    if (Up()) {
        SeBank::Play(kSeMove);
        // Both ends wrap between row 0 and the done entry, and the back sound plays in addition to
        // the move sound.
        if (--cursor < 0) {
            cursor = kNewCharPointsDone;
            SeBank::Play(kSeBack);
        }
    } else if (Down()) {
        SeBank::Play(kSeMove);
        if (++cursor > kNewCharPointsDone) {
            cursor = 0;
            SeBank::Play(kSeBack);
        }
    }
    // On the done entry OK keeps the changes and cancel restores the backup; returning here stops
    // the same buttons from also changing a stat.
    if (cursor == kNewCharPointsDone) {
        if (Ok()) {
            State() = kNewCharMenu;
            SeBank::Play(kSeConfirm);
        } else if (Cancel()) {
            State() = kNewCharMenu;
            SeBank::Play(kSeBack);
            NewChar.preview->stats = NewChar.backup;
        }
        return;
    }
    // Raising wins when both ways are pushed.
    if (Right() || Ok())
        ChangeStat(cursor, true);
    else if (Left() || Cancel())
        ChangeStat(cursor, false);
}

// Moves the grid cursor one step and on over empty cells.
void MoveGridCursor(int32_t dRow, int32_t dColumn)
{
    do {
        // Each step wraps on its own axis, and the loop keeps stepping in the same direction while
        // the cell is empty: moving down from row 5 skips an empty row 6 and lands on row 7.
        NewChar.row = (NewChar.row + dRow + kNameGridReachableRows) % kNameGridReachableRows;
        NewChar.column = (NewChar.column + dColumn + kNameGridColumns) % kNameGridColumns;
    } while (NameGridCell(NewChar.page, NewChar.row, NewChar.column)[0] == '\0');
    SeBank::Play(kSeMove);
}

void RemoveLastCharacter()
{
    // Callers check nameCount > 0 first. The bytes from the new end onward are zeroed so the name
    // stays terminated.
    NewChar.nameCount -= 1;
    NewChar.nameLength -= NewChar.widths[static_cast<size_t>(NewChar.nameCount)];
    NewChar.widths[static_cast<size_t>(NewChar.nameCount)] = 0;
    std::fill(NewChar.name.begin() + NewChar.nameLength, NewChar.name.end(), '\0');
}

void AddCharacter()
{
    const char* cell = NameGridCell(NewChar.page, NewChar.row, NewChar.column);
    const auto width = static_cast<int32_t>(std::strlen(cell));
    if (width == 0)
        return;
    // A full name keeps its length by swapping out its last character. Nine two-byte characters
    // make 18 bytes, and a tenth removes one (16) and adds one (18). Seventeen one-byte characters
    // make 17, and an eighteenth likewise removes one and adds one.
    if (NewChar.nameLength > kNewCharNameLimit)
        RemoveLastCharacter();
    std::memcpy(NewChar.name.data() + NewChar.nameLength, cell, static_cast<size_t>(width));
    NewChar.widths[static_cast<size_t>(NewChar.nameCount)] = width;
    NewChar.nameCount += 1;
    NewChar.nameLength += width;
    SeBank::Play(kSePick);
}

void UpdateName()
{
    // Each direction is checked separately, so two directions pushed in one frame give two moves.
    if (Up())
        MoveGridCursor(-1, 0);
    if (Down())
        MoveGridCursor(1, 0);
    if (Left())
        MoveGridCursor(0, -1);
    if (Right())
        MoveGridCursor(0, 1);
    if (IsButtonPushed(1, 0))
        AddCharacter();
    // Button 2 removes the last character, or on an empty name returns to the menu; that return
    // skips the rest of the frame's input.
    if (IsButtonPushed(2, 0)) {
        SeBank::Play(kSeBack);
        if (NewChar.nameCount > 0) {
            RemoveLastCharacter();
        } else {
            State() = kNewCharMenu;
            return;
        }
    }
    if (IsButtonPushed(3, -1)) {
        // Changing page puts the cursor back at row 0, column 0.
        NewChar.page = (NewChar.page + 1) % kNameGridPages;
        NewChar.row = 0;
        NewChar.column = 0;
    }
    // Button 4, Return or Space finish the name, but only once at least one byte has been typed;
    // the name is then copied onto the preview.
    const bool done = IsButtonPushed(4, -1) || ZoroInput_IsKeyPush(DIK_RETURN) || ZoroInput_IsKeyPush(DIK_SPACE);
    if (done && NewChar.nameLength > 0) {
        CopyNameToPreview();
        State() = kNewCharMenu;
        SeBank::Play(kSeConfirm);
    }
}

void UpdateConfirm()
{
    // Type and look are refreshed on every frame of the prompt, including the frames before the
    // delay ends.
    NewChar.preview->type = Job();
    NewChar.preview->look = PartyLook[0];
    if (SceneTimer < kConfirmDelay)
        return;
    SceneTimer = kConfirmDelay - 1; // holds at the delay once the end-of-frame count is added
    if (Ok()) {
        State() = kNewCharSlot;
        // The slot choice starts on the first free slot, so a first OK never overwrites.
        SlotCursor() = FirstFreeSlot();
    } else if (Cancel()) {
        State() = kNewCharMenu;
    }
}

void UpdateSlot()
{
    // The slot after the last save character is offered for a new one, unless all ten are taken.
    const int32_t last = FirstFreeSlot();
    // The cursor is clamped to the offered range first, and moves wrap: with three saves last is
    // 3, up from 3 gives 2, and down from 3 gives 0.
    int32_t slot = std::clamp(SlotCursor(), 0, last);
    if (Up())
        slot = slot == 0 ? last : slot - 1;
    else if (Down())
        slot = slot == last ? 0 : slot + 1;
    // The move sound plays only when the slot actually changed.
    if (slot != SlotCursor())
        SeBank::Play(kSeMove);
    SlotCursor() = slot;
    if (Ok()) {
        SeBank::Play(kSePick);
        State() = kNewCharOverwrite;
        NewChar.yesNo = 0;
        // Starts the question 30 frames short of kOverwriteDelay; yesNo 0 puts the cursor on yes.
        SceneTimer = 60;
        LoadPrompt("s2.bmp");
    } else if (Cancel()) {
        State() = kNewCharMenu;
    }
}

void SaveNewCharacter()
{
    GameObject& preview = *NewChar.preview;
    CopyNameToPreview();
    preview.type = Job();
    preview.look = PartyLook[0];
    CharStatus& status = *NewChar.previewStatus;
    // The skill list is built for the job, and its first skill selected, before the save is
    // written.
    status.InitSkillList(Job());
    status.selectedSkill = status.skills[0].id;
    const SaveResult saved = SaveCharacter(&preview, SlotCursor(), &status);
    if (!saved.written) {
        // The character is still here: back at the slot choice the player can save it again once
        // he has read why it failed.
        SeBank::Play(kSeBack);
        ShowSaveFailure(saved);
        State() = kNewCharSlot;
        return;
    }
    SeBank::Play(kSeConfirm);
    State() = kNewCharSaved;
    // Update ends the scene once the timer reaches kNewCharEndFrames, about 60 frames after this.
    SceneTimer = 60;
}

void UpdateOverwrite()
{
    if (SceneTimer >= kOverwriteDelay && (Up() || Down())) {
        // yesNo flips between 0 (yes) and 1 (no).
        NewChar.yesNo ^= 1;
        SeBank::Play(kSeMove);
    }
    // OK and cancel are read from the first frame of the question and only the cursor waits for
    // the delay, so an immediate OK saves with yes.
    if (Ok()) {
        if (NewChar.yesNo == 1) {
            State() = kNewCharSlot;
            SeBank::Play(kSeBack);
        } else {
            SaveNewCharacter();
        }
    } else if (Cancel()) {
        State() = kNewCharSlot;
    }
}

void Update()
{
    // Input goes only to the current state's handler, and not at all while SceneReadsInput is
    // false; the end check and the timer run either way.
    if (SceneReadsInput()) {
        switch (State()) {
        case kNewCharMenu:
            UpdateMenu();
            break;
        case kNewCharJob:
            UpdateJob();
            break;
        case kNewCharPoints:
            UpdatePoints();
            break;
        case kNewCharName:
            UpdateName();
            break;
        case kNewCharConfirm:
            UpdateConfirm();
            break;
        case kNewCharSlot:
            UpdateSlot();
            break;
        case kNewCharOverwrite:
            UpdateOverwrite();
            break;
        default:
            break;
        }
    }
    // The saved and cancelled states both end with result 1 once the timer reaches
    // kNewCharEndFrames; ScenePhase then tells RunNewCharScene to release.
    if ((State() == kNewCharSaved || State() == kNewCharCancelled) && SceneTimer >= kNewCharEndFrames) {
        SceneResult = 1;
        ScenePhase = kNewCharDone;
    }
    // Counts every frame; the states reset or set the timer to measure their delays.
    SceneTimer += 1;
}

// Clears SceneInitialized so the next call starts with a fresh Init, frees the preview's status
// record and kills the pool object.
void Release()
{
    SceneInitialized = 0;
    TextWriter::Print(200, 448, kWhite, 32, 0, "Now Loading....");
    Bgm::Stop();
    NewChar.previewStatus.reset();
    KillObject(NewChar.preview);
    NewChar.preview = nullptr;
}

} // namespace

NewCharImages& GetNewCharImages()
{
    // A single image set, created on first use and shared by the loading and drawing code.
    static NewCharImages images;
    return images;
}

void GiveStartingEquipment(CharStatus& status, int32_t job, int32_t previousJob)
{
    if (previousJob >= 0) {
        for (int32_t kind = 0; kind < 3; ++kind) {
            const int32_t id = GetStartingEquipment(previousJob, kind);
            // A negative id means the job has no item of that kind, so nothing is removed or
            // added, though the equipped field below still takes the negative id.
            if (id >= 0)
                status.RemoveItem(kind, static_cast<uint32_t>(id));
        }
    }
    const std::array<int32_t*, 3> equipped = { &status.weapon, &status.armour, &status.accessory };
    for (int32_t kind = 0; kind < 3; ++kind) {
        const int32_t id = GetStartingEquipment(job, kind);
        *equipped[static_cast<size_t>(kind)] = id;
        if (id >= 0)
            status.AddItem(kind, static_cast<uint32_t>(id));
    }
    status.RefreshEquipment();
}

int32_t RunNewCharScene()
{
    // Each frame runs in this order: Init once, Update, copy the typed name onto the preview so
    // the card shows it, draw, keep the music playing, and release after the frame that reached
    // kNewCharDone.
    if (SceneInitialized == 0)
        Init();
    Update();
    if (NewChar.preview != nullptr) {
        // The name shown on the card follows the buffer while it is typed.
        CopyNameToPreview();
        DrawNewChar();
    }
    Bgm::Play(1);
    if (ScenePhase == kNewCharDone)
        Release();
    // Stays kSceneRunning until Update sets it to 1.
    return SceneResult;
}

void ResetNewChar()
{
    // Frees the status record before the whole record is replaced by a default one.
    NewChar.previewStatus.reset();
    NewChar = NewCharacter {};
}
