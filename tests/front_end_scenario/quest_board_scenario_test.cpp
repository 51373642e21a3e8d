// The quest board as a party meets it, headless on the sample resources: two saved characters
// are loaded from the title and go through the file select, the board's prologue is paged, OK on
// the town zooms into the field, and leaving the field brings the board back. The second run goes
// on to the end of the game: the last stage finished, the all-clear talk, every member saved, the
// staff roll and the title.
#include "tests/support/key_player.h"
#include "tests/support/scenario.h"

#include "game/field/interface/conversation.h"
#include "game/field/records/char_status.h"
#include "game/field/records/character_file.h"
#include "game/field/records/character_save.h"
#include "game/field/records/game_object.h"
#include "game/field/records/object_tables.h"
#include "game/field/records/party_state.h"
#include "game/field/stage/field_state.h"
#include "game/framework/scene_globals.h"
#include "game/frontend/ending_scene.h"
#include "game/frontend/stage_select.h"

#include "platform/input/dik_codes.h"
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace plat::input::dik;

// A save character of the job with the town's quest at state 1: the prologue is still to come.
void WriteSave(int32_t slot, const char* name, int32_t job)
{
    GameObject character;
    character.stats = NewCharacterStats;
    character.stats.quest[0] = kQuestOpen;
    character.stats.quest[1] = kQuestOpen;
    character.type = job;
    character.active = 1;
    std::snprintf(character.name.data(), character.name.size(), "%s", name);
    CharStatus status;
    status.InitSkillList(job);
    SaveCharacter(&character, slot, &status);
}

// Pushes keys from the frame callbacks once the scripted input has run out (with the script's
// queue empty, keys set here stay as they are): three frames down, three up.
class Pusher {
public:
    bool Busy() const { return frames_ > 0; }
    void Push(uint32_t key)
    {
        key_ = key;
        frames_ = 6;
    }
    void Tick()
    {
        if (frames_ == 0)
            return;
        plat::input::set_key(key_, frames_ > 3);
        --frames_;
    }

private:
    uint32_t key_ = 0;
    int frames_ = 0;
};

constexpr int32_t kTownsman = 27;

// What the frame callbacks do in each scene after the scripted title and file select.
struct Driver {
    bool toEnding = false; // finish the last stage instead of walking out of the town
    Pusher pusher;
    int fieldFrames = 0;
    int fieldVisits = 0;
    bool townChosen = false;
    bool fieldLeft = false;
    int endingFinalFrames = 0;
    uint32_t lastScene = kSceneTitle;

    void Frame()
    {
        pusher.Tick();
        if (CurrentScene != lastScene && CurrentScene == kSceneField)
            ++fieldVisits;
        lastScene = CurrentScene;
        if (CurrentScene == kSceneEnding)
            plat::input::set_key(DIK_LCONTROL, ScenePhase == kEndingRoll);
        if (pusher.Busy())
            return;
        switch (CurrentScene) {
        case kSceneStageSelect:
            if (ScenePhase == kStageSelectPrologue || ScenePhase == kStageSelectAllClear)
                pusher.Push(DIK_Z); // pages the talk
            else if (ScenePhase == kStageSelectMap && fieldVisits == 0 && !townChosen) {
                pusher.Push(DIK_Z); // OK on the town
                townChosen = true;
            }
            break;
        case kSceneField:
            ++fieldFrames;
            if (fieldFrames == 60 && !fieldLeft) {
                fieldLeft = true;
                if (toEnding) {
                    // As if the party had just won stage 7: the result screen finishes it.
                    for (GameObject* player : PartyObjects) {
                        if (player != nullptr)
                            player->stats.level = 42;
                    }
                    CurrentStage = 7;
                    FieldSubState = kFieldResult;
                    FieldSubStateTimer = 0;
                } else {
                    // Someone waits in the town (its people are not placed yet), and the party
                    // walks into the town's left end: the leave question.
                    for (GameObject*& slot : EnemyObjects) {
                        if (slot == nullptr) {
                            slot = CreateObject(kTownsman, 0, 0, 600, 0, 380, 0, 0, 0, 0, -1);
                            break;
                        }
                    }
                    plat::input::set_key(DIK_LEFT, true);
                }
            } else if (fieldLeft && (toEnding || (ConvActive != 0 && FieldSubState == kFieldPlay))) {
                plat::input::set_key(DIK_LEFT, false);
                // Pages a result screen; the leave question opens on staying: up onto yes, then OK.
                pusher.Push(!toEnding && ConvChoice != 0 ? DIK_UP : DIK_Z);
            }
            break;
        case kSceneEnding:
            if (ScenePhase == kEndingFinal && ++endingFinalFrames == 20)
                pusher.Push(DIK_Z);
            break;
        default:
            break;
        }
    }
};

