// Replay files: what each line means to the script it becomes, what a damaged file is told, and
// that a script written out and read back plays the same.
#include "tests/support/replay_file.h"
#include "tests/support/replay_run.h"

#include "platform/window/messages.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace in = plat::input;
namespace w = plat::window;
using scenario::ParseReplay;

// Parses a text the test expects to be well formed. A malformed one records a non-fatal failure
// carrying the parser's "line N: ..." message and yields a default Replay, so the rest of the test
// still runs and reports further mismatches.
scenario::Replay Parsed(const std::string& text)
{
    scenario::ReplayParse parse = ParseReplay(text);
    EXPECT_TRUE(parse.replay) << parse.error;
    return parse.replay.value_or(scenario::Replay {});
}

TEST(ReplayFile, LinesBecomeTheScriptTheyDescribe)
{
    // Each command appears with its less common forms: a trailing comment, a key written as a
    // number beside a name, an open range, pad items written as name=value, a message by number,
    // and a keymessage with alt.
    const scenario::Replay replay = Parsed(R"(# a comment line
seed 77
frames 50   # trailing comment
start-scene 11
controllers 2
keys 3-4 DIK_W 0x2C
keys 48- DIK_Z
pad 5-6 1 b3 up x=100 slider1=-5 pov0=9000
mouse 2-3 10 20 left
wheel 4 -120
double 4 right
keymessage 8 VK_ESCAPE
message 9 0x400 7 -1
keymessage 20 VK_RETURN alt
answers no yes player
default-answer no
expect scene 11
)");
    EXPECT_EQ(replay.seed, 77u);
    // The replay has no file lines, so the folder passed as "." is never read.
    const scenario::Script script = scenario::ScriptFromReplay(replay, ".");
    EXPECT_EQ(script.frame_limit, 50u);
    EXPECT_EQ(script.start_scene, 11u);
    // "controllers 2" gives two scripted pads even though only controller 1 is used below.
    EXPECT_EQ(script.pads.size(), 2u);
    // The word player on the answers line becomes ByPlayer; default-answer sets what every box
    // after these three gets.
    EXPECT_EQ(script.box_answers,
        (std::vector { plat::os::BoxAnswer::No, plat::os::BoxAnswer::Yes, plat::os::BoxAnswer::ByPlayer }));
    EXPECT_EQ(script.default_box_answer, plat::os::BoxAnswer::No);

    const std::vector<in::ScriptStep> steps = script.InputSteps();
    // Steps index from 0, so steps[i] is frame i + 1. There are fifty frames because "keys 48-"
    // lasts to the limit of 50, and a 51st step lets the keys go.
    ASSERT_EQ(steps.size(), 51u) << "to the frame limit, and a last step letting go";
    // Frame 3 lies in the range 3-4, so both keys of that line are down; the code written as a
    // number is expected back as DIK_Z.
    EXPECT_EQ(steps[2].keys, (std::vector<uint32_t> { in::dik::DIK_W, in::dik::DIK_Z }));
    EXPECT_EQ(steps[3].keys, steps[2].keys);
    // Frame 5, just after the closed range 3-4 and well before the open line at 48.
    EXPECT_TRUE(steps[4].keys.empty());
    // steps[47] is frame 48, where the open line begins.
    EXPECT_EQ(steps[47].keys, (std::vector<uint32_t> { in::dik::DIK_Z })) << "an open range lasts to the end";
    EXPECT_EQ(steps[49].keys, steps[47].keys);
    // The extra step past the frame limit releases every key.
    EXPECT_TRUE(steps[50].keys.empty());

    // The controller holds its state for the range, then comes to rest.
    ASSERT_EQ(steps[4].joysticks.size(), 1u);
    // steps[4] is frame 5, the first frame of "pad 5-6 1 ...", and the index is the controller
    // number from that line.
    const auto& [index, held] = steps[4].joysticks[0];
    EXPECT_EQ(index, 1);
    EXPECT_EQ(held.buttons[3], in::kKeyDown);
    // "up" sets the second axis to its lowest value, while x=100 on the same line sets the first
    // axis; slider1 and pov0 set the second slider and the first hat.
    EXPECT_EQ(held.axes[1], -32768);
    EXPECT_EQ(held.axes[0], 100);
    EXPECT_EQ(held.sliders[1], -5);
    EXPECT_EQ(held.povs[0], 9000u);
    // Frame 6 carries no controller entry although the range still holds: steps carry controller
    // states only where they change.
    EXPECT_TRUE(steps[5].joysticks.empty());
    ASSERT_EQ(steps[6].joysticks.size(), 1u);
    // Frame 7, after the range's last frame 6, puts controller 1 at rest, with buttons up and the
    // hat centred.
    EXPECT_EQ(steps[6].joysticks[0].second.buttons[3], 0);
    EXPECT_EQ(steps[6].joysticks[0].second.povs[0], in::kPovCentred);

    // The mouse keeps its place when the range lets go of its buttons.
    EXPECT_EQ(steps[0].mouse.x, 0);
    // "mouse 2-3" holds the left button on frames 2 and 3 (steps 1 and 2) and lets go on frame 4,
    // while x and y stay 10 and 20.
    EXPECT_TRUE(steps[1].mouse.left);
    EXPECT_TRUE(steps[2].mouse.left);
    EXPECT_FALSE(steps[3].mouse.left);
    EXPECT_EQ(steps[3].mouse.x, 10);
    EXPECT_EQ(steps[3].mouse.y, 20);
    // The wheel line and the double line at frame 4 both land in that frame's events.
    EXPECT_EQ(steps[3].mouse_events.wheel, -120);
    EXPECT_TRUE(steps[3].mouse_events.right_double);
    EXPECT_FALSE(steps[3].mouse_events.left_double);

    using Message = std::pair<const uint64_t, std::array<uint64_t, 3>>;
    // keymessage adds its release one frame later: ESCAPE goes down at 8 and up at 9, ahead of the
    // entry from "message 9". The lparam -1 reads back as UINT64_MAX because each message is kept
    // as three unsigned 64-bit words. The high lparam bits follow the Windows layout: bit 29 for
    // Alt, and bits 30 and 31 for a key's release.
    EXPECT_EQ(std::vector<Message>(script.messages.begin(), script.messages.end()),
        (std::vector<Message> {
            { 8, { w::WM_KEYDOWN, w::VK_ESCAPE, 1 } },
            { 9, { w::WM_KEYUP, w::VK_ESCAPE, 0xC0000001u } },
            { 9, { w::WM_USER, 7, UINT64_MAX } },
            { 20, { w::WM_SYSKEYDOWN, w::VK_RETURN, 0x20000001u } },
            { 21, { w::WM_SYSKEYUP, w::VK_RETURN, 0xE0000001u } },
        }));
}

