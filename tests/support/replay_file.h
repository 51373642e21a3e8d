#pragma once
// Replay files: a scenario run written down as a small line-based text file, so that a whole-game
// test is a file in tests/replays/ rather than C++. This part only reads and writes the text; the
// harness turns a replay into a script, runs it and checks what the file asks for
// (replay_run.h). The format is described in the README's Tests section; in short, one command a
// line, '#' starts a comment, frames count from 1 and a frame range is N, N-M or N- (to the end):
//
//     seed 1
//     frames 400                      # the frame limit
//     start-scene 11                  # the scene of the first frame (the opening, 0, otherwise)
//     controllers 4                   # scripted controllers attached before the start
//     keys 21-24 DIK_W                # keys down during those frames
//     keys 30-89/6 DIK_Z              # pressed every 6 frames: down 3, up 3, from 30 to 89
//     pad 29-32 2 b0 up               # controller 2: button 0 and stick up, at rest after 32
//     mouse 5- 100 50 left            # position and buttons, kept until the next mouse line
//     wheel 7 -120                    # wheel turn (or: double 7 left)
//     message 198 WM_KEYDOWN VK_ESCAPE 1
//     keymessage 40 VK_F1             # WM_KEYDOWN, and WM_KEYUP a frame later
//     keymessage 50 VK_RETURN alt     # WM_SYSKEYDOWN with Alt, WM_SYSKEYUP a frame later
//     answers yes no player           # Yes/No boxes in order; default-answer for the rest;
//                                     # player: shown in the window, answered by keys and pads
//     file key.cfg start-key.cfg      # a file beside the replay put in the game's folder
//     field 1 stage=1 quest=0         # after frame 1 the party enters the field
//     member job=0 look=0 level=1 name=Tessa
//     expect scene 11                 # after the last frame (or: expect scene 9 at 30)
//     expect file key.cfg key.cfg     # written by the game, byte for byte as the file beside
//     expect golden last scene-11-key-config   # or a frame number; tests/golden/<name>.png
//     expect boxes 1                  # message boxes shown
//     expect end game                 # the game ended itself (or: limit)
#include "platform/input/input.h"
#include "platform/os/os.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scenario {

// Enough for half an hour of play at 60 frames a second; keeps a damaged file from asking for
// gigabytes of input steps.
inline constexpr uint64_t kReplayMaxFrame = 100000;
// Frames covered by all key holds together, for the same reason.
inline constexpr uint64_t kReplayMaxHeldFrames = 1000000;
// Presses made by repeated ranges (N-M/EVERY), all lines together: each one is an entry of its own.
inline constexpr uint64_t kReplayMaxRepeatedPresses = 100000;
inline constexpr size_t kReplayMaxBytes = 1 << 20;
inline constexpr int kReplayMaxControllers = 8;
// The last frame of a range written "N-": it lasts to the end of the run.
inline constexpr uint64_t kReplayOpen = UINT64_MAX;

struct ReplayHold {
    uint64_t first = 1, last = 1;
    uint32_t key = 0; // scan code
};
// A controller state from `first`; a closed range puts the controller at rest after `last`.
struct ReplayPad {
    uint64_t first = 1, last = kReplayOpen;
    int index = 0;
    plat::input::JoystickRaw state;
};
// The mouse from `first`; a closed range lets go of the buttons after `last` (the mouse stays).
struct ReplayMouse {
    uint64_t first = 1, last = kReplayOpen;
    plat::input::MouseState state;
};
struct ReplayMouseEvents {
    uint64_t frame = 1;
    plat::input::MouseEvents events;
};
struct ReplayMessage {
    uint64_t frame = 1;
    uint32_t id = 0;
    uint64_t wparam = 0;
    int64_t lparam = 0;
};
struct ReplayMember {
    int32_t job = 0, look = 0, level = 0;
    std::string name = "Tessa"; // printable ASCII, at most 20 bytes
};
struct ReplayField {
    uint64_t frame = 1; // the party enters after this frame
    int32_t stage = 1;
    int32_t quest_state = -1; // -1 keeps the table's
    std::vector<ReplayMember> members; // empty: one default member
};
// A file by the game's own name ("Save\OptinoData.bin") and a file beside the replay.
struct ReplayFile {
    std::string game_name;
    std::string local;
};
struct ReplaySceneCheck {
    uint64_t frame = 0; // 0: after the last frame
    int64_t scene = 0;
};
struct ReplayGolden {
    uint64_t frame = 0; // 0: the last frame drawn
    std::string name; // tests/golden/<name>.png
};
enum class ReplayEnd { Limit, Game };

struct Replay {
    uint32_t seed = 1;
    uint64_t frame_limit = 300;
    uint32_t start_scene = 0;
    int controllers = 0;
    std::vector<ReplayHold> holds;
    std::vector<ReplayPad> pads;
    std::vector<ReplayMouse> mice;
    std::vector<ReplayMouseEvents> mouse_events;
    std::vector<ReplayMessage> messages;
    std::vector<plat::os::BoxAnswer> box_answers;
    plat::os::BoxAnswer default_box_answer = plat::os::BoxAnswer::Yes;
    std::vector<ReplayFile> files; // copied into the game's folder before the start
    std::optional<ReplayField> field;

    // What the run must show.
    std::vector<ReplaySceneCheck> expect_scenes;
    std::vector<ReplayFile> expect_files;
    std::vector<ReplayGolden> expect_goldens;
    std::optional<uint64_t> expect_boxes;
    std::optional<ReplayEnd> expect_end;
};

struct ReplayParse {
    std::optional<Replay> replay; // empty when the text is malformed
    std::string error; // "line 7: ..." then
};

ReplayParse ParseReplay(std::string_view text);
// The text that parses back to the same replay (comments are not kept).
std::string FormatReplay(const Replay& replay);

// Names of scan codes, window messages and virtual keys as the files write them ("DIK_W",
// "WM_KEYDOWN", "VK_ESCAPE"); nullopt/empty when unknown.
std::optional<uint32_t> ReplayKeyCode(std::string_view name);
std::string ReplayKeyName(uint32_t code);

} // namespace scenario
