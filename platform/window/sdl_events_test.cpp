/*
 * Checks translate_event by feeding SDL events into a fresh queue for each call and draining it,
 * then comparing message kinds, wparams and lparam flags. The cases cover key and
 * control-character messages and the Alt+Enter state that outlives an Alt release. They also cover
 * CP932 text arriving one byte per message, motion merged behind keys and close, and focus,
 * double-click and wheel conversion. The Enter state lives in a static in the code under test, so
 * it carries over between translate_all calls and between tests.
 */
#include "platform/window/sdl_events.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace w = plat::window;
// Any non-null value serves as the window; it is only passed along and compared.
const w::Handle kWindow = reinterpret_cast<w::Handle>(7);

SDL_Event key_event(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint8 repeat = 0)
{
    SDL_Event event {};
    event.type = type;
    // Both type fields are set: translate_event switches on event.type, while translate_key reads
    // key.type to tell a press from a release.
    event.key.type = type;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    event.key.repeat = repeat;
    return event;
}

std::vector<w::Message> translate_all(const std::vector<SDL_Event>& events)
{
    // A new queue for each call, so messages and step counts never carry over; only the Enter
    // state does.
    w::MessageQueue queue;
    for (const SDL_Event& event : events)
        w::translate_event(event, kWindow, queue);
    std::vector<w::Message> out;
    w::Message m;
    while (queue.take(m))
        out.push_back(m);
    return out;
}

TEST(SdlEvents, KeysBecomeKeyAndCharMessages)
{
    struct Case {
        SDL_Event event;
        std::vector<std::pair<uint32_t, uintptr_t>> expected;
    };
    const std::vector<Case> cases {
        { key_event(SDL_KEYDOWN, SDLK_ESCAPE), { { w::WM_KEYDOWN, w::VK_ESCAPE }, { w::WM_CHAR, 0x1B } } },
        { key_event(SDL_KEYDOWN, SDLK_RETURN), { { w::WM_KEYDOWN, w::VK_RETURN }, { w::WM_CHAR, '\r' } } },
        { key_event(SDL_KEYDOWN, SDLK_BACKSPACE), { { w::WM_KEYDOWN, w::VK_BACK }, { w::WM_CHAR, '\b' } } },
        { key_event(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT), { { w::WM_SYSKEYDOWN, w::VK_RETURN } } },
        { key_event(SDL_KEYDOWN, SDLK_F4, KMOD_RALT), { { w::WM_SYSKEYDOWN, w::VK_F4 } } },
        { key_event(SDL_KEYDOWN, SDLK_z), { { w::WM_KEYDOWN, 'Z' } } },
        { key_event(SDL_KEYUP, SDLK_ESCAPE), { { w::WM_KEYUP, w::VK_ESCAPE } } },
        { key_event(SDL_KEYDOWN, SDLK_F10), { { w::WM_SYSKEYDOWN, w::VK_F10 } } },
        { key_event(SDL_KEYDOWN, SDLK_UNKNOWN), {} },
    };
    for (const Case& c : cases) {
        const auto messages = translate_all({ c.event });
        // The keycode is printed on failure to name the failing case.
        ASSERT_EQ(messages.size(), c.expected.size()) << c.event.key.keysym.sym;
        for (size_t i = 0; i < messages.size(); ++i) {
            EXPECT_EQ(messages[i].window, kWindow);
            EXPECT_EQ(messages[i].message, c.expected[i].first) << c.event.key.keysym.sym;
            EXPECT_EQ(messages[i].wparam, c.expected[i].second) << c.event.key.keysym.sym;
        }
    }
    const auto alt = translate_all({ key_event(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT) });
    // Only the flag bit is checked here, not the repeat count.
    EXPECT_NE(alt[0].lparam & w::kKeyAltDown, 0);
    const auto repeat = translate_all({ key_event(SDL_KEYDOWN, SDLK_a, KMOD_NONE, 1) });
    EXPECT_NE(repeat[0].lparam & w::kKeyWasDown, 0);
}