TEST(ReplayFile, AtOneFrameTheLaterLineWins)
{
    // Three lines drive controller 0: 2-4 with button 1, an open line from 5 with button 2, and a
    // one-frame line at 3 with button 0, written last. Sorted by frame, the changes run 2: b1, 3:
    // b0, 4: rest (third line), 5: rest (first line), 5: b2. So frame 4 shows nothing and frame 5
    // ends on b2.
    const scenario::Script script = scenario::ScriptFromReplay(Parsed("controllers 1\n"
                                                                      "pad 2-4 0 b1\n"
                                                                      "pad 5- 0 b2\n"
                                                                      "pad 3 0 b0\n"
                                                                      "expect boxes 0\n"),
        ".");
    const std::vector<in::ScriptStep> steps = script.InputSteps();
    // Folds the steps up to a frame, keeping the last state any step set; only controller 0 is
    // scripted here, so the index is not checked. The result lists the down buttons as digits,
    // e.g. "1" for button 1.
    auto buttons = [&](size_t frame) {
        in::JoystickRaw raw;
        // Past the last step the controllers keep their states.
        for (size_t f = 1; f <= std::min(frame, steps.size()); ++f) {
            for (const auto& [index, state] : steps[f - 1].joysticks)
                raw = state;
        }
        std::string down;
        for (size_t b = 0; b < raw.buttons.size(); ++b)
            down += raw.buttons[b] ? std::to_string(b) : "";
        return down;
    };
    EXPECT_EQ(buttons(1), "");
    EXPECT_EQ(buttons(2), "1");
    EXPECT_EQ(buttons(3), "0");
    EXPECT_EQ(buttons(4), "") << "the one-frame line came to rest after frame 3";
    EXPECT_EQ(buttons(5), "2") << "the open line is set after the first line's rest";
    EXPECT_EQ(buttons(9), "2");
}

