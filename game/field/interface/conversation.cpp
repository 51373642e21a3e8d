/*
 * Runs NPC and menu conversations on the field through shared Conv globals. StartConversation
 * picks a script from the mode and the stage's quest state, loads its pages and resets the page
 * index and choice. UpdateConversation, called every frame, turns pages on OK or held Ctrl and
 * moves the choice cursor. When the index passes the last page it calls EndConversation, which
 * moves the quest state on or, in town, chains the next menu script or opens a shop.
 * DrawMessageWindow draws the current page from the same state, ResetConversation clears it all
 * and LoadMessageResources loads the pictures.
 */
#include "game/field/interface/conversation.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "engine/app/engine_api.h"
#include "game/field/interface/field_sub_state.h"
#include "game/field/interface/message_script.h"
#include "game/field/interface/shop.h"
#include "game/field/records/character_save.h"
#include "game/field/records/object_tables.h"
#include "game/field/records/player_sprite_set.h"
#include "game/field/records/save_failure_box.h"
#include "game/field/records/story_flags.h"
#include "game/field/stage/field_state.h"
#include "game/field/stage/quest_state.h"
#include "game/framework/game_input.h"
#include "game/framework/key_config_table.h"
#include "game/framework/se_bank.h"
#include "game/framework/text_writer.h"
#include "platform/rand/rand.h"

// Non-zero while a conversation runs; UpdateConversation and DrawMessageWindow do nothing
// otherwise.
int32_t ConvActive = 0;
int32_t ConvPageIndex = 0;
// Index of the highlighted answer. It persists across pages and is read by Advance and
// EndTownTalk.
int32_t ConvChoice = 0;
GameObject* ConvNpc = nullptr;
GameObject* ConvPlayer = nullptr;
int32_t ConvScript = 0;
// Mode 1 makes EndConversation leave the quest state untouched.
int32_t ConvMode = 0;
int32_t MessageBlinkCounter = 0;
MessageImages MessagePictures;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kKeyLeftControl = 29;
constexpr uint32_t kSoundCursor = 43;
constexpr uint32_t kSoundSaved = 44;
constexpr uint32_t kSoundRefused = 15;
constexpr int32_t kTown = 0;
constexpr int32_t kAllClearStage = 9;
constexpr int32_t kLeaveScript = 2; // its first choice leaves the stage for the map

// The leave question comes up by itself, in the middle of a fight at a field's left end, so for
// its first half second it takes no press: the attack a player was already pressing, or his next
// one, must not answer a question he hasn't read.
constexpr int32_t kLeaveQuestionDeafFrames = 30;
int32_t PageFrames = 0; // frames the current page has been up

constexpr const char* kMessageFolder = "resource\\Message\\";

// The town's save menu goes on to its "saved" page only when the party was saved; after a
// failure it opens again, so the player can try once more.
bool TownSaveFailed = false;

} // namespace

// A page's speaker / 16 picks the sheet, and the number is how many expression cells that sheet
// holds.
const std::array<PortraitSheet, 11> PortraitSheets = { {
    { "CORVA.bmp", 3 },
    { "ORSKA.bmp", 4 },
    { "SOLVEI.bmp", 4 },
    { "BRENNA.bmp", 2 },
    { "QUILLA.bmp", 5 },
    { "TAVIA.bmp", 4 },
    { "MORREL.bmp", 3 },
    { "VANTE.bmp", 1 },
    { "RANFORD.bmp", 1 },
    { "ODETTA.bmp", 1 },
    { "JORIK.bmp", 1 },
} };

