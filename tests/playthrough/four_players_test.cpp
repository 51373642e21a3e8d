// Four players of four jobs on one machine: a sordman and a thief on the two keyboard blocks, an
// archer and an acolyte on two controllers. Each joins the file select from his own pad and takes
// his own save character; the party goes from the board into stage 1, the sordman takes the
// request, the other three start a skill each from their blocks and controllers, and then all
// four hunt the quest's hundred tokens in the stage's first two fields, fighting and picking up
// side by side and going from field to field together. The report clears the quest: the result screen
// rewards all four, and the party is back on the board.
#include "tests/playthrough/playthrough_driver.h"
#include "tests/support/mix_recording.h"
#include "tests/support/scenario.h"

#include "game/field/interface/result_screen.h"
#include "game/field/records/char_status.h"
#include "game/field/records/character_save.h"
#include "game/field/records/game_object.h"
#include "game/field/records/item_database.h"
#include "game/field/records/item_record.h"
#include "game/field/records/object_tables.h"
#include "game/field/records/party_state.h"
#include "game/field/stage/field_state.h"
#include "game/framework/game_callbacks.h"
#include "game/framework/scene_globals.h"
#include "game/frontend/stage_select.h"
#include "game/frontend/title_scene.h"

#include "platform/input/dik_codes.h"
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace plat::input::dik;
using playthrough::Driver;
using playthrough::Me;

constexpr int32_t kQuestGiver = 28;
constexpr uint32_t kPotion = 82;
constexpr std::array<int32_t, 4> kJobs = { 0, 2, 3, 1 }; // sordman, thief, archer, acolyte
constexpr std::array<const char*, 4> kNames = { "Aki", "Ben", "Cai", "Dee" };
// The four take some nine thousand frames over stage 1's hundred tokens; this is where the hunt
// gives up and says where it stopped.
constexpr int kCollectFrames = 20000;

void WriteParty()
{
    for (size_t slot = 0; slot < kJobs.size(); ++slot)
        playthrough::SaveStartingCharacter(
            int32_t(slot), kJobs[slot], kNames[slot], StatBlock(120, 40, 12, 6, 6, 4, 6, 4, 0));
}