// A press repeated every few frames, as a player mashing a button: down for the first half of
// each period, up for the rest, the last one cut at the range's end.
TEST(ReplayFile, ARepeatedPressIsDownForTheFirstHalfOfEachPeriod)
{
    // "keys 3-12/4" has a period of 4: down on 3-4, 7-8 and 11-12, up between, released on 13.
    // "pad 2-8/5" has an odd period and is down three frames, up two: down on 2-4, up on 5-6, then
    // down on 7-8 with its third frame cut by the range's end, and at rest from 9.
    const scenario::Script script = scenario::ScriptFromReplay(Parsed("frames 20\n"
                                                                      "controllers 1\n"
                                                                      "keys 3-12/4 DIK_Z\n"
                                                                      "pad 2-8/5 0 b0\n"
                                                                      "expect boxes 0\n"),
        ".");
    const std::vector<in::ScriptStep> steps = script.InputSteps();
    // Thirteen steps although the limit is 20: the steps stop after the release on frame 13 that
    // follows the last press.
    ASSERT_EQ(steps.size(), 13u) << "to the last press, and a last step letting go";
    std::string keys, pad;
    in::JoystickRaw raw;
    for (size_t f = 1; f <= steps.size(); ++f) {
        // One character a frame, 'z' when any key is down; the pad state carries over between
        // steps, because a step only lists changes.
        keys += steps[f - 1].keys.empty() ? '.' : 'z';
        for (const auto& [index, state] : steps[f - 1].joysticks)
            raw = state;
        pad += raw.buttons[0] ? '0' : '.';
    }
    EXPECT_EQ(keys, "..zz..zz..zz.");
    EXPECT_EQ(pad, ".000..00.....");
}

TEST(ReplayFile, FieldEntryAndFilesAreKept)
{
    // "member" with no items keeps every member default, which is how the second member gets the
    // name Tessa; the game's file name keeps its backslash as written.
    const scenario::Replay replay = Parsed("frames 30\n"
                                           "file Save\\Key.cfg start/key.cfg\n"
                                           "field 2 stage=3 quest=1\n"
                                           "member job=2 look=1 level=5 name=Ann\n"
                                           "member\n"
                                           "expect file key.cfg out/key.cfg\n"
                                           "expect golden 30 some-frame\n"
                                           "expect golden last other\n"
                                           "expect scene 9 at 30\n"
                                           "expect end limit\n");
    ASSERT_TRUE(replay.field);
    EXPECT_EQ(replay.field->frame, 2u);
    EXPECT_EQ(replay.field->stage, 3);
    EXPECT_EQ(replay.field->quest_state, 1);
    ASSERT_EQ(replay.field->members.size(), 2u);
    EXPECT_EQ(replay.field->members[0].job, 2);
    EXPECT_EQ(replay.field->members[0].name, "Ann");
    EXPECT_EQ(replay.field->members[1].name, "Tessa");
    ASSERT_EQ(replay.files.size(), 1u);
    EXPECT_EQ(replay.files[0].game_name, "Save\\Key.cfg");
    EXPECT_EQ(replay.files[0].local, "start/key.cfg");

    const scenario::Script script = scenario::ScriptFromReplay(replay, ".");
    ASSERT_EQ(script.field_entries.size(), 1u);
    EXPECT_EQ(script.field_entries[0].second.members.size(), 2u);
    // Only the numbered golden asks for a capture; "expect golden last" is served by the last
    // frame drawn, so 30 appears alone.
    EXPECT_EQ(script.captures, (std::set<uint64_t> { 30 })) << "the last frame is always kept";
    // There is one probe because only "expect scene 9 at 30" names a frame. The file line becomes
    // the single start callback, and "expect file" adds nothing to the script.
    ASSERT_EQ(script.probes.size(), 1u);
    EXPECT_EQ(script.probes[0].first, "scene");
    EXPECT_EQ(script.start_callbacks.size(), 1u);
}

