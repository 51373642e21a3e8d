#pragma once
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
enum class BoxAnswer { Ok, Yes, No };

// text and caption are Shift-JIS (CP932) bytes; they are converted to UTF-8 for SDL inside.
// An Ok box always answers Ok. A Yes/No box that can't be shown (no display, SDL failure) prints
// itself to stderr and gives the default answer.
BoxAnswer message_box(std::string_view text, std::string_view caption, BoxButtons buttons);

// Headless: Yes/No boxes take their answers from this queue, then the default (Yes unless set;
// Ok counts as Yes). Ok boxes answer Ok and leave the queue alone. Every box shown is recorded.
void script_box_answers(std::vector<BoxAnswer> answers);
void set_default_box_answer(BoxAnswer answer);
struct ShownBox {
    std::string text, caption;
    BoxButtons buttons;
};
const std::vector<ShownBox>& shown_boxes();
void clear_shown_boxes();

std::string private_temp_dir(); // made once with mkdtemp (0700), lazily; "" if it can't be made
void remove_private_temp_dir(); // at shutdown; safe if never made

} // namespace plat::os
