#pragma once
// Replays on the harness: a replay file (replay_file.h) becomes a script, runs, and its expect
// lines become checks; a script can be written back as a replay, so a run made in C++ can be
// kept as data.
#include "tests/support/replay_file.h"
#include "tests/support/scenario.h"

#include <filesystem>
#include <string>
#include <vector>

namespace scenario {

// tests/replays under the source tree, or TESSALY_REPLAY_DIR when set.
std::filesystem::path ReplayFolder();
// The *.replay files of a folder, sorted by name.
std::vector<std::filesystem::path> ListReplays(const std::filesystem::path& folder = ReplayFolder());

// Reads and parses a replay file; on failure `error` says which file and line and why.
std::optional<Replay> LoadReplay(const std::filesystem::path& path, std::string& error);

// The script that plays the replay, with its files taken from `beside` (the replay's folder). The
// script watches what the checks need ("scene" after every frame) and captures golden frames.
Script ScriptFromReplay(const Replay& replay, const std::filesystem::path& beside);

// Every expect line of the replay, as GoogleTest failures, on a finished run. With
// TESSALY_UPDATE_GOLDEN=1 the expected files beside the replay are rewritten, as the goldens are.
void ExpectReplay(const Replay& replay, const Scenario& run, const std::filesystem::path& beside);

// The replay of a script: its seed, frame limit, controllers (their count: replays attach
// default ones), keys, pads, mouse, messages, box answers and field entry. Callbacks, watches and
// member stats given in code are not kept; expect lines are left to the caller.
Replay ReplayFromScript(const Script& script);

// The expect lines that hold for a finished run: the scene it ended in, how it ended, the boxes
// shown, and every file it wrote but its log, copied under `beside`/`prefix`/ for comparison.
void ExpectWhatRanLike(
    Replay& replay, const Scenario& run, const std::filesystem::path& beside, const std::string& prefix);

// With TESSALY_RECORD_REPLAY set to a folder, every scenario run is kept there as a replay,
// <Suite>.<Test>.replay, with ExpectWhatRanLike's checks and files: a run scripted in C++ becomes
// a replay to copy into tests/replays (a test with several runs keeps its last). Scenario::run
// calls this.
void RecordRunIfAsked(const Script& script, const Scenario& run);

// Writes the replay's text; false with `error` set when the file cannot be written.
bool WriteReplay(const Replay& replay, const std::filesystem::path& path, std::string& error);

} // namespace scenario
