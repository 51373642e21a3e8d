// Replays on the whole program: a run recorded from a script plays back to the same end, and a
// replay whose expectations the run does not meet fails saying what differs.
#include "tests/support/replay_run.h"

#include "platform/window/messages.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(ReplayRun, ARecordedRunPlaysBackAndMeetsWhatItShowed)
{
    // Starts from an empty folder, so a replay left there by an earlier run cannot be loaded in
    // place of this one's.
    const fs::path folder = fs::temp_directory_path() / "tessaly_replay_record";
    fs::remove_all(folder);
    scenario::Script script;
    script.frame_limit = 20;
    // Escape goes down at frame 6 and up at frame 7 as window messages; the single Yes is there
    // for the one box the recording is expected to hold.
    script.key_message(6, plat::window::VK_ESCAPE);
    script.box_answers = { plat::os::BoxAnswer::Yes };
    {
        // Set only around this run: Scenario::run records on its way out, and the playback below
        // would otherwise be recorded too and overwrite the file under test.
        setenv("TESSALY_RECORD_REPLAY", folder.c_str(), 1);
        scenario::Scenario recorded(script);
        recorded.run();
        unsetenv("TESSALY_RECORD_REPLAY");
    }
    // The recorder names the replay <Suite>.<Test> after the running test.
    const fs::path file = folder / "ReplayRun.ARecordedRunPlaysBackAndMeetsWhatItShowed.replay";
    std::string error;
    const std::optional<scenario::Replay> replay = scenario::LoadReplay(file, error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->expect_end, scenario::ReplayEnd::Game);
    EXPECT_EQ(replay->expect_boxes, 1u);
    ASSERT_EQ(replay->expect_scenes.size(), 1u);
    bool option_file = false;
    for (const scenario::ReplayFile& expected : replay->expect_files) {
        EXPECT_NE(expected.game_name, "system_log.html") << "the log carries the time of the run";
        EXPECT_TRUE(fs::exists(folder / expected.local)) << expected.local;
        option_file = option_file || expected.game_name == "Save/OptinoData.bin";
    }
    EXPECT_TRUE(option_file);

    // The recorded files sit in the same folder as the replay, so that folder serves as `beside`
    // for playback and for the comparisons.
    scenario::Scenario played(scenario::ScriptFromReplay(*replay, folder));
    played.run();
    scenario::ExpectReplay(*replay, played, folder);
    fs::remove_all(folder);
}

TEST(ReplayRun, AFileThatDiffersNamesTheFirstDifferentByte)
{
    const fs::path beside = fs::temp_directory_path() / "tessaly_replay_differs";
    fs::remove_all(beside);
    fs::create_directories(beside);
    // This text is 21 bytes, which the failure message below must report as the expected size.
    std::ofstream(beside / "options.bin", std::ios::binary) << "not the option record";
    // Two expect lines that must fail: a file whose content differs, and a name the game never
    // writes with no expected copy beside it.
    const scenario::ReplayParse parse = scenario::ParseReplay("frames 5\n"
                                                              "expect file Save\\OptinoData.bin options.bin\n"
                                                              "expect file Save\\none.bin none.bin\n");
    ASSERT_TRUE(parse.replay) << parse.error;
    scenario::Scenario run(scenario::ScriptFromReplay(*parse.replay, beside));
    run.run();

    // Updating goldens would rewrite the expected file instead of comparing.
    const char* updating = std::getenv("TESSALY_UPDATE_GOLDEN");
    // Copied before unsetenv, because the pointer getenv returned need not stay valid after it.
    const std::string was = updating ? updating : "";
    unsetenv("TESSALY_UPDATE_GOLDEN");
    ::testing::TestPartResultArray failures;
    {
        // The failures ExpectReplay reports are collected in `failures` instead of failing this
        // test, so their messages can be checked.
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        scenario::ExpectReplay(*parse.replay, run, beside);
    }
    if (updating)
        setenv("TESSALY_UPDATE_GOLDEN", was.c_str(), 1);
    std::vector<std::string> messages;
    for (int i = 0; i < failures.size(); ++i)
        messages.push_back(failures.GetTestPartResult(i).message());
    // One failure for the differing file and two for none.bin: the game did not write it, and its
    // expected file is missing.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_NE(messages[0].find("Save\\OptinoData.bin differs from \"" + (beside / "options.bin").string()
                  + "\": first difference at byte 0 (32 bytes written, 21 expected)"),
        std::string::npos)
        << messages[0];
    EXPECT_NE(messages[1].find("Save\\none.bin was not written by the game"), std::string::npos) << messages[1];
    EXPECT_NE(messages[2].find("none.bin\" is missing"), std::string::npos) << messages[2];
    fs::remove_all(beside);
}

} // namespace