namespace {

// The town's talkable NPC types: their first-talk script, the script once met, and the flag
// that tells them apart.
struct TownTalker {
    int32_t type;
    uint32_t flag;
    int32_t first;
    int32_t later;
};
constexpr std::array<TownTalker, 5> kTownTalkers = { {
    { 27, StoryFlagItemShop, 16, 17 },
    { 28, StoryFlagSaveQuit, 5, 3 },
    { 29, StoryFlagWeaponShop, 10, 11 },
    { 30, StoryFlagAccessoryShop, 14, 15 },
    { 31, StoryFlagArmourShop, 12, 13 },
} };

// A stage outside the quest table reads as state 0.
int32_t StageQuestState(int32_t stage)
{
    if (stage < 0 || stage >= kQuestStageCount)
        return 0;
    return QuestState[static_cast<size_t>(stage)];
}

// Types not in kTownTalkers get script 0.
int32_t TownScript(const GameObject& npc)
{
    for (const TownTalker& talker : kTownTalkers) {
        if (talker.type == npc.type)
            return HasStoryFlag(talker.flag) ? talker.later : talker.first;
    }
    return 0;
}

// The talk during a running quest: one of the stage's chatter scripts.
int32_t RunningQuestScript(int32_t stage, int32_t previous)
{
    // Script numbers from 3 upward are drawn at random per stage; other stages keep the previous
    // script.
    switch (stage) {
    case 1:
        return 3 + ((plat::rand::rand() * 3) >> 15);
    case 2:
        return 3 + (plat::rand::rand() >> 14);
    case 3:
    case 4:
        return 3 + ((plat::rand::rand() * 5) >> 15);
    case 5:
    case 6:
    case 7:
        return 3;
    default:
        return previous;
    }
}

const MessagePage* CurrentPage()
{
    if (ConvPageIndex < 0 || static_cast<size_t>(ConvPageIndex) >= MessagePages.size())
        return nullptr;
    return MessagePages[static_cast<size_t>(ConvPageIndex)].get();
}

// Falls back to pad 0 when there is no talker or its pad is outside the party slots.
int32_t TalkerPad()
{
    if (ConvPlayer == nullptr || ConvPlayer->pad < 0 || ConvPlayer->pad >= kPartySlots)
        return 0;
    return ConvPlayer->pad;
}

void MoveChoice(const MessagePage& page)
{
    const Pad* pad = GetGameInput()->GetPad(static_cast<uint32_t>(TalkerPad()));
    if (pad == nullptr)
        return;
    int32_t choice = ConvChoice;
    if (pad->Check(kPadPushed, kPadDown))
        choice += 1;
    if (pad->Check(kPadPushed, kPadUp))
        choice -= 1;
    // Wraps around: with 3 choices, up from 0 goes to 2 and down from 2 goes to 0. The cursor
    // sound plays only when the choice changed.
    if (choice < 0)
        choice = page.choices - 1;
    else if (choice >= page.choices)
        choice = 0;
    if (choice != ConvChoice) {
        ConvChoice = choice;
        SeBank::Play(kSoundCursor);
    }
}

// A failed save is told at once, never announced with the saved sound.
void SaveParty()
{
    // written = true here means nothing has failed. Only the first failed result is kept and
    // shown. Slots with no player or an invalid save index are skipped, so a party with none of
    // them still counts as saved.
    SaveResult failure { true, -1, {} };
    for (size_t slot = 0; slot < kPartySlots; ++slot) {
        GameObject* player = PartyObjects[slot];
        const int32_t saveIndex = PartySpriteSets[slot].saveIndex;
        if (player == nullptr || saveIndex < 0 || saveIndex >= kCharacterSlots)
            continue;
        SaveResult saved = SaveCharacter(player, saveIndex, nullptr);
        if (!saved.written && failure.written)
            failure = std::move(saved);
    }
    TownSaveFailed = !failure.written;
    if (failure.written) {
        SeBank::Play(kSoundSaved);
        return;
    }
    SeBank::Play(kSoundRefused);
    ShowSaveFailure(failure);
}

bool IsLeaveQuestion(const MessagePage& page) { return ConvScript == kLeaveScript && page.choices >= 2; }

// The index moves first so that the new page's sound plays. The checks below run on every page
// turn with the current ConvChoice.
void Advance()
{
    ConvPageIndex += 1;
    PageFrames = 0;
    MessageBlinkCounter = 0;
    if (const MessagePage* page = CurrentPage(); page != nullptr && page->sound >= 0)
        SeBank::Play(SeBank::kFirstCueEffect + static_cast<uint32_t>(page->sound));
    if (ConvScript == 2 && ConvChoice == 0)
        SetFieldSubState(kFieldToStageSelect);
    else if (ConvScript == 3 && CurrentStage == kTown && ConvChoice == 0)
        SaveParty();
}

// The town menus go on with the next script at once.
void GoOnWith(int32_t script)
{
    // ConvActive is set again because EndConversation has just cleared it; ConvChoice is left as
    // it was.
    ConvScript = script;
    LoadScript(CurrentStage, script);
    ConvActive = 1;
    ConvPageIndex = 0;
    PageFrames = 0;
}

void EndTownTalk()
{
    switch (ConvScript) {
    case 3:
        // Choice 0 reopens the menu after a failed save and shows script 6 after a good one;
        // choices 1 and 2 go to 7 and 8, and anything else reopens 3.
        GoOnWith(ConvChoice == 0 ? (TownSaveFailed ? 3 : 6) : ConvChoice == 1 ? 7 : ConvChoice == 2 ? 8 : 3);
        break;
    case 5:
        GoOnWith(3);
        SetStoryFlag(StoryFlagSaveQuit);
        break;
    case 7:
        ConvScript = 1;
        SetFieldSubState(kFieldToTitle);
        break;
    case 10:
    case 12:
    case 14:
    case 16:
        // No pages: the talk ends again on the next frame, as the shop keeper's second script.
        for (const TownTalker& talker : kTownTalkers) {
            if (talker.first == ConvScript)
                SetStoryFlag(talker.flag);
        }
        // No script is loaded, so the next UpdateConversation finds no page and ends again, this
        // time reaching the shop case with script + 1.
        ConvScript += 1;
        ConvActive = 1;
        ConvPageIndex = 0;
        break;
    case 11:
    case 13:
    case 15:
    case 17:
        ResetShops();
        ShopKind = ConvScript == 11 ? kShopWeapons
            : ConvScript == 13      ? kShopArmour
            : ConvScript == 15      ? kShopAccessories
                                    : kShopItems;
        SetFieldSubState(kFieldShop);
        break;
    default:
        break;
    }
}

// Rebuilds the image in place as a default-constructed one.
void Renew(CellImage& image)
{
    std::destroy_at(&image);
    std::construct_at(&image);
}

} // namespace

