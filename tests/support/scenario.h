#pragma once
// Scenario harness: runs the real program (the game's boot and main callbacks and the engine's
// main loop) on the headless backends in a fresh temporary folder holding the sample resources,
// with a fixed random seed and a script of per-frame input, window messages and message-box
// answers. After the frame limit it asks the game to exit the way Alt+F4 does.
//
//     scenario::Script script;
//     script.frame_limit = 120;
//     script.hold(30, 31, DIK_RETURN);
//     script.watch("scene", [] { return int64_t(CurrentScene); });
//     scenario::Scenario run(script);
//     const scenario::Result& result = run.run();
//     EXPECT_EQ(result.watch("scene")[59], 11);   // after frame 60
//
// Most whole-game tests need no C++: a replay file in tests/replays (replay_file.h) describes the
// same script as text and runs under the same harness.
//
// Frames count from 1: frame n is the n-th pass of the main loop. Input given for frame n is what
// the engine's refresh at the start of frame n sees; callbacks for frame n run once it is drawn.
#include "tests/support/field_entry.h"
#include "tests/support/image.h"

#include "engine/app/app_game_callbacks.h"
#include "game/scenes/game_entry.h"

#include "platform/input/input.h"
#include "platform/os/os.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace scenario {

inline constexpr uint32_t kDefaultSeed = 1;

// A frame just drawn, as a callback sees it.
struct FrameView {
    uint64_t number = 0;
    // The back buffer holding this frame (read when asked); empty while the engine has no device.
    std::optional<Image> back_buffer() const;
};
using FrameCallback = std::function<void(const FrameView&)>;

struct Script {
    uint32_t seed = kDefaultSeed; // the C run-time generator and the engine's generator
    uint64_t frame_limit = 300; // after this frame is drawn the harness asks the game to exit
    uint32_t start_scene = 0; // the scene of the first frame (0, the opening, as the game starts)
    bool resources = true; // copy the sample set into the game's folder
    AppGameCallbacks game = GameCallbacks(); // what the engine runs; a test may give a stub game
    std::vector<plat::input::ScriptedJoystick> pads; // controllers attached before the start
    std::vector<plat::os::BoxAnswer> box_answers; // Yes/No boxes, in order
    plat::os::BoxAnswer default_box_answer = plat::os::BoxAnswer::Yes; // once those run out

    // Keys (DirectInput scan codes) down during frames first..last; every other key is up.
    Script& hold(uint64_t first, uint64_t last, uint32_t dik);
    Script& tap(uint64_t frame, uint32_t dik) { return hold(frame, frame, dik); }
    // The mouse from that frame on (position and buttons stay until the next entry).
    Script& mouse(uint64_t frame, const plat::input::MouseState& state);
    // Wheel turns and double clicks handed over in that frame.
    Script& mouse_events(uint64_t frame, const plat::input::MouseEvents& events);
    // Controller `pad` (index into pads) from that frame on.
    Script& pad(uint64_t frame, int pad, const plat::input::JoystickRaw& state);
    // A window message taken at the start of that frame (later when others wait before it). The
    // game sees Escape and the system keys this way, not through the key table.
    Script& message(uint64_t frame, uint32_t message, uintptr_t wparam = 0, intptr_t lparam = 0);
    Script& key_message(uint64_t frame, uint32_t vk); // WM_KEYDOWN, then WM_KEYUP a frame later

    // Keeps the back buffer of that frame in the result (the last frame drawn is always kept).
    Script& capture(uint64_t frame);
    Script& on_frame(uint64_t frame, FrameCallback callback);
    Script& every_frame(FrameCallback callback);
    // Samples a value of the game's state after every frame: Result::watch(name)[n - 1] is its
    // value after frame n. The generic way to follow scenes, globals and tables.
    Script& watch(std::string name, std::function<int64_t()> probe);
    // After that frame the party enters the field (scene 9) on its stage, from set-up.
    Script& enter_field(uint64_t frame, FieldParty party);
    // Runs with the game's folder as the current folder just before the program starts (files
    // a scenario begins with: a key table, saves).
    Script& before_start(std::function<void(const std::filesystem::path& folder)> callback);

    // The input script, one step per frame from frame 1, with a last step that lets go of
    // everything.
    std::vector<plat::input::ScriptStep> InputSteps() const;

    std::map<uint64_t, std::set<uint32_t>> keys;
    std::map<uint64_t, plat::input::MouseState> mice;
    std::map<uint64_t, plat::input::MouseEvents> mouse_event_list;
    std::map<uint64_t, std::vector<std::pair<int, plat::input::JoystickRaw>>> pad_states;
    std::multimap<uint64_t, std::array<uint64_t, 3>> messages; // frame -> message, wparam, lparam
    std::set<uint64_t> captures;
    std::multimap<uint64_t, FrameCallback> frame_callbacks;
    std::vector<FrameCallback> every_frame_callbacks;
    std::vector<std::pair<std::string, std::function<int64_t()>>> probes;
    std::vector<std::function<void(const std::filesystem::path&)>> start_callbacks;
    std::vector<std::pair<uint64_t, FieldParty>> field_entries; // as given to enter_field, for replays
};

struct Result {
    int exit_code = -1; // what the program's entry returned
    uint64_t frames = 0; // passes of the main loop, the one after the exit request included
    uint64_t pump_steps = 0; // messages looked for (one per pass, one more for the last)
    double elapsed_ms = 0; // on the virtual clock, from the start to the end of the program
    bool hit_frame_limit = false; // false when the game ended by itself first
    std::vector<plat::os::ShownBox> boxes;
    std::string log; // system_log.html as written (Shift-JIS bytes)
    std::vector<std::string> written; // files new or changed in the game's folder, '/' separated
    std::map<uint64_t, Image> captured;
    std::map<std::string, std::vector<int64_t>> watched;

    const Image* frame(uint64_t number) const; // null when not captured (or no device)
    // The last frame drawn: the one in which the game took the close request (null without a device).
    const Image* last_frame() const;
    const std::vector<int64_t>& watch(const std::string& name) const; // empty for an unknown name
    bool wrote(std::string_view name) const; // by the game's name or the '/' one, in any letter case
    bool log_contains(std::string_view cp932) const { return log.find(cp932) != std::string::npos; }
};

// The first frame (counted from 1) in first..last at which a watch shows the value, 0 when none
// does; without last, up to the run's end.
uint64_t FirstSeen(const std::vector<int64_t>& values, uint64_t first, uint64_t last, int64_t value);
uint64_t FirstSeen(const std::vector<int64_t>& values, uint64_t first, int64_t value);

class Scenario {
public:
    explicit Scenario(Script script = {});
    ~Scenario(); // dumps the frames and the log when the test has failed; removes the folder
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    // The game's folder: made and filled at construction, so a test may add files before run().
    const std::filesystem::path& folder() const;
    // Runs the program once; later calls return the same result.
    const Result& run();
    const Result& result() const;
    // A file in the game's folder by the game's own name ("Save\OptinoData.bin", letter case and
    // separators as the game writes them). Empty when missing.
    std::string read_file(std::string_view name) const;
    std::filesystem::path path_of(std::string_view name) const;

private:
    struct Run;
    std::unique_ptr<Run> run_;
};

} // namespace scenario
