/*
 * Shows a message box and returns its answer, choosing among a scripted answer, a handler set by
 * the window, an SDL box and a line on stderr. One mutex-guarded state holds the script queue, the
 * default answer, the record of every box asked for and the handler, and the setters change it
 * between calls. Each call records the box first. In headless mode it then answers Ok boxes at
 * once and takes the next scripted answer, or the default once the script is empty. Only a
 * scripted ByPlayer with a handler set goes on to the handler.
 */
#include "platform/os/os.h"
#include "platform/sjis/sjis.h"

#include <SDL.h>
#include <array>
#include <cstdio>
#include <deque>
#include <mutex>

namespace plat::os {
namespace {

    struct BoxState {
        std::mutex mutex;
        std::deque<BoxAnswer> script;
        BoxAnswer fallback = BoxAnswer::Yes;
        std::vector<ShownBox> shown;
        WindowBox window_box;
    };

    BoxState& state()
    {
        static BoxState s;
        return s;
    }

    // Every answer but No, including Ok and ByPlayer, becomes Yes, so a Yes/No box only ever
    // returns those two.
    BoxAnswer as_yes_no(BoxAnswer answer) { return answer == BoxAnswer::No ? BoxAnswer::No : BoxAnswer::Yes; }

    // Returns false when SDL can't show a box (no display, no video driver).
    bool show_with_sdl(
        const std::string& text, const std::string& caption, BoxButtons buttons, BoxAnswer lit, BoxAnswer& answer)
    {
        if (buttons == BoxButtons::Ok) {
            answer = BoxAnswer::Ok;
            return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), nullptr) == 0;
        }
        enum { kYes = 1, kNo = 2 };
        // Button labels are UTF-8 already: u8 literals bypass the CP932 execution charset.
        const Uint32 enter = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        const Uint32 escape = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        // When No is lit, the No button takes both enter and escape and Yes has no key; otherwise
        // enter picks Yes and escape picks No.
        const bool noLit = lit == BoxAnswer::No;
        const std::array<SDL_MessageBoxButtonData, 2> button_data { {
            { noLit ? 0 : enter, kYes, reinterpret_cast<const char*>(u8"はい") },
            { noLit ? escape | enter : escape, kNo, reinterpret_cast<const char*>(u8"いいえ") },
        } };
        SDL_MessageBoxData data {};
        data.flags = SDL_MESSAGEBOX_INFORMATION;
        data.window = nullptr;
        data.title = caption.c_str();
        data.message = text.c_str();
        data.numbuttons = static_cast<int>(button_data.size());
        data.buttons = button_data.data();
        int pressed = -1;
        if (SDL_ShowMessageBox(&data, &pressed) != 0)
            return false;
        // Closing the box without a button is the same as the escape key: No.
        answer = pressed == kYes ? BoxAnswer::Yes : BoxAnswer::No;
        return true;
    }

} // namespace

BoxAnswer message_box(std::string_view text, std::string_view caption, BoxButtons buttons, BoxAnswer lit)
{
    BoxAnswer fallback;
    WindowBox window_box;
    {
        BoxState& s = state();
        std::lock_guard lock(s.mutex);
        s.shown.push_back(ShownBox { std::string(text), std::string(caption), buttons });
        // Headless Ok boxes return before the handler is copied, so they never reach a window or
        // SDL.
        if (buttons == BoxButtons::Ok && headless())
            return BoxAnswer::Ok;
        window_box = s.window_box;
        if (headless()) {
            BoxAnswer scripted = s.fallback;
            if (!s.script.empty()) {
                scripted = s.script.front();
                s.script.pop_front();
            }
            // A scripted ByPlayer goes on only when a handler is set; without one it counts as
            // Yes.
            if (scripted != BoxAnswer::ByPlayer || !window_box)
                return as_yes_no(scripted);
        }
        // fallback is the answer when neither the handler nor SDL gives one, and for Yes/No boxes
        // it is the default narrowed to Yes or No.
        fallback = buttons == BoxButtons::Ok ? BoxAnswer::Ok : as_yes_no(s.fallback);
    }
    // The handler runs unlocked: its modal loop may dispatch messages whose handlers ask again.
    if (window_box) {
        if (const std::optional<BoxAnswer> answer = window_box(text, caption, buttons, lit))
            return buttons == BoxButtons::Ok ? BoxAnswer::Ok : as_yes_no(*answer);
        // In headless mode a handler that cannot show the box ends the call with the default, and
        // no SDL box opens.
        if (headless())
            return fallback;
    }
    // The handler gets the text as given, while SDL and stderr get it after sjis::to_utf8.
    std::string utf8_text = sjis::to_utf8(text);
    std::string utf8_caption = sjis::to_utf8(caption);
    BoxAnswer answer = fallback;
    if (show_with_sdl(utf8_text, utf8_caption, buttons, lit, answer))
        return answer;
    // When no box can be shown, the text still reaches stderr and the default stands as the
    // answer.
    std::fprintf(stderr, "[%s] %s\n", utf8_caption.c_str(), utf8_text.c_str());
    return fallback;
}

void set_window_box(WindowBox box)
{
    BoxState& s = state();
    std::lock_guard lock(s.mutex);
    s.window_box = std::move(box);
}

void script_box_answers(std::vector<BoxAnswer> answers)
{
    BoxState& s = state();
    std::lock_guard lock(s.mutex);
    s.script.assign(answers.begin(), answers.end());
}

void set_default_box_answer(BoxAnswer answer)
{
    BoxState& s = state();
    std::lock_guard lock(s.mutex);
    s.fallback = answer;
}

const std::vector<ShownBox>& shown_boxes() { return state().shown; }

void clear_shown_boxes()
{
    BoxState& s = state();
    std::lock_guard lock(s.mutex);
    s.shown.clear();
}

} // namespace plat::os