void LoadMessageResources()
{
    char name[260];
    std::snprintf(name, sizeof name, "%sm_window.bmp", kMessageFolder);
    MessagePictures.window.Load(name, 1, 1, 0, 0, false);
    std::snprintf(name, sizeof name, "%sm_window_cursors.bmp", kMessageFolder);
    MessagePictures.cursor.Load(name, 1, 1, 0, 0, false);
    // Backgrounds are numbered by index in the file name: BG00, BG01, ...
    for (size_t i = 0; i < MessagePictures.backgrounds.size(); ++i) {
        std::snprintf(name, sizeof name, "%sBG%02d.png", kMessageFolder, static_cast<int>(i));
        MessagePictures.backgrounds[i].Load(name, 1, 1, 0, 0, false);
    }
    for (size_t i = 0; i < PortraitSheets.size(); ++i) {
        std::snprintf(name, sizeof name, "%s%s", kMessageFolder, PortraitSheets[i].file);
        MessagePictures.portraits[i].Load(name, PortraitSheets[i].expressions, 1, 0, 0, false);
    }
    // Closes any conversation and clears the cached quest state and mode.
    ConvActive = 0;
    CurrentQuestState = 0;
    ConvMode = 0;
}

void StartConversation(GameObject* npc, GameObject* player, int32_t mode, int32_t number)
{
    ConvNpc = npc;
    ConvPlayer = player;
    ConvActive = 1;
    ConvPageIndex = 0;
    ConvChoice = 0;
    // The NPC turns toward the player: facing 1 when it stands to the player's right.
    if (npc != nullptr && player != nullptr)
        npc->facing = npc->x > player->x ? 1 : 0;
    if (player != nullptr) {
        player->vx = 0;
        player->vdepth = 0;
    }
    const int32_t stage = CurrentStage;
    CurrentQuestState = StageQuestState(stage);
    ConvMode = mode;

    switch (mode) {
    case 0:
        switch (CurrentQuestState) {
        case kQuestExplained:
            ConvScript = stage == kTown && npc != nullptr ? TownScript(*npc) : 0;
            break;
        case kQuestRunning:
            ConvScript = RunningQuestScript(stage, ConvScript);
            break;
        case kQuestAchieved:
            ConvScript = 1;
            break;
        case kQuestCleared:
            // A cleared quest runs the leave script with mode 1, so ending it doesn't touch the
            // quest state again.
            ConvMode = 1;
            ConvScript = 2;
            break;
        default:
            break;
        }
        break;
    case 1:
        ConvScript = 2;
        break;
    case 2:
        ConvScript = 20;
        break;
    case 3:
        ConvScript = 0;
        break;
    case 4:
        ConvScript = number;
        break;
    default:
        break;
    }
    // Mode 3 reads script 0 of the all-clear stage (9) instead of the current stage.
    if (mode == 3)
        LoadScript(kAllClearStage, 0);
    else
        LoadScript(stage, ConvScript);
    PageFrames = 0;
    // The leave question opens on its last answer, the one that stays: whoever bumped into the
    // field's end was most likely fighting, not asking to go.
    if (const MessagePage* first = CurrentPage(); first != nullptr && IsLeaveQuestion(*first))
        ConvChoice = first->choices - 1;
}