// Alt+Enter switches full screen: that Enter is the window's for as long as it is held, even once
// Alt is let go first, so the game never takes it as its own Enter.
TEST(SdlEvents, TheEnterOfAltEnterStaysASystemKeyUntilLetGo)
{
    // In order: Alt down, Enter down with Alt, Alt up, an Enter repeat without Alt, Enter up, a
    // plain Enter, then keypad Enter with right Alt and its release. The last pair checks that the
    // keypad Enter keeps its own state.
    const auto messages
        = translate_all({ key_event(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT), key_event(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT),
            key_event(SDL_KEYUP, SDLK_LALT), key_event(SDL_KEYDOWN, SDLK_RETURN, KMOD_NONE, 1),
            key_event(SDL_KEYUP, SDLK_RETURN), key_event(SDL_KEYDOWN, SDLK_RETURN),
            key_event(SDL_KEYDOWN, SDLK_KP_ENTER, KMOD_RALT), key_event(SDL_KEYUP, SDLK_KP_ENTER) });
    const std::vector<std::pair<uint32_t, uintptr_t>> expected { { w::WM_SYSKEYDOWN, w::VK_MENU },
        { w::WM_SYSKEYDOWN, w::VK_RETURN }, { w::WM_SYSKEYUP, w::VK_MENU }, { w::WM_SYSKEYDOWN, w::VK_RETURN },
        { w::WM_SYSKEYUP, w::VK_RETURN },
        // The next press, without Alt, is the game's again.
        { w::WM_KEYDOWN, w::VK_RETURN }, { w::WM_CHAR, '\r' }, { w::WM_SYSKEYDOWN, w::VK_RETURN },
        { w::WM_SYSKEYUP, w::VK_RETURN } };
    ASSERT_EQ(messages.size(), expected.size());
    for (size_t i = 0; i < messages.size(); ++i) {
        EXPECT_EQ(messages[i].message, expected[i].first) << i;
        EXPECT_EQ(messages[i].wparam, expected[i].second) << i;
    }
    // The repeat says it is one: it switches nothing again.
    EXPECT_NE(messages[3].lparam & w::kKeyWasDown, 0);
    // Let go of the plain Enter pressed above.
    translate_all({ key_event(SDL_KEYUP, SDLK_RETURN) });
}

TEST(SdlEvents, TextArrivesAsShiftJisBytesOnePerMessage)
{
    SDL_Event event {};
    event.type = SDL_TEXTINPUT;
    // "aあ" in UTF-8; あ is 0x82 0xA0 in Shift-JIS.
    const char text[] = "a\xE3\x81\x82";
    // The copy takes the terminating null too, since event.text.text is read as a C string.
    std::copy(std::begin(text), std::end(text), event.text.text);
    const auto messages = translate_all({ event });
    // 'a' is one byte and あ is two, so there are three messages.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].wparam, uintptr_t { 'a' });
    EXPECT_EQ(messages[1].wparam, 0x82u);
    EXPECT_EQ(messages[2].wparam, 0xA0u);
    for (const auto& m : messages)
        EXPECT_EQ(m.message, w::WM_CHAR);
}

TEST(SdlEvents, MotionBurstNeverDelaysEscapeOrClose)
{
    std::vector<SDL_Event> events;
    // The Escape lands in the middle of the motion stream, after the motion with i == 100.
    for (int i = 0; i < 200; ++i) {
        SDL_Event motion {};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.x = i;
        motion.motion.y = 2 * i;
        events.push_back(motion);
        if (i == 100)
            events.push_back(key_event(SDL_KEYDOWN, SDLK_ESCAPE));
    }
    SDL_Event close {};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    events.push_back(close);

    const auto messages = translate_all(events);
    // The 200 motions collapse into one, which comes after the key-down, its escape character and
    // the close.
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0].message, w::WM_KEYDOWN);
    EXPECT_EQ(messages[1].message, w::WM_CHAR);
    EXPECT_EQ(messages[2].message, w::WM_CLOSE);
    EXPECT_EQ(messages[3].message, w::WM_MOUSEMOVE);
    // The last motion wins: x is 199 and y is 2 × 199 = 398.
    EXPECT_EQ(messages[3].lparam, w::make_lparam(199, 398));
}

TEST(SdlEvents, FocusDoubleClicksAndWheel)
{
    std::vector<SDL_Event> events;
    SDL_Event e {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    events.push_back(e);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    events.push_back(e);
    // Cleared between event kinds so that fields left from the window event don't show through the
    // union.
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.clicks = 1;
    events.push_back(e); // a single click is not a message here
    e.button.clicks = 2;
    events.push_back(e);
    e.button.button = SDL_BUTTON_RIGHT;
    events.push_back(e);
    e.button.button = SDL_BUTTON_MIDDLE;
    events.push_back(e);
    e = {};
    e.type = SDL_MOUSEWHEEL;
    // After the reset, direction is 0, which is SDL_MOUSEWHEEL_NORMAL, so the -2 is not negated.
    e.wheel.y = -2;
    events.push_back(e);

    const auto m = translate_all(events);
    // Focus lost, focus gained, three double-clicks and the wheel; the single click adds nothing.
    ASSERT_EQ(m.size(), 6u);
    EXPECT_EQ(m[0].message, w::WM_ACTIVATEAPP);
    EXPECT_EQ(m[0].wparam, 0u);
    EXPECT_EQ(m[1].wparam, 1u);
    EXPECT_EQ(m[2].message, w::WM_LBUTTONDBLCLK);
    EXPECT_EQ(m[3].message, w::WM_RBUTTONDBLCLK);
    EXPECT_EQ(m[4].message, w::WM_MBUTTONDBLCLK);
    EXPECT_EQ(m[5].message, w::WM_MOUSEWHEEL);
    // -2 × 120 = -240, read back signed from the upper word.
    EXPECT_EQ(w::high_word(m[5].wparam), -240);
}

} // namespace
