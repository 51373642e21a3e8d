#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the program needs from the operating system besides files and the clock: where it lives,
// the current folder, its scheduling priority, message boxes and a private temporary folder.
namespace plat::os {

std::string executable_dir(); // from /proc/self/exe, no trailing slash
std::string current_dir();
bool set_current_dir(const std::string& dir);
void request_high_priority(); // best effort, never fatal

// Headless runs (tests, servers without a display) never open a window or wait for a person.
bool headless(); // TESSALY_HEADLESS=1 at start, or set_headless()
void set_headless(bool on);

enum class BoxButtons { Ok, YesNo };
// ByPlayer is never an answer: in a headless script it leaves the question to keys and pads in
// the program's window, as a player answers it.
enum class BoxAnswer { Ok, Yes, No, ByPlayer };

// text and caption are Shift-JIS (CP932) bytes. While the program's window is up the box is shown
// in it (see set_window_box); otherwise, and when the window can't show one, SDL's box is used
// (converted to UTF-8 inside). An Ok box always answers Ok. A Yes/No box that can't be shown at
// all (no display, SDL failure) prints itself to stderr and gives the default answer. `lit` is
// the button a Yes/No box opens on, the one Enter takes: No for a question whose Yes can't be
// taken back.
BoxAnswer message_box(
    std::string_view text, std::string_view caption, BoxButtons buttons, BoxAnswer lit = BoxAnswer::Yes);

// Who draws the program's window shows boxes in it, with the program's own fonts: a system box
// cannot draw Japanese on every desktop. The handler answers nullopt when it can't show one now
// (no device yet, a box already open); an empty handler ends this.
using WindowBox = std::function<std::optional<BoxAnswer>(
    std::string_view text, std::string_view caption, BoxButtons buttons, BoxAnswer lit)>;
void set_window_box(WindowBox box);

// Headless: Yes/No boxes take their answers from this queue, then the default (Yes unless set;
// Ok counts as Yes). Ok boxes answer Ok and leave the queue alone. Every box shown is recorded.
// ByPlayer hands the question to the window box, or answers Yes when the window can't show it.
void script_box_answers(std::vector<BoxAnswer> answers);
void set_default_box_answer(BoxAnswer answer);
struct ShownBox {
    std::string text, caption;
    BoxButtons buttons;
};
const std::vector<ShownBox>& shown_boxes();
void clear_shown_boxes();

// The run's private folder, made once with mkdtemp (0700), lazily, and locked while the run lives;
// "" if it can't be made.
std::string private_temp_dir();
void remove_private_temp_dir(); // at shutdown; safe if never made
// Removes the private folders of runs that ended without removing theirs (killed during a copy):
// only folders of this user's named as ours, unlocked and at least ten seconds old, never following
// a link. Run at start; returns the number removed.
int remove_abandoned_temp_dirs();

} // namespace plat::os
