// Every replay file under tests/replays runs on the whole program and shows what its expect lines
// name. A failing replay leaves its frames, log and written files in scenario-output/.
#include "tests/support/replay_run.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class Replays : public ::testing::TestWithParam<fs::path> { };

TEST_P(Replays, RunAndShowWhatTheyExpect)
{
    std::string error;
    const std::optional<scenario::Replay> replay = scenario::LoadReplay(GetParam(), error);
    ASSERT_TRUE(replay) << error;
    const fs::path beside = GetParam().parent_path();
    scenario::Scenario run(scenario::ScriptFromReplay(*replay, beside));
    run.run();
    scenario::ExpectReplay(*replay, run, beside);
}

std::string TestName(const ::testing::TestParamInfo<fs::path>& info)
{
    std::string name = info.param.stem().string();
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Files, Replays, ::testing::ValuesIn(scenario::ListReplays()), TestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Replays);

} // namespace
