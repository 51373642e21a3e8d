/*
 * Connects replay files to scenario runs in both directions. For reading, LoadReplay parses a file
 * found through ReplayFolder and ListReplays. ScriptFromReplay then turns it into a Script before
 * the run, and ExpectReplay checks the finished Scenario against the expect lines afterwards. For
 * writing, ReplayFromScript turns a Script back into input lines, and ExpectWhatRanLike adds
 * expectations taken from a run, storing its written files beside the replay; RecordRunIfAsked
 * does both and writes the file through WriteReplay. Both checks read the game's global
 * CurrentScene, so they belong after the run and before the next one starts.
 */
#include "tests/support/replay_run.h"

#include "tests/support/game_folder.h"
#include "tests/support/golden.h"
#include "tests/support/test_output.h"

#include "game/framework/scene_globals.h"

#include "platform/window/messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <tuple>

namespace fs = std::filesystem;
namespace in = plat::input;

namespace scenario {

namespace {

    std::optional<std::string> ReadBytes(const fs::path& path)
    {
        // Opened in binary so bytes compare exactly with what the game wrote; an unopenable file
        // gives nullopt, where an empty file gives "".
        std::ifstream file(path, std::ios::binary);
        if (!file)
            return std::nullopt;
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }

    bool WriteBytes(const fs::path& path, std::string_view bytes)
    {
        // A failure to make the folders is ignored here; it shows up as the stream failing, so the
        // return value still reports it.
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(file);
    }

    // The game's names separate folders with either slash; on Linux they become '/'.
    fs::path GamePath(const fs::path& folder, std::string_view game_name)
    {
        std::string name(game_name);
        std::replace(name.begin(), name.end(), '\\', '/');
        return folder / name;
    }

    // Where the bytes first differ, for a message a person can act on.
    std::string FirstDifference(std::string_view actual, std::string_view expected)
    {
        // With both ends given, mismatch stops at the shorter string: "abc" against "abd" gives
        // byte 2, and "ab" against "abc" also gives byte 2, with the sizes 2 and 3 telling the
        // cases apart.
        const auto [a, e] = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
        const auto at = static_cast<size_t>(a - actual.begin());
        std::string text = "first difference at byte " + std::to_string(at) + " (" + std::to_string(actual.size())
            + " bytes written, " + std::to_string(expected.size()) + " expected)";
        return text;
    }

    bool UpdatingExpectations()
    {
        // Only the exact value "1" switches ExpectReplay to rewriting the expected files with what
        // the game wrote.
        const char* value = std::getenv("TESSALY_UPDATE_GOLDEN");
        return value && std::string_view(value) == "1";
    }

} // namespace

fs::path ReplayFolder()
{
    // An empty value counts as unset.
    if (const char* folder = std::getenv("TESSALY_REPLAY_DIR"); folder && *folder)
        return folder;
    return SourceFolder() / "tests" / "replays";
}

std::vector<fs::path> ListReplays(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code ec;
    // The error_code form makes a missing or unreadable folder give an empty list instead of
    // throwing.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".replay")
            files.push_back(entry.path());
    }
    // Sorted so the replays run in a fixed order whatever order the directory lists them in.
    std::sort(files.begin(), files.end());
    return files;
}

std::optional<Replay> LoadReplay(const fs::path& path, std::string& error)
{
    std::error_code ec;
    // The size is checked before reading, so an oversized file is never loaded; a missing file
    // fails here with the system's reason.
    const uintmax_t size = fs::file_size(path, ec);
    if (ec) {
        error = path.string() + ": cannot be read (" + ec.message() + ")";
        return std::nullopt;
    }
    if (size > kReplayMaxBytes) {
        error = path.string() + ": larger than " + std::to_string(kReplayMaxBytes) + " bytes";
        return std::nullopt;
    }
    const std::optional<std::string> text = ReadBytes(path);
    if (!text) {
        error = path.string() + ": cannot be read";
        return std::nullopt;
    }
    ReplayParse parse = ParseReplay(*text);
    if (!parse.replay)
        error = path.string() + ": " + parse.error;
    return std::move(parse.replay);
}

