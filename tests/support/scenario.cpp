/*
 * Runs the real program headless under a Script and gathers what it did into a Result. The Script
 * builder methods only fill per-frame maps; InputSteps later turns those maps into one input step
 * per frame. Scenario::run resets the platform and game state, queues the input, messages and box
 * answers, and seeds the generators. It then makes the game's folder current and hands Run's
 * FrameBegins and ProgramStops to the engine as its frame observer before calling AppRun. Run is
 * the state those callbacks share with run(): the frame count, the exit request and the Result
 * they fill frame by frame.
 */
#include "tests/support/scenario.h"

#include "tests/support/back_buffer.h"
#include "tests/support/game_folder.h"
#include "tests/support/game_reset.h"
#include "tests/support/png_file.h"
#include "tests/support/replay_run.h"
#include "tests/support/test_output.h"

#include "engine/app/app.h"
#include "engine/core/rand_seed.h"
#include "game/framework/scene_globals.h"

#include "platform/os/clock.h"
#include "platform/rand/rand.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;
namespace w = plat::window;

namespace {

// A missing or unreadable file yields an empty string rather than an error, which read_file and
// the log capture rely on.
std::string ReadWholeFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Byte-wise comparison ignoring ASCII letter case; the unsigned char parameters keep bytes above
// 127 (Shift-JIS names) valid for tolower.
bool SameLetters(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

} // namespace

namespace scenario {

// Reads the device on every call, so a callback that does not ask pays nothing.
std::optional<Image> FrameView::back_buffer() const { return ReadBackBuffer(); }

// ---- Script --------------------------------------------------------------------------------

Script& Script::hold(uint64_t first, uint64_t last, uint32_t dik)
{
    // Inclusive range: hold(30, 31, k) marks frames 30 and 31, and first > last marks none; a key
    // held twice in one frame is kept once by the set.
    for (uint64_t frame = first; frame <= last; ++frame)
        keys[frame].insert(dik);
    return *this;
}

Script& Script::mouse(uint64_t frame, const plat::input::MouseState& state)
{
    mice[frame] = state;
    return *this;
}

Script& Script::mouse_events(uint64_t frame, const plat::input::MouseEvents& events)
{
    mouse_event_list[frame] = events;
    return *this;
}

Script& Script::pad(uint64_t frame, int index, const plat::input::JoystickRaw& state)
{
    // Appends rather than replaces, so several controllers can change in the same frame.
    pad_states[frame].emplace_back(index, state);
    return *this;
}

Script& Script::message(uint64_t frame, uint32_t id, uintptr_t wparam, intptr_t lparam)
{
    // lparam is stored as its unsigned bit pattern and cast back to intptr_t when run() queues it.
    messages.emplace(frame, std::array<uint64_t, 3> { id, wparam, static_cast<uint64_t>(lparam) });
    return *this;
}

Script& Script::key_message(uint64_t frame, uint32_t vk)
{
    // The key goes down at `frame` and up at `frame + 1`, both as window messages rather than
    // through the key table.
    message(frame, w::WM_KEYDOWN, vk, 1);
    return message(frame + 1, w::WM_KEYUP, vk, static_cast<intptr_t>(0xC0000001u));
}

Script& Script::capture(uint64_t frame)
{
    captures.insert(frame);
    return *this;
}

Script& Script::on_frame(uint64_t frame, FrameCallback callback)
{
    frame_callbacks.emplace(frame, std::move(callback));
    return *this;
}

Script& Script::every_frame(FrameCallback callback)
{
    every_frame_callbacks.push_back(std::move(callback));
    return *this;
}

Script& Script::watch(std::string name, std::function<int64_t()> probe)
{
    probes.emplace_back(std::move(name), std::move(probe));
    return *this;
}

Script& Script::enter_field(uint64_t frame, FieldParty party)
{
    field_entries.emplace_back(frame, party);
    // Kept twice: field_entries lets a replay be written from the script, and the frame callback
    // does the entering once the frame is drawn.
    return on_frame(frame, [party = std::move(party)](const FrameView&) { EnterField(party); });
}

Script& Script::before_start(std::function<void(const fs::path& folder)> callback)
{
    start_callbacks.push_back(std::move(callback));
    return *this;
}

std::vector<plat::input::ScriptStep> Script::InputSteps() const
{
    // The last frame with any scripted input sets the step count; frame 0 is never read by the
    // loop below, so input there alone yields no steps.
    uint64_t last = 0;
    if (!keys.empty())
        last = std::max(last, keys.rbegin()->first);
    if (!mice.empty())
        last = std::max(last, mice.rbegin()->first);
    if (!mouse_event_list.empty())
        last = std::max(last, mouse_event_list.rbegin()->first);
    if (!pad_states.empty())
        last = std::max(last, pad_states.rbegin()->first);
    if (last == 0)
        return {};

    // The step after the last scripted frame lets go of the keys; the mouse keeps its place and
    // the controllers their states.
    std::vector<plat::input::ScriptStep> steps(last + 1);
    plat::input::MouseState mouse_now;
    for (uint64_t frame = 1; frame <= last + 1; ++frame) {
        plat::input::ScriptStep& step = steps[frame - 1];
        if (const auto k = keys.find(frame); k != keys.end())
            step.keys.assign(k->second.begin(), k->second.end());
        if (const auto m = mice.find(frame); m != mice.end())
            mouse_now = m->second;
        step.mouse = mouse_now;
        if (const auto e = mouse_event_list.find(frame); e != mouse_event_list.end())
            step.mouse_events = e->second;
        if (const auto p = pad_states.find(frame); p != pad_states.end())
            step.joysticks = p->second;
    }
    return steps;
}

// ---- Result --------------------------------------------------------------------------------

const Image* Result::frame(uint64_t number) const
{
    // The pointer refers into `captured` and stays valid while the Result lives and nothing is
    // added to or erased from it.
    const auto found = captured.find(number);
    return found == captured.end() ? nullptr : &found->second;
}

const Image* Result::last_frame() const { return captured.empty() ? nullptr : &captured.rbegin()->second; }

const std::vector<int64_t>& Result::watch(const std::string& name) const
{
    // A static empty vector lets an unknown name return a reference like a known one.
    static const std::vector<int64_t> kNone;
    const auto found = watched.find(name);
    return found == watched.end() ? kNone : found->second;
}

bool Result::wrote(std::string_view name) const
{
    // The game's own names separate folders with '\\'; the list uses '/'.
    std::string slashed(name);
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    return std::any_of(
        written.begin(), written.end(), [&](const std::string& file) { return SameLetters(file, slashed); });
}

// ---- Scenario ------------------------------------------------------------------------------

struct Scenario::Run {
    // The script is moved in at construction; the observer callbacks read it during AppRun.
    Script script;
    fs::path folder;
    Result result;
    bool ran = false;
    // Counts FrameBegins calls; after the run it is Result::frames.
    uint64_t frames_begun = 0;