// Returns true while the conversation runs this frame, and false when none is active or it has
// just ended.
bool UpdateConversation()
{
    if (ConvActive == 0)
        return false;
    const MessagePage* page = CurrentPage();
    if (page == nullptr) {
        EndConversation();
        return false;
    }
    PageFrames += 1;
    if (IsLeaveQuestion(*page) && PageFrames <= kLeaveQuestionDeafFrames)
        return true;
    // Ctrl skips only pages without choices, and it turns one page every frame it is held.
    const bool skip = page->choices == 0 && ZoroInput_IsKeyHold(kKeyLeftControl);
    if (IsButtonPushed(kButtonOk, -1) || skip) {
        Advance();
        return true;
    }
    if (page->choices >= 2)
        MoveChoice(*page);
    return true;
}

void EndConversation()
{
    ClearPages();
    ConvActive = 0;
    // Mode 1 (leave question, cleared stage) ends with no quest change.
    if (ConvMode == 1)
        return;
    switch (CurrentQuestState) {
    case kQuestExplained:
        // Finishing the explanation in a field starts the quest; in town an NPC's talk leads to
        // its next menu instead.
        if (CurrentStage != kTown)
            SetQuestState(CurrentStage, kQuestRunning);
        else if (ConvNpc != nullptr)
            EndTownTalk();
        break;
    case kQuestAchieved:
        SetQuestState(CurrentStage, kQuestCleared);
        SetFieldSubState(kFieldGameClear);
        break;
    default:
        break;
    }
}

void DrawMessageWindow()
{
    // The counter runs even without a page; Advance zeroes it on each new page.
    MessageBlinkCounter += 1;
    const MessagePage* page = ConvActive != 0 ? CurrentPage() : nullptr;
    if (page == nullptr)
        return;
    if (page->background >= 0 && page->background < static_cast<int32_t>(MessagePictures.backgrounds.size()))
        MessagePictures.backgrounds[static_cast<size_t>(page->background)].Draw(0, 0, nullptr, false, 0);
    // Example: speaker 35 is sheet 2, cell 3.
    if (page->speaker >= 0 && page->speaker / 16 < static_cast<int32_t>(MessagePictures.portraits.size())) {
        MessagePictures.portraits[static_cast<size_t>(page->speaker / 16)].DrawCell(
            0, 0, static_cast<uint32_t>(page->speaker % 16), false, 0);
    }
    MessagePictures.window.Draw(18, 280, nullptr, false, 0);
    // Lines are drawn 28 pixels apart until the first empty one.
    for (size_t i = 0; i < page->text.size() && page->text[i][0] != '\0'; ++i)
        TextWriter::Print(40, 334 + 28 * static_cast<int32_t>(i), kWhite, 20, 0, "%s", page->text[i].data());
    // Choice 0 sits at y 362, level with the second text line, so answers are expected from the
    // second line on.
    if (page->choices >= 2)
        MessagePictures.cursor.Draw(30, 362 + 28 * ConvChoice, nullptr, false, 0);
    TextWriter::Print(40, 446, kWhite, 10, 0, "スキップ：[Ctrl]");
    // The arrow appears after the first second, then shows for 30 frames of every 60: frames
    // 61..89 on and 90..119 off.
    if (MessageBlinkCounter >= 61 && MessageBlinkCounter % 60 < 30)
        TextWriter::Print(590, 416, kWhite, 10, 0, "▼");
}

// Clears every conversation global, including the save-failure flag, and rebuilds all message
// pictures in their default state.
void ResetConversation()
{
    ClearPages();
    ConvActive = 0;
    ConvPageIndex = 0;
    ConvChoice = 0;
    ConvNpc = nullptr;
    ConvPlayer = nullptr;
    ConvScript = 0;
    ConvMode = 0;
    MessageBlinkCounter = 0;
    PageFrames = 0;
    TownSaveFailed = false;
    Renew(MessagePictures.window);
    Renew(MessagePictures.cursor);
    for (CellImage& image : MessagePictures.backgrounds)
        Renew(image);
    for (CellImage& image : MessagePictures.portraits)
        Renew(image);
}