// The scripted part: from the title, with Ann and Bob saved in the first two slots, the title
// loads the game and both players join, confirm and go on. Returns the frame it ends on.
uint64_t ScriptTitleAndLogin(scenario::Script& script)
{
    script.start_scene = kSceneTitle;
    script.before_start([](const std::filesystem::path&) {
        WriteSave(0, "Ann", 0);
        WriteSave(1, "Bob", 3);
    });
    scenario::Player player(script, 150);
    player.Press(DIK_Z); // the title's menu
    player.Press(DIK_RETURN).Wait(70); // load game
    for (uint32_t key : { DIK_Z, DIK_W, DIK_Z, DIK_J, DIK_W, DIK_Z })
        player.Press(key); // both join; player 1 takes the second character; both confirm; go on
    return player.frame();
}

void Watch(scenario::Script& script)
{
    script.watch("scene", [] { return int64_t(CurrentScene); });
    script.watch("phase", [] { return int64_t(ScenePhase); });
    script.watch("stage", [] { return int64_t(CurrentStage); });
    script.watch("panel", [] { return int64_t(StageSelect.panelOffset); });
    script.watch("town 0", [] {
        return PartySaveIndex[0] >= 0 ? int64_t(SaveCharacters[static_cast<size_t>(PartySaveIndex[0])].stats.quest[0])
                                      : -1;
    });
    script.watch("all clear", [] { return int64_t(AllClearFlag); });
    script.watch("quest 8", [] { return int64_t(QuestState[8]); });
    script.watch("talk", [] { return int64_t(ConvActive); });
    script.watch("field state", [] { return int64_t(FieldSubState); });
}

GameObject ReadSave(const scenario::Scenario& game, const char* name)
{
    const std::string bytes = game.read_file(name);
    GameObject saved;
    CharStatus status;
    EXPECT_TRUE(
        DecodeCharacterFile(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), saved, status).ok)
        << name;
    return saved;
}

TEST(QuestBoardScenario, PrologueThenTheTownAndBackToTheBoard)
{
    scenario::Script script;
    const uint64_t scripted = ScriptTitleAndLogin(script);
    script.frame_limit = scripted + 400;
    Driver driver;
    script.every_frame([&driver, scripted](const scenario::FrameView& view) {
        if (view.number > scripted)
            driver.Frame();
    });
    Watch(script);
    scenario::Scenario game(script);
    const scenario::Result& result = game.run();
    const auto& scenes = result.watch("scene");
    const auto& phases = result.watch("phase");

    const uint64_t board = scenario::FirstSeen(scenes, 1, kSceneStageSelect);
    ASSERT_GT(board, 0u);
    EXPECT_EQ(PartyObjects.size(), 4u);
    // The prologue opened the town in the save characters; OK on it zoomed into its field.
    const uint64_t field = scenario::FirstSeen(scenes, board, kSceneField);
    ASSERT_GT(field, board);
    EXPECT_EQ(result.watch("town 0")[field - 2], kQuestExplained);
    EXPECT_EQ(result.watch("stage")[field - 1], 0);
    // The prologue ran over several frames, paged with OK.
    int prologue = 0;
    for (uint64_t f = board; f < field; ++f)
        prologue += scenes[f - 1] == kSceneStageSelect && phases[f - 1] == kStageSelectPrologue;
    EXPECT_GT(prologue, 6);
    bool zoomed = false;
    for (uint64_t f = board; f < field; ++f)
        zoomed = zoomed || (scenes[f - 1] == kSceneStageSelect && phases[f - 1] == kStageSelectZoom);
    EXPECT_TRUE(zoomed);
    // Out of the field through the leave question and back on the board, straight on the map, the
    // panel slid in.
    const uint64_t back = scenario::FirstSeen(scenes, field, kSceneStageSelect);
    ASSERT_GT(back, field);
    const uint64_t talk = scenario::FirstSeen(result.watch("talk"), field, 1);
    EXPECT_GT(talk, field);
    EXPECT_LT(talk, back);
    EXPECT_GT(scenario::FirstSeen(result.watch("field state"), talk, kFieldToStageSelect), talk);
    ASSERT_GT(scenes.size(), back + 20);
    EXPECT_EQ(scenes[back + 19], kSceneStageSelect);
    EXPECT_EQ(phases[back + 19], kStageSelectMap);
    EXPECT_EQ(result.watch("panel")[back + 19], 0);
    // The watch sees a scene change after the frame that made it; the board runs from the next.
    EXPECT_EQ(result.watch("panel")[back], kPanelHidden + 31);
}