    // The engine tells us of every pass of the main loop, after the input refresh: the frame
    // before it is drawn and not yet replaced.
    void FrameBegins()
    {
        // The call for pass n + 1 finishes frame n: with frame_limit 20, the 21st call runs
        // AfterFrame(20) and then requests the exit, and hit_frame_limit stops a second request if
        // more passes follow.
        const uint64_t drawn = frames_begun++;
        if (drawn > 0)
            AfterFrame(drawn);
        // Reseeding here, on the first pass, puts both generators back to the script's seed after
        // the engine's own start seeded them.
        if (drawn == 0) {
            // The engine's start seeded its generator from the wall clock.
            plat::rand::srand(script.seed);
            RandSeed(script.seed);
        }
        // A frame_limit of 0 requests the exit on the first pass, before any frame is drawn.
        if (drawn == script.frame_limit && !result.hit_frame_limit) {
            result.hit_frame_limit = true;
            AppExit();
        }
    }

    // The engine's stop begins here, with the device still there: the back buffer holds the
    // last frame drawn, however the run ended.
    void ProgramStops()
    {
        // frames_begun is the number of the last pass, whose frame was drawn but never went
        // through AfterFrame; it is captured unless a capture request already kept it.
        if (frames_begun > 0 && result.captured.count(frames_begun) == 0) {
            if (std::optional<Image> image = ReadBackBuffer())
                result.captured[frames_begun] = std::move(*image);
        }
    }