TEST(ReplayFile, ADamagedFileIsToldWhereAndWhy)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        { "frames 10\n", "the replay checks nothing" },
        { "expect end game\njump 3\n", "line 2: unknown command \"jump\"" },
        { "expect end game\nkeys 0 DIK_W\n", "line 2: frame \"0\" is not a number from 1 to 100000" },
        { "expect end game\nkeys 100001 DIK_W\n", "from 1 to 100000" },
        { "expect end game\nkeys 9-3 DIK_W\n", "line 2: the range \"9-3\" ends before it begins" },
        { "expect end game\nkeys 3 DIK_NOPE\n", "key \"DIK_NOPE\" is not a number from 1 to 255" },
        { "expect end game\nkeys 3\n", "keys takes: keys FRAMES KEY..." },
        { "expect end game\nkeys 1- DIK_A DIK_B DIK_C DIK_D DIK_E DIK_F DIK_G DIK_H DIK_I DIK_J DIK_K\n",
            "the keys cover more than 1000000 frames" },
        { "expect end game\npad 3 0 b1\n", "controller 0 is not attached" },
        { "controllers 1\npad 3 0 b16\nexpect end game\n", "line 2: button \"16\" is not a number from 0 to 15" },
        { "controllers 1\npad 3 0 jump\nexpect end game\n", "unknown controller item \"jump\"" },
        { "controllers 1\npad 3 0 x=40000\nexpect end game\n", "axis value \"40000\"" },
        { "controllers 1\npad 3 0 b1\ncontrollers 2\n", "line 3: the controllers line belongs before the pad lines" },
        { "controllers 9\n", "controllers \"9\" is not a number from 0 to 8" },
        { "start-scene 64\n", "scene \"64\" is not a number from 0 to 63" },
        { "mouse 3 1 2 both\nexpect end game\n", "unknown mouse button \"both\"" },
        { "message 3 WM_NOTHING\nexpect end game\n", "unknown window message \"WM_NOTHING\"" },
        { "message 3 WM_KEYDOWN VK_NOTHING\n", "wparam \"VK_NOTHING\"" },
        { "keymessage 100000 VK_ESCAPE\n", "the key's release would come after frame 100000" },
        { "keymessage 3 VK_RETURN ctrl\n", "unknown key message item \"ctrl\" (alt)" },
        { "answers maybe\n", "unknown answer \"maybe\"" },
        { "wheel 3 120000\nwheel 3 1\n", "line 2: the wheel turns of frame 3 add up to more than 120000" },
        { "seed -1\n", "seed \"-1\"" },
        { "frames 99999999999999999999999\n", "frames \"99999999999999999999999\"" },
        { "file ..\\..\\etc\\passwd x\n",
            "the game's file name \"..\\..\\etc\\passwd\" must be a plain relative name" },
        { "file key.cfg /etc/passwd\n", "the file name \"/etc/passwd\" must be a relative name beside the replay" },
        { "expect file key.cfg ../key.cfg\n", "must be a relative name beside the replay" },
        { "expect file C:\\key.cfg key.cfg\n", "must be a plain relative name" },
        { "member job=1\n", "a member line belongs after the field line" },
        { "field 1\nmember job=7\n", "line 2: job \"7\" is not a number from 0 to 6" },
        { "field 1\nmember name=ABCDEFGHIJKLMNOPQRSTU\n", "must be 1 to 20 printable ASCII characters" },
        { "field 1\nfield 2\n", "line 2: the party enters the field once" },
        { "field 1 stage=99\n", "stage \"99\" is not a number from 0 to 63" },
        { "frames 10\nexpect scene 9 at 11\n", "line 2: frame 11 is after the frame limit 10" },
        { "frames 10\nexpect golden 12 x\n", "line 2: frame 12 is after the frame limit 10" },
        { "expect golden last a/b\n", "golden name \"a/b\" must be a plain name" },
        { "expect scene\n", "expect scene takes: N [at FRAME]" },
        { "expect end soon\n", "expect end takes: limit or game" },
        { "expect colour 3\n", "unknown check \"colour\"" },
        { "keys 1 \x01\x7f\n", "key \"??\"" },
        { "expect end game\nkeys 3-/4 DIK_Z\n", "needs a range with an end: N-M/EVERY" },
        { "expect end game\nkeys 3-9/1 DIK_Z\n", "the period \"1\" is not a number from 2 to 1000" },
        { "controllers 1\npad 1-100000/2 0 b0\npad 1-100000/2 0 b1\npad 1-100000/2 0 b2\nexpect end game\n",
            "line 4: the repeated presses come to more than 100000 in all" },
    };
    for (const Case& c : cases) {
        const scenario::ReplayParse parse = ParseReplay(c.text);
        EXPECT_FALSE(parse.replay) << c.text;
        EXPECT_NE(parse.error.find(c.error), std::string::npos) << c.text << "\ngave: " << parse.error;
    }
    // A text one byte over kReplayMaxBytes is refused for its size alone; it is all spaces, so no
    // line could fail.
    EXPECT_NE(
        ParseReplay(std::string(scenario::kReplayMaxBytes + 1, ' ')).error.find("larger than"), std::string::npos);
}