TEST(FourPlayers, FourJobsOnTwoKeyboardBlocksAndTwoControllersClearStageOnesQuest)
{
    Driver driver;
    std::array<int32_t, 4> jobsInField {}, padsInField {};
    std::array<int64_t, 4> potionsBefore {}, potionsAfter {};
    const std::vector<playthrough::PadKeys> pads
        = { { DIK_Z, DIK_RIGHT }, { DIK_W, DIK_J }, { Driver::ControllerButton(2, 0), Driver::ControllerRight(2) },
              { Driver::ControllerButton(3, 0), Driver::ControllerRight(3) } };
    driver.Then("title", playthrough::SkipToTitleMenu())
        .Then("load game", playthrough::ChooseTitleEntry(kTitleLoadGame))
        .Then("file select", playthrough::WaitScene(kSceneLogin))
        .Then("four joined", playthrough::JoinAll(pads))
        .Then("board", playthrough::WaitScene(kSceneStageSelect))
        .Then("stage 1 chosen", playthrough::BoardTo(1))
        .Then("explanation", playthrough::PageBoardTalk())
        .Then("stage 1", playthrough::WaitFieldPlay())
        .Then("party in the field",
            [&](Driver&) {
                for (size_t slot = 0; slot < 4; ++slot) {
                    const GameObject* p = PartyObjects[slot];
                    jobsInField[slot] = p != nullptr ? p->type : -1;
                    padsInField[slot] = p != nullptr ? p->pad : -1;
                }
                return true;
            })
        .Then("intro", playthrough::PageTalk())
        .Then("request", playthrough::TalkTo(kQuestGiver))
        .Then("request read", playthrough::PageTalk())
        // Each of the other three starts a skill with his shortcut: the thief his guard (strong),
        // the archer and the acolyte their first (weak; the acolyte's heals him).
        .Then("thief's skill", playthrough::SkillByShortcut(1, DIK_Q, DIK_E, 15))
        .Then("archer's skill",
            playthrough::SkillByShortcut(2, Driver::ControllerButton(2, 4), Driver::ControllerButton(2, 0), 14))
        .Then("acolyte's skill",
            playthrough::SkillByShortcut(3, Driver::ControllerButton(3, 4), Driver::ControllerButton(3, 0), 14))
        .Then("the others fight beside",
            playthrough::FightAlongside({ playthrough::KeyboardMember(1, 1), playthrough::ControllerMember(2, 2),
                playthrough::ControllerMember(3, 3) }))
        .Then("fight", playthrough::Fight(1, true))
        .Then("quest tokens collected", playthrough::CollectForQuest(kCollectFrames))
        .Then("report", playthrough::TalkTo(kQuestGiver))
        .Then("before the result",
            [&](Driver&) {
                for (size_t slot = 0; slot < 4; ++slot)
                    potionsBefore[slot] = PartyStatus[slot].CountItem(ItemKindConsumable, kPotion);
                return true;
            })
        .Then("result screen", playthrough::FinishResultScreen())
        .Then("after the result",
            [&](Driver&) {
                for (size_t slot = 0; slot < 4; ++slot)
                    potionsAfter[slot] = PartyStatus[slot].CountItem(ItemKindConsumable, kPotion);
                return true;
            })
        .Then("board again", playthrough::WaitScene(kSceneStageSelect))
        .Then("end", [](Driver&) {
            QuitGame();
            return true;
        });
    scenario::Script script;
    script.start_scene = kSceneTitle;
    script.frame_limit = kCollectFrames + 6000;
    script.pads.resize(4);
    script.before_start([](const std::filesystem::path&) { WriteParty(); });
    driver.Attach(script);
    script.watch("scene", [] { return int64_t(CurrentScene); });
    script.watch("quest 1", [] { return int64_t(QuestState[1]); });
    script.watch("players", [] { return int64_t(PlayerCount); });
    // How far the limiter held the whole mix down in each frame, in hundredths of a decibel: the
    // music dips by as much under the blows.
    scenario::MixRecording* listening = nullptr;
    script.watch("limited", [&listening] {
        return listening != nullptr ? int64_t(std::lround(-2000 * std::log10(listening->take_limiter_gain()))) : 0;
    });
    scenario::Scenario game(script);
    // Four fighting side by side land their blows together over the music: the mix the game made
    // of it is never cut flat at full scale. TESSALY_MIX_WAV names a file to write it to.
    const char* wav = std::getenv("TESSALY_MIX_WAV");
    scenario::MixRecording mix(wav != nullptr ? std::filesystem::path(wav) : std::filesystem::path());
    listening = &mix;
    const scenario::Result& result = game.run();
    listening = nullptr;
    const scenario::MixFigures sound = mix.figures();
    const std::vector<int64_t>& limited = result.watch("limited");
    const auto frames_down = [&](int64_t centibels) {
        return static_cast<size_t>(
            std::count_if(limited.begin(), limited.end(), [&](int64_t v) { return v > centibels; }));
    };
    std::printf("mix: %.1f s, peak %.2f dBFS, %.1f dB RMS, %llu samples at full scale, limiter down %.1f dB at most\n",
        static_cast<double>(sound.frames) / 44100, 20 * std::log10(std::max(sound.peak, 1e-9f)),
        20 * std::log10(std::max(sound.rms(), 1e-9)), static_cast<unsigned long long>(sound.at_full_scale),
        std::max(0.0f, -20 * std::log10(sound.lowest_limiter_gain)));
    std::printf("effects levelled among themselves by %.1f dB at most\n",
        std::max(0.0f, -20 * std::log10(sound.lowest_effects_gain)));
    std::printf("music held down in %zu of %zu frames: %zu by more than 1 dB, %zu by more than 3 dB\n", frames_down(0),
        limited.size(), frames_down(100), frames_down(300));
    ASSERT_TRUE(driver.Done()) << driver.Progress();
    EXPECT_FALSE(result.hit_frame_limit);

    EXPECT_EQ(playthrough::Sequence(result.watch("scene")),
        (std::vector<int64_t> { kSceneTitle, kSceneLogin, kSceneStageSelect, kSceneField, kSceneStageSelect }));
    EXPECT_EQ(*std::max_element(result.watch("players").begin(), result.watch("players").end()), 4);
    // Every player in the field with his own job and pad.
    for (size_t slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(jobsInField[slot], kJobs[slot]) << "slot " << slot;
        EXPECT_EQ(padsInField[slot], int32_t(slot)) << "slot " << slot;
    }
    EXPECT_EQ(playthrough::Sequence(result.watch("quest 1")),
        (std::vector<int64_t> {
            kQuestLocked, kQuestOpen, kQuestExplained, kQuestRunning, kQuestAchieved, kQuestCleared }));
    // Stage 1's reward, three potions, for every member.
    for (size_t slot = 0; slot < 4; ++slot)
        EXPECT_EQ(potionsAfter[slot] - potionsBefore[slot], RewardCount) << "slot " << slot;
    EXPECT_EQ(RewardCount, 3);
    EXPECT_GT(sound.frames, 44100u * 60) << "the game's sound did not go through the mixer";
    EXPECT_GT(sound.peak, 0.1f) << "the fight made no sound";
    EXPECT_EQ(sound.at_full_scale, 0u);
    // The pile-ups are levelled among the effects themselves: the limiter, which turns the music
    // down with them, only catches the rare peak where both meet, by a few decibels at most.
    EXPECT_GE(-20 * std::log10(sound.lowest_limiter_gain), 0.0);
    EXPECT_LE(-20 * std::log10(sound.lowest_limiter_gain), 3.0) << "the music dips under the blows";
}

} // namespace
