/*
 * Runs the file-select scene one frame per call. The first call loads the scene's images and music
 * and clears the party globals. Each later frame updates every player's state machine, draws the
 * four panels, and releases the scene once ScenePhase reaches kLoginDone. A player goes from not
 * joined, to choosing a save slot, to confirmed. Only player 0 goes on to leaving, and only after
 * every joined player has confirmed. PlayerCount, ConfirmedCount, PartySaveIndex and PlayerState
 * are shared by update and draw. Each confirm or cancel changes ConfirmedCount in the same step as
 * the state, so the counts stay in step.
 */
#include "game/frontend/login_scene.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "game/field/records/object_tables.h"
#include "game/field/records/party_state.h"
#include "game/field/records/player_sprite_set.h"
#include "game/field/records/story_flags.h"
#include "game/field/stage/field_state.h"
#include "game/framework/bgm.h"
#include "game/framework/game_input.h"
#include "game/framework/key_config_table.h"
#include "game/framework/pad.h"
#include "game/framework/scene_globals.h"
#include "game/framework/se_bank.h"
#include "game/framework/text_writer.h"
#include "game/frontend/character_panel.h"
#include "game/frontend/scene_input_gate.h"

namespace {

// Stages whose state the party takes from its characters: the town, the eight quest stages and
// one more the stat blocks carry.
constexpr int kMergedQuestStages = 10;
constexpr int32_t kStageTown = 0;

constexpr uint32_t kSeMove = 14;
constexpr uint32_t kSeBack = 15;
constexpr uint32_t kSePick = 43;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

constexpr size_t kSpriteBackground = 0;
constexpr size_t kSpriteCover = 1;
constexpr size_t kSpriteFrame = 2;
constexpr size_t kSpriteConfirmed = 3;
constexpr size_t kSpriteEndChoice = 4;
constexpr size_t kSpriteFace = 5;
constexpr size_t kSpriteFigure = 6;
constexpr size_t kSpriteDigits = 7;

struct Origin {
    int32_t x, y;
};
// Top-left corners of the four character panels, indexed by player: two columns at x 27 and 320,
// two rows at y 36 and 246.
constexpr std::array<Origin, kPartySlots> kPanels = { { { 27, 36 }, { 320, 36 }, { 27, 246 }, { 320, 246 } } };

// A player with no pad in the game input reads as never having pushed anything.
bool PadPushed(uint32_t p, uint32_t bits)
{
    const Pad* pad = GetGameInput()->GetPad(p);
    return pad != nullptr && pad->Check(kPadPushed, bits);
}

void Init()
{
    SceneSprites[kSpriteBackground].Load("resource\\BMP\\login\\login01.bmp", 1, 1, 0, 0, false);
    SceneSprites[kSpriteCover].Load("resource\\BMP\\login\\login02.bmp", 2, 2, 0, 0, false);
    SceneSprites[kSpriteFrame].Load("resource\\BMP\\login\\login03.bmp", 1, 2, 0, 0, false);
    SceneSprites[kSpriteConfirmed].Load("resource\\BMP\\login\\login04.bmp", 1, 1, 0, 0, false);
    SceneSprites[kSpriteEndChoice].Load("resource\\BMP\\login\\login05.bmp", 2, 1, 0, 0, false);
    SceneSprites[kSpriteFace].Load("resource\\BMP\\login\\face.bmp", 4, 7, 0, 0, false);
    SceneSprites[kSpriteFigure].Load("resource\\BMP\\login\\login06.bmp", 4, 7, 0, 0, false);
    SceneSprites[kSpriteDigits].Load("resource\\BMP\\ring\\ring_status02.bmp", 14, 1, 0, 0, false);
    Bgm::Load("resource\\BGM\\login.wav");
    ScenePhase = 0;
    SceneCursor = 0;
    SceneTimer = 0;
    SceneResult = kSceneRunning;
    PlayerCount = 0;
    ConfirmedCount = 0;
    // -1 marks a player with no job and no chosen slot.
    PartyJob = { -1, -1, -1, -1 };
    PartySaveIndex = { -1, -1, -1, -1 };
    PartyJoined = {};
    PartyLook = {};
    PlayerState = {};
    LoadSaveCharacters();
    PartyObjects = {};
    // Only the first kMergedQuestStages entries are cleared, the ones FixLoginParty later
    // rebuilds.
    std::fill_n(QuestState.begin(), kMergedQuestStages, 0);
    // A new party has only the flags its own members bring.
    PartyStoryFlags = 0;
    SceneInitialized = 1;
}

bool ValidSaveIndex(int32_t index) { return SaveSlotUsable(index); }

// The next slot a player may choose from `from` on, one way round (step +1 or -1), passing over
// damaged files; `from` itself when there is no other.
int32_t NextUsableSlot(int32_t from, int32_t step)
{
    for (int32_t i = 1; i <= SaveCharCount; ++i) {
        // The double modulo keeps the slot in range when the step is negative: with SaveCharCount
        // 4, from 0 and step -1 gives (-1 % 4 + 4) % 4 = 3. Starting from -1 with step +1 makes
        // slot 0 the first one tried.
        const int32_t slot = ((from + step * i) % SaveCharCount + SaveCharCount) % SaveCharCount;
        if (SaveSlotUsable(slot))
            return slot;
    }
    // With no other usable slot the player stays where he is, which is -1 if the search began from
    // -1.
    return from;
}

// A confirmed player already holds this character, or one of the same name.
bool ChoiceTaken(uint32_t p)
{
    const int32_t mine = PartySaveIndex[p];
    for (uint32_t q = 0; q < kPartySlots; ++q) {
        if (q == p || PlayerState[q] != kPlayerConfirmed)
            continue;
        const int32_t theirs = PartySaveIndex[q];
        if (theirs == mine)
            return true;
        // Two different slots still clash when their characters' name buffers are equal byte for
        // byte over kNameBytes.
        if (ValidSaveIndex(mine) && ValidSaveIndex(theirs)
            && std::memcmp(SaveCharacters[static_cast<size_t>(mine)].name.data(),
                   SaveCharacters[static_cast<size_t>(theirs)].name.data(), kNameBytes)
                == 0)
            return true;
    }
    return false;
}

void LeaveParty(uint32_t p)
{
    PartyJob[p] = -1;
    PartySaveIndex[p] = -1;
    PlayerState[p] = kPlayerNotJoined;
    PartyJoined[p] = 0;
    SeBank::Play(kSeBack);
}

void UpdateChoosing(uint32_t p)
{
    const auto pad = static_cast<int32_t>(p);
    const int32_t left = PadPushed(p, kPadLeft) ? 1 : 0;
    const int32_t right = PadPushed(p, kPadRight) ? 1 : 0;
    if ((left || right) && SaveCharCount > 0) {
        SeBank::Play(kSeMove);
        // Pushing both directions in one frame plays the move sound, but they cancel out.
        // Otherwise right − left is the step, +1 or -1.
        if (right != left)
            PartySaveIndex[p] = NextUsableSlot(PartySaveIndex[p], right - left);
    }
    if (IsButtonPushed(kButtonOk, pad) && !ChoiceTaken(p)) {
        PlayerState[p] = kPlayerConfirmed;
        SeBank::Play(kSePick);
        ConfirmedCount += 1;
        // A cancel in the same frame must not undo a confirmation that was just counted.
        return;
    }
    if (IsButtonPushed(kButtonCancel, pad))
        LeaveParty(p);
}

void UpdateConfirmed(uint32_t p)
{
    const auto pad = static_cast<int32_t>(p);
    // The go-on/back choice belongs to player 0. It opens only when every joined player has
    // confirmed, that is, when ConfirmedCount equals PlayerCount.
    if (p == 0 && ConfirmedCount == PlayerCount) {
        if (PadPushed(0, kPadLeft) || PadPushed(0, kPadRight)) {
            SeBank::Play(kSeMove);
            // The cursor toggles between kLoginGoOn (0) and kLoginBack (1), and it later becomes
            // the scene result.
            SceneCursor = SceneCursor == 0 ? 1 : 0;
        }
        if (IsButtonPushed(kButtonOk, 0)) {
            // The timer restarts here so the leaving state counts its kLoginLeaveFrames from this
            // push.
            SceneTimer = 0;
            PlayerState[0] = kPlayerLeaving;
            SeBank::Play(kSePick);
            return;
        }
    }
    if (IsButtonPushed(kButtonCancel, pad)) {
        PlayerState[p] = kPlayerChoosing;
        SeBank::Play(kSeBack);
        // Resetting SceneTimer also restarts the blink phases that Draw derives from it.
        ConfirmedCount -= 1;
        SceneTimer = 0;
    }
}

void UpdatePlayer(uint32_t p)
{
    switch (PlayerState[p]) {
    case kPlayerNotJoined:
        // Each join counts at once, so two pushes in one frame cannot join more players than
        // there are characters.
        if (IsButtonPushed(kButtonOk, static_cast<int32_t>(p)) && PlayerCount < UsableSaveCount()) {
            PartyJoined[p] = 1;
            PlayerState[p] = kPlayerChoosing;
            PartySaveIndex[p] = NextUsableSlot(-1, 1);
            PlayerCount += 1;
            SeBank::Play(kSePick);
        }
        break;
    case kPlayerChoosing:
        UpdateChoosing(p);
        break;
    case kPlayerConfirmed:
        UpdateConfirmed(p);
        break;
    case kPlayerLeaving:
        // SceneTimer is 0 at the push and then grows by one a frame. The first check that sees 61
        // comes on the 61st frame after the push, and the result is set then.
        if (SceneTimer > kLoginLeaveFrames) {
            SceneResult = SceneCursor;
            ScenePhase = kLoginDone;
            SceneTimer = 0;
        }
        break;
    default:
        break;
    }
}

int32_t CountJoined() { return static_cast<int32_t>(std::count(PartyJoined.begin(), PartyJoined.end(), 1)); }

void Update()
{
    if (SceneReadsInput()) {
        // While player 0 waits to leave, the others can no longer change the party he leaves with.
        const uint32_t players = PlayerState[0] == kPlayerLeaving ? 1 : kPartySlots;
        for (uint32_t p = 0; p < players; ++p)
            UpdatePlayer(p);
        // The count is taken from PartyJoined after all players have been updated. So a cancel
        // that just made the last player leave already leaves PlayerCount at 0, and the same push
        // then asks below to go back to the title.
        PlayerCount = CountJoined();
        if (PlayerCount == 0 && IsButtonPushed(kButtonCancel, 0)) {
            PlayerState[0] = kPlayerLeaving;
            SceneCursor = kLoginBack;
            SceneTimer = 0;
            SeBank::Play(kSePick);
        }
    } else if (PlayerState[0] == kPlayerLeaving) {
        UpdatePlayer(0);
    }
    // SceneTimer drives both the leave delay and every blink in Draw.
    SceneTimer += 1;
}

void DrawJoined(uint32_t p, int32_t x, int32_t y)
{
    const int32_t index = PartySaveIndex[p];
    if (!ValidSaveIndex(index))
        return;
    const GameObject& character = SaveCharacters[static_cast<size_t>(index)];
    const CharacterPanelImages images { &SceneSprites[kSpriteFace], &SceneSprites[kSpriteFigure],
        &SceneSprites[kSpriteDigits] };
    DrawCharacterFigure(images, x, y, character);
    if (PlayerState[p] == kPlayerConfirmed || PlayerState[p] == kPlayerLeaving)
        SceneSprites[kSpriteConfirmed].DrawCell(x, y + 100, 0, false, 0);
    DrawCharacterNumbers(SceneSprites[kSpriteDigits], x, y, character, nullptr, true);
    TextWriter::Print(x + 11, y + 161, kWhite, 15, 0, "LOAD FILE SELECT:←→");
    TextWriter::Print(
        x + 11, y + 181, kWhite, 15, 0, "OK:[%s]BUTTON   CANCEL:[%s]BUTTON", GetKeyName(p, 0), GetKeyName(p, 1));
}

void DrawNotJoined(uint32_t p, int32_t x, int32_t y)
{
    // The join prompt shows for the first 60 of every 120 frames.
    if (SceneTimer % 120 < 60) {
        // Players 2 and 3 play on controllers only: their OK is a button number.
        if (p < 2)
            TextWriter::Print(x + 101, y + 111, kWhite, 15, 0, "PUSH [%s]BUTTON", GetKeyName(p, 0));
        else
            TextWriter::Print(
                x + 101, y + 111, kWhite, 15, 0, "PUSH PAD[%d]BUTTON", static_cast<int>(KeyConfig.entry[p][0]));
    }
    // The cover cell `p` is drawn at x = (p % 2) × 320 and y = (p / 2) × 240, so player 3 gets
    // (320, 240).
    SceneSprites[kSpriteCover].DrawCell(
        static_cast<int32_t>(p % 2) * 320, static_cast<int32_t>(p / 2) * 240, p, false, 0);
}

void Draw()
{
    SceneSprites[kSpriteBackground].DrawCell(0, 0, 0, false, 0);
    for (uint32_t p = 0; p < kPartySlots; ++p) {
        const auto [x, y] = kPanels[p];
        SceneSprites[kSpriteFrame].DrawCell(x, y, static_cast<uint32_t>(PartyJoined[p] != 0), false, 0);
        if (PartyJoined[p] != 0)
            DrawJoined(p, x, y);
        else
            DrawNotJoined(p, x, y);
    }
    const int32_t lead = PlayerState[0];
    if (ConfirmedCount == PlayerCount && (lead == kPlayerConfirmed || lead == kPlayerLeaving)) {
        // The end choice blinks 10 frames on and 10 off while player 0 is confirmed, then 2 on and
        // 2 off once he is leaving.
        const bool shown = lead == kPlayerConfirmed ? SceneTimer % 20 < 10 : SceneTimer % 4 < 2;
        if (shown)
            SceneSprites[kSpriteEndChoice].DrawCell(
                (SceneCursor + 10) * 50, 18, static_cast<uint32_t>(SceneCursor), false, 0);
    }
}

void Release()
{
    SceneInitialized = 0;
    TextWriter::Print(200, 448, kWhite, 32, 0, "Now Loading....");
    // The party is fixed from the PartySaveIndex and PartyJoined that the frames left behind,
    // before the stage is set.
    FixLoginParty();
    CurrentStage = kStageTown;
    Bgm::Stop();
}

} // namespace

void FixLoginParty()
{
    PlayerCount = CountJoined();
    for (int s = 0; s < kMergedQuestStages; ++s) {
        int32_t state = 0;
        // Each stage takes the highest quest byte among the chosen characters. Ann's 5, 5, 1, 5
        // and Bob's 3, 1, 4, 2 give 5, 5, 4, 5, and a stage no member has reached stays 0.
        for (int32_t index : PartySaveIndex)
            if (ValidSaveIndex(index))
                state = std::max<int32_t>(state, SaveCharacters[static_cast<size_t>(index)].stats.quest[s]);
        QuestState[static_cast<size_t>(s)] = state;
    }
    // Slots without a valid save keep the PartyLook they had; Init clears them.
    for (size_t p = 0; p < kPartySlots; ++p)
        if (ValidSaveIndex(PartySaveIndex[p]))
            PartyLook[p] = SaveCharacters[static_cast<size_t>(PartySaveIndex[p])].look;
}

int32_t RunLoginScene()
{
    // Release set SceneInitialized to 0, so the first call after it loads the scene again.
    if (SceneInitialized == 0)
        Init();
    Update();
    Draw();
    Bgm::Play(1);
    if (ScenePhase == kLoginDone)
        Release();
    return SceneResult;
}