    void AfterFrame(uint64_t frame)
    {
        // Probes run before the callbacks, so a watch shows the state as drawn and a change made
        // by a callback for frame n appears at frame n + 1.
        for (const auto& [name, probe] : script.probes)
            result.watched[name].push_back(probe());
        if (script.captures.count(frame) != 0) {
            if (std::optional<Image> image = ReadBackBuffer())
                result.captured[frame] = std::move(*image);
        }
        const FrameView view { frame };
        for (const auto& callback : script.every_frame_callbacks)
            callback(view);
        // equal_range keeps the multimap's insertion order, so callbacks for one frame run in the
        // order they were given.
        for (auto [it, end] = script.frame_callbacks.equal_range(frame); it != end; ++it)
            it->second(view);
    }

    void DumpForFailure() const
    {
        const fs::path out = TestOutputFolder();
        for (const auto& [number, image] : result.captured) {
            char name[32];
            // Zero-padded names, such as frame-0020, so the dumped files sort by frame number.
            std::snprintf(name, sizeof name, "frame-%04llu", static_cast<unsigned long long>(number));
            DumpImage(image, name);
        }
        std::error_code ec;
        // Errors are collected in ec and not raised, so a run that wrote no log still dumps its
        // frames.
        fs::copy_file(folder / "system_log.html", out / "system_log.html", fs::copy_options::overwrite_existing, ec);
        std::fprintf(stderr, "scenario: frames and log of the failed run are in %s\n", out.c_str());
    }
};

Scenario::Scenario(Script script)
    : run_(std::make_unique<Run>())
{
    run_->script = std::move(script);
    // The folder is made and filled here, before run(), so a test can add or change files in it
    // first.
    run_->folder = MakeTemporaryFolder();
    if (run_->script.resources)
        CopySampleSet(SampleFolder(), run_->folder);
}

Scenario::~Scenario()
{
    // Dumps only after the program has run and the current test has a failure.
    if (run_->ran && ::testing::Test::HasFailure())
        run_->DumpForFailure();
    std::error_code ec;
    fs::remove_all(run_->folder, ec);
}

const fs::path& Scenario::folder() const { return run_->folder; }

const Result& Scenario::result() const { return run_->result; }

const Result& Scenario::run()
{
    Run& run = *run_;
    // A second call returns the cached result without touching the backends again.
    if (run.ran)
        return run.result;
    run.ran = true;
    const Script& script = run.script;

    // The backends are switched to headless, virtual-clock and scripted modes before their queues
    // and the game's state are reset, so the resets act on the scripted backends.
    plat::os::set_headless(true);
    plat::clock::use_virtual(true);
    plat::input::set_scripted(true);
    w::reset_queue();
    plat::input::reset_scripted();
    AppResetState();
    ResetGameState();
    CurrentScene = script.start_scene;
    plat::os::clear_shown_boxes();
    plat::os::script_box_answers(script.box_answers);
    plat::os::set_default_box_answer(script.default_box_answer);
    for (const auto& pad : script.pads)
        plat::input::attach_scripted_joystick(pad);
    plat::input::queue_script(script.InputSteps());
    // A message scripted at step s is taken by pump step s + 1, the one that begins frame s + 1.
    for (const auto& [frame, m] : script.messages) {
        // Example: a message for frame 6 goes to pump step 5, which begins frame 6; frames 0 and 1
        // both map to step 0.
        w::script_message(frame == 0 ? 0 : frame - 1,
            w::Message {
                nullptr, static_cast<uint32_t>(m[0]), static_cast<uintptr_t>(m[1]), static_cast<intptr_t>(m[2]) });
    }
    plat::rand::srand(script.seed);
    RandSeed(script.seed);

    const fs::path previous = fs::current_path();
    // The game's folder is current from here to the end of AppRun: before_start callbacks and the
    // game both resolve relative names against it.
    fs::current_path(run.folder);
    for (const auto& callback : script.start_callbacks)
        callback(run.folder);
    // The snapshot follows the start callbacks, so files they create are not counted among the
    // game's writes.
    const FolderSnapshot before = SnapshotFolder(run.folder);

    AppSetExecutableFolder(run.folder.c_str());
    // The observer lambdas capture `run` by reference, so they are cleared as soon as AppRun
    // returns.
    AppSetFrameObserver({ [&run] { run.FrameBegins(); }, [&run] { run.ProgramStops(); } });

    const double start = plat::clock::now_ms();
    run.result.exit_code = AppRun(script.game, nullptr, 0, nullptr);
    run.result.elapsed_ms = plat::clock::now_ms() - start;

    AppSetFrameObserver({});
    fs::current_path(previous);

    run.result.frames = run.frames_begun;
    run.result.pump_steps = w::pump_steps();
    run.result.boxes = plat::os::shown_boxes();
    run.result.log = ReadWholeFile(run.folder / "system_log.html");
    run.result.written = ChangedFiles(before, SnapshotFolder(run.folder));
    // Called last, once every Result field is filled, because recording reads the finished run
    // through *this.
    RecordRunIfAsked(script, *this);
    return run.result;
}

fs::path Scenario::path_of(std::string_view name) const
{
    // The game's names use either separator and any letter case; each part is matched exactly,
    // else without regard to case, as the game's own lookups do.
    fs::path path = run_->folder;
    // Parts are split on either separator, and empty parts (doubled or leading separators) are
    // skipped; an empty name returns the folder itself.
    size_t at = 0;
    while (at <= name.size()) {
        const size_t end = std::min(name.find_first_of("\\/", at), name.size());
        const std::string_view part = name.substr(at, end - at);
        at = end + 1;
        if (part.empty())
            continue;
        fs::path next = path / std::string(part);
        std::error_code ec;
        // The exact name wins; otherwise the first directory entry whose name matches without
        // regard to case is used, and when none matches the exact name is kept, so the returned
        // path may not exist.
        if (!fs::exists(next, ec) && fs::is_directory(path, ec)) {
            for (const auto& entry : fs::directory_iterator(path, ec)) {
                // Example: "save\optinodata.bin" resolves to Save/OptinoData.bin when only that
                // spelling exists on disk.
                if (SameLetters(entry.path().filename().string(), part)) {
                    next = entry.path();
                    break;
                }
            }
        }
        path = next;
    }
    return path;
}

std::string Scenario::read_file(std::string_view name) const { return ReadWholeFile(path_of(name)); }

uint64_t FirstSeen(const std::vector<int64_t>& values, uint64_t first, uint64_t last, int64_t value)
{
    // values[f - 1] is the value after frame f, so frames count from 1 and the search stops at the
    // last sample; for values {0, 0, 11}, first 1 and value 11, the result is 3.
    for (uint64_t f = first; f <= last && f <= values.size(); ++f)
        if (values[f - 1] == value)
            return f;
    return 0;
}

uint64_t FirstSeen(const std::vector<int64_t>& values, uint64_t first, int64_t value)
{
    // Without `last`, the search runs to the last sample taken.
    return FirstSeen(values, first, values.size(), value);
}

} // namespace scenario