TEST(ReplayFile, LoadingNamesTheFileAndTheLine)
{
    // Written to the system temp folder and removed afterwards; its third line holds an unknown
    // key name.
    const auto path = std::filesystem::temp_directory_path() / "tessaly_replay_file_test.replay";
    std::ofstream(path) << "seed 1\nexpect end game\nkeys 5 DIK_W DIK_UNKNOWN\n";
    std::string error;
    EXPECT_FALSE(scenario::LoadReplay(path, error));
    // LoadReplay puts the path before the parser's "line N:" message.
    EXPECT_EQ(error, path.string() + ": line 3: key \"DIK_UNKNOWN\" is not a number from 1 to 255");
    std::filesystem::remove(path);
    // With the file gone, the size lookup fails and the message says it cannot be read.
    EXPECT_FALSE(scenario::LoadReplay(path, error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

// A script made in code, written as a replay and read back, gives the engine the same input.
TEST(ReplayFile, AScriptWrittenOutPlaysTheSame)
{
    // Built through the script's own calls, including a tap of key 200 given only as a number and
    // two pad changes at frame 8 for different controllers.
    scenario::Script script;
    script.seed = 9;
    script.frame_limit = 40;
    script.start_scene = 3;
    script.pads.resize(2);
    script.hold(3, 6, in::dik::DIK_X).hold(5, 5, in::dik::DIK_RETURN).tap(9, in::dik::DIK_X).tap(10, 200);
    in::JoystickRaw raw;
    raw.buttons[2] = in::kKeyDown;
    raw.axes[0] = 32767;
    raw.axes[2] = -7;
    raw.povs[1] = 18000;
    script.pad(4, 1, raw).pad(8, 1, {}).pad(8, 0, raw);
    script.mouse(2, { 5, 6, true, false, true }).mouse(7, { 5, 9, false, false, false });
    script.mouse_events(3, { 240, true, false, true });
    script.key_message(12, w::VK_F1).message(20, w::WM_USER + 3, 2, -3);
    script.box_answers = { plat::os::BoxAnswer::No, plat::os::BoxAnswer::ByPlayer };
    scenario::FieldParty party;
    party.stage = 2;
    party.members = { scenario::PartyMember { 1, 2, 3, "Bo", std::nullopt } };
    script.enter_field(4, party);

    scenario::Replay replay = scenario::ReplayFromScript(script);
    // Expectations are not part of a script, so one is added: the parser refuses a replay that
    // checks nothing.
    replay.expect_end = scenario::ReplayEnd::Limit;
    const std::string text = scenario::FormatReplay(replay);
    const scenario::Replay back = Parsed(text);
    // Formatting the parsed replay gives the same text again, so format and parse agree on it.
    EXPECT_EQ(scenario::FormatReplay(back), text);

    const scenario::Script replayed = scenario::ScriptFromReplay(back, ".");
    EXPECT_EQ(replayed.seed, 9u);
    EXPECT_EQ(replayed.start_scene, 3u);
    EXPECT_EQ(replayed.pads.size(), 2u);
    EXPECT_EQ(replayed.box_answers, script.box_answers);
    EXPECT_EQ(replayed.messages, script.messages);
    ASSERT_EQ(replayed.field_entries.size(), 1u);
    EXPECT_EQ(replayed.field_entries[0].first, 4u);
    EXPECT_EQ(replayed.field_entries[0].second.stage, 2);
    EXPECT_EQ(replayed.field_entries[0].second.members[0].name, "Bo");
    const std::vector<in::ScriptStep> expected = script.InputSteps();
    const std::vector<in::ScriptStep> actual = replayed.InputSteps();
    ASSERT_EQ(actual.size(), expected.size()) << text;
    for (size_t i = 0; i < expected.size(); ++i) {
        // Keys are compared sorted because ReplayFromScript regroups holds by first frame and key,
        // which can change their order within a frame.
        std::vector<uint32_t> keys = expected[i].keys;
        std::vector<uint32_t> got = actual[i].keys;
        std::sort(keys.begin(), keys.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, keys) << "frame " << i + 1;
        EXPECT_EQ(actual[i].mouse.x, expected[i].mouse.x);
        EXPECT_EQ(actual[i].mouse.y, expected[i].mouse.y);
        EXPECT_EQ(actual[i].mouse.left, expected[i].mouse.left);
        EXPECT_EQ(actual[i].mouse.middle, expected[i].mouse.middle);
        EXPECT_EQ(actual[i].mouse_events.wheel, expected[i].mouse_events.wheel);
        EXPECT_EQ(actual[i].mouse_events.middle_double, expected[i].mouse_events.middle_double);
        ASSERT_EQ(actual[i].joysticks.size(), expected[i].joysticks.size()) << "frame " << i + 1;
        for (size_t j = 0; j < expected[i].joysticks.size(); ++j) {
            EXPECT_EQ(actual[i].joysticks[j].first, expected[i].joysticks[j].first);
            EXPECT_EQ(actual[i].joysticks[j].second.buttons, expected[i].joysticks[j].second.buttons);
            EXPECT_EQ(actual[i].joysticks[j].second.axes, expected[i].joysticks[j].second.axes);
            EXPECT_EQ(actual[i].joysticks[j].second.povs, expected[i].joysticks[j].second.povs);
        }
    }
}

} // namespace