Script ScriptFromReplay(const Replay& replay, const fs::path& beside)
{
    Script script;
    script.seed = replay.seed;
    script.frame_limit = replay.frame_limit;
    script.start_scene = replay.start_scene;
    // One default scripted controller per counted controller; pad lines address them by index.
    script.pads.assign(static_cast<size_t>(replay.controllers), in::ScriptedJoystick {});
    script.box_answers = replay.box_answers;
    script.default_box_answer = replay.default_box_answer;

    for (const ReplayHold& hold : replay.holds) {
        // An open hold ends at the frame limit. A hold whose first frame lies past the limit, such
        // as "keys 48-" with "frames 40", is dropped.
        const uint64_t last = hold.last == kReplayOpen ? replay.frame_limit : hold.last;
        if (hold.first <= last)
            script.hold(hold.first, last, hold.key);
    }
    // Controllers and the mouse change at the first frame of each line and, for a closed range,
    // again after its last; at one frame the later line wins.
    std::vector<std::tuple<uint64_t, size_t, int, in::JoystickRaw>> pad_changes;
    // The line number i is stored but never compared: stable_sort orders by frame alone, so at one
    // frame the changes keep line order and the later line is applied last. For example, "pad 2-4
    // 0 b1" then "pad 5- 0 b2" give the first line's rest at 5, then b2.
    for (size_t i = 0; i < replay.pads.size(); ++i) {
        const ReplayPad& pad = replay.pads[i];
        pad_changes.emplace_back(pad.first, i, pad.index, pad.state);
        if (pad.last != kReplayOpen)
            pad_changes.emplace_back(pad.last + 1, i, pad.index, in::JoystickRaw {});
    }
    std::stable_sort(pad_changes.begin(), pad_changes.end(),
        [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
    for (const auto& [frame, line, index, state] : pad_changes)
        script.pad(frame, index, state);

    std::vector<std::pair<uint64_t, in::MouseState>> mouse_changes;
    for (const ReplayMouse& mouse : replay.mice) {
        mouse_changes.emplace_back(mouse.first, mouse.state);
        // A closed range releases all three buttons the frame after it ends but keeps x and y, so
        // the pointer stays where it was.
        if (mouse.last != kReplayOpen)
            mouse_changes.emplace_back(
                mouse.last + 1, in::MouseState { mouse.state.x, mouse.state.y, false, false, false });
    }
    std::stable_sort(
        mouse_changes.begin(), mouse_changes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [frame, state] : mouse_changes)
        script.mouse(frame, state);
    // Mouse events and messages are passed on in file order.
    for (const ReplayMouseEvents& entry : replay.mouse_events)
        script.mouse_events(entry.frame, entry.events);
    for (const ReplayMessage& message : replay.messages)
        script.message(
            message.frame, message.id, static_cast<uintptr_t>(message.wparam), static_cast<intptr_t>(message.lparam));

    if (!replay.files.empty()) {
        // The lambda owns copies of the file list and the replay's folder because it runs later,
        // before the game starts, with the game's folder as argument. A missing local file fails
        // the test, but the other files are still copied.
        script.before_start([files = replay.files, beside](const fs::path& folder) {
            for (const ReplayFile& file : files) {
                const std::optional<std::string> bytes = ReadBytes(beside / file.local);
                if (!bytes) {
                    ADD_FAILURE() << "the replay's file " << (beside / file.local) << " is missing";
                    continue;
                }
                if (!WriteBytes(GamePath(folder, file.game_name), *bytes))
                    ADD_FAILURE() << "cannot put " << file.game_name << " into the game's folder";
            }
        });
    }
    if (replay.field) {
        FieldParty party;
        party.stage = replay.field->stage;
        party.quest_state = replay.field->quest_state;
        // Without member lines the party keeps FieldParty's own members; with them the list is
        // replaced.
        if (!replay.field->members.empty()) {
            party.members.clear();
            for (const ReplayMember& member : replay.field->members)
                party.members.push_back(
                    PartyMember { member.job, member.look, member.level, member.name, std::nullopt });
        }
        script.enter_field(replay.field->frame, party);
    }

    // The scene is watched each frame only if some check names a frame; checks after the last
    // frame read CurrentScene directly in ExpectReplay.
    if (std::any_of(
            replay.expect_scenes.begin(), replay.expect_scenes.end(), [](const auto& c) { return c.frame > 0; }))
        script.watch("scene", [] { return int64_t(CurrentScene); });
    // Only numbered goldens ask for a capture; frame 0 uses the last frame the result keeps.
    for (const ReplayGolden& golden : replay.expect_goldens) {
        if (golden.frame > 0)
            script.capture(golden.frame);
    }
    return script;
}

void ExpectReplay(const Replay& replay, const Scenario& run, const fs::path& beside)
{
    const Result& result = run.result();
    for (const ReplaySceneCheck& check : replay.expect_scenes) {
        if (check.frame == 0) {
            // The game's globals stay as the run left them until the next run starts.
            EXPECT_EQ(int64_t(CurrentScene), check.scene) << "scene after the last frame";
            continue;
        }
        // The watch is indexed as one value a frame, so frame N is at index N - 1; a shorter list
        // means the game ended before that frame.
        const std::vector<int64_t>& scenes = result.watch("scene");
        if (scenes.size() < check.frame) {
            ADD_FAILURE() << "the run ended after " << scenes.size() << " frames, before frame " << check.frame;
            continue;
        }
        EXPECT_EQ(scenes[check.frame - 1], check.scene) << "scene after frame " << check.frame;
    }
    for (const ReplayFile& file : replay.expect_files) {
        EXPECT_TRUE(result.wrote(file.game_name)) << file.game_name << " was not written by the game";
        const std::string actual = run.read_file(file.game_name);
        const fs::path expected_path = beside / file.local;
        // In update mode the game's bytes become the expected file and no comparison is made.
        if (UpdatingExpectations()) {
            EXPECT_TRUE(WriteBytes(expected_path, actual)) << "cannot write " << expected_path;
            continue;
        }
        const std::optional<std::string> expected = ReadBytes(expected_path);
        if (!expected) {
            ADD_FAILURE() << "the expected file " << expected_path << " is missing";
            continue;
        }
        // On a mismatch the written bytes are also saved in the test output folder under the local
        // file's name.
        if (actual != *expected) {
            ADD_FAILURE() << file.game_name << " differs from " << expected_path << ": "
                          << FirstDifference(actual, *expected) << "; the written file is in " << TestOutputFolder();
            WriteBytes(TestOutputFolder() / fs::path(file.local).filename(), actual);
        }
    }
    for (const ReplayGolden& golden : replay.expect_goldens) {
        const Image* frame = golden.frame == 0 ? result.last_frame() : result.frame(golden.frame);
        if (!frame) {
            ADD_FAILURE() << "no picture of frame " << golden.frame << " for golden " << golden.name;
            continue;
        }
        EXPECT_TRUE(MatchesGolden(*frame, golden.name));
    }
    if (replay.expect_boxes) {
        EXPECT_EQ(result.boxes.size(), *replay.expect_boxes) << "message boxes shown";
    }
    if (replay.expect_end) {
        // Only whether the frame limit was reached is compared: Limit expects it, and Game expects
        // the game to stop first.
        EXPECT_EQ(result.hit_frame_limit, *replay.expect_end == ReplayEnd::Limit)
            << (result.hit_frame_limit ? "the run reached its frame limit" : "the game ended before the frame limit");
    }
}

Replay ReplayFromScript(const Script& script)
{
    Replay replay;
    replay.seed = script.seed;
    replay.frame_limit = script.frame_limit;
    replay.start_scene = script.start_scene;
    replay.controllers = static_cast<int>(script.pads.size());
    replay.box_answers = script.box_answers;
    replay.default_box_answer = script.default_box_answer;

    // Each key's frames as runs of consecutive frames.
    std::map<uint32_t, std::vector<uint64_t>> frames_of_key;
    for (const auto& [frame, keys] : script.keys) {
        for (const uint32_t key : keys)
            frames_of_key[key].push_back(frame);
    }
    for (const auto& [key, frames] : frames_of_key) {
        // Splits each key's frames into runs of consecutive frames. For example, hold(3, 6) and
        // tap(9) of one key give frames 3, 4, 5, 6, 9 and the holds 3-6 and 9-9.
        for (size_t i = 0; i < frames.size();) {
            size_t j = i;
            while (j + 1 < frames.size() && frames[j + 1] == frames[j] + 1)
                ++j;
            replay.holds.push_back({ frames[i], frames[j], key });
            i = j + 1;
        }
    }
    // Sorted by first frame, then key, so the formatted text has a fixed order.
    std::sort(replay.holds.begin(), replay.holds.end(),
        [](const ReplayHold& a, const ReplayHold& b) { return std::tie(a.first, a.key) < std::tie(b.first, b.key); });
    // Each pad state becomes an open line from its frame, because the script already holds every
    // change; a line at a later frame replaces it.
    for (const auto& [frame, states] : script.pad_states) {
        for (const auto& [index, state] : states)
            replay.pads.push_back({ frame, kReplayOpen, index, state });
    }
    for (const auto& [frame, state] : script.mice)
        replay.mice.push_back({ frame, kReplayOpen, state });
    for (const auto& [frame, events] : script.mouse_event_list)
        replay.mouse_events.push_back({ frame, events });
    for (const auto& [frame, m] : script.messages)
        replay.messages.push_back({ frame, static_cast<uint32_t>(m[0]), m[1], static_cast<int64_t>(m[2]) });
    // Only the first field entry is kept, as a replay has a single field line. No expectations are
    // set, so the caller adds at least one before the text will parse back.
    if (!script.field_entries.empty()) {
        const auto& [frame, party] = script.field_entries.front();
        ReplayField field;
        field.frame = frame;
        field.stage = party.stage;
        field.quest_state = party.quest_state;
        for (const PartyMember& member : party.members)
            field.members.push_back({ member.job, member.look, member.level, member.name });
        replay.field = field;
    }
    return replay;
}

void ExpectWhatRanLike(Replay& replay, const Scenario& run, const fs::path& beside, const std::string& prefix)
{
    const Result& result = run.result();
    // The scene after the last frame comes from the game's global, so this is called after the run
    // and before another starts.
    replay.expect_scenes.push_back({ 0, int64_t(CurrentScene) });
    replay.expect_end = result.hit_frame_limit ? ReplayEnd::Limit : ReplayEnd::Game;
    replay.expect_boxes = result.boxes.size();
    for (const std::string& name : result.written) {
        if (name == "system_log.html")
            continue; // it carries the date and time of the run
        // The file name becomes a path under the prefix, with characters other than letters,
        // digits, '.', '_', '-' and '/' replaced by '_'. For example, prefix "Suite.Test" with
        // "Save\Key.cfg" gives "Suite.Test/Save_Key.cfg".
        std::string local = prefix + "/" + name;
        std::replace_if(
            local.begin(), local.end(),
            [](char c) {
                return !(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-' || c == '/');
            },
            '_');
        // A file is listed only if its copy beside the replay was written.
        if (WriteBytes(beside / local, run.read_file(name)))
            replay.expect_files.push_back({ name, local });
    }
}

void RecordRunIfAsked(const Script& script, const Scenario& run)
{
    const char* folder = std::getenv("TESSALY_RECORD_REPLAY");
    if (!folder || !*folder)
        return;
    // The name is the running test's "suite.test", or "run" outside a test, with every character
    // but letters, digits, '.' and '-' made '_'. It names both the replay file and the folder of
    // its expected files.
    std::string name = "run";
    if (const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info())
        name = std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : name) {
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-'))
            c = '_';
    }
    Replay replay = ReplayFromScript(script);
    ExpectWhatRanLike(replay, run, folder, name);
    std::string error;
    const fs::path path = fs::path(folder) / (name + ".replay");
    if (WriteReplay(replay, path, error))
        std::fprintf(stderr, "scenario: recorded %s\n", path.c_str());
    else
        std::fprintf(stderr, "scenario: %s\n", error.c_str());
}

bool WriteReplay(const Replay& replay, const fs::path& path, std::string& error)
{
    // The leading line is a comment, so the text parses to the same replay as FormatReplay's
    // output alone.
    const std::string text = "# Recorded by the scenario harness.\n" + FormatReplay(replay);
    if (!WriteBytes(path, text)) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

} // namespace scenario