TEST(QuestBoardScenario, TheLastStageFinishedLeadsThroughTheAllClearAndTheRollToTheTitle)
{
    scenario::Script script;
    const uint64_t scripted = ScriptTitleAndLogin(script);
    script.frame_limit = scripted + 900;
    Driver driver;
    driver.toEnding = true;
    // The saves as they stand on the first frame of the ending.
    int saveLevels[2] = { -1, -1 };
    script.every_frame([&](const scenario::FrameView& view) {
        if (view.number > scripted)
            driver.Frame();
        if (CurrentScene == kSceneEnding && saveLevels[0] == -1) {
            for (int32_t slot = 0; slot < 2; ++slot) {
                GameObject saved;
                saveLevels[slot] = LoadCharacter(&saved, slot) == 0 ? saved.stats.level : -2;
            }
        }
    });
    Watch(script);
    scenario::Scenario game(script);
    const scenario::Result& result = game.run();
    const auto& scenes = result.watch("scene");
    const auto& phases = result.watch("phase");

    const uint64_t field = scenario::FirstSeen(scenes, 1, kSceneField);
    ASSERT_GT(field, 0u);
    const uint64_t back = scenario::FirstSeen(scenes, field, kSceneStageSelect);
    ASSERT_GT(back, field);
    // Finishing stage 7 raised the flag and opened stage 8; the board took the flag down.
    EXPECT_EQ(result.watch("all clear")[back - 1], 1);
    EXPECT_EQ(result.watch("quest 8")[back - 1], kQuestOpen);
    EXPECT_EQ(result.watch("all clear")[back], 0);
    EXPECT_EQ(phases[back], kStageSelectAllClear);

    const uint64_t ending = scenario::FirstSeen(scenes, back, kSceneEnding);
    ASSERT_GT(ending, back);
    // The all-clear talk was paged with OK before the ending.
    int allClear = 0;
    for (uint64_t f = back; f < ending; ++f)
        allClear += phases[f - 1] == kStageSelectAllClear;
    EXPECT_GT(allClear, 6);
    // Both members were written from their live objects before the ending began.
    EXPECT_EQ(saveLevels[0], 42);
    EXPECT_EQ(saveLevels[1], 42);
    const GameObject ann = ReadSave(game, "SAVE\\Char00.sav");
    const GameObject bob = ReadSave(game, "SAVE\\Char01.sav");
    EXPECT_STREQ(ann.name.data(), "Ann");
    EXPECT_STREQ(bob.name.data(), "Bob");
    EXPECT_EQ(ann.stats.quest[7], kQuestCleared);
    EXPECT_EQ(bob.stats.quest[8], kQuestOpen);

    // Left Ctrl held through the roll: about 340 frames; then the final picture, a button, the
    // title.
    const uint64_t final = scenario::FirstSeen(phases, ending, kEndingFinal);
    ASSERT_GT(final, ending);
    EXPECT_EQ(scenes[final - 1], kSceneEnding);
    EXPECT_NEAR(double(final - ending), 341.0, 2.0);
    const uint64_t title = scenario::FirstSeen(scenes, final, kSceneTitle);
    ASSERT_GT(title, final);
    EXPECT_GT(title, final + 20);
    EXPECT_LT(title, final + 30);
}

} // namespace
