#include "engine/app/app_window_box.h"
#include "engine/app/app_box_picture.h"
#include "engine/app/app_state.h"
#include "engine/core/zoro_input.h"
#include "engine/render2d/zoro3d.h"
#include "engine/render2d/zoro3d_formats.h"

#include "platform/input/input.h"
#include "platform/window/window.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>

namespace w = plat::window;
using plat::os::BoxAnswer;
using plat::os::BoxButtons;

namespace {

// The back buffer as 32-bit pixels, width() to a row, while locked.
class BackBuffer {
public:
    BackBuffer()
    {
        void* bits = nullptr;
        uint32_t format = 0;
        locked_ = Zoro3D_LockBackBuffer(&bits, &pitch_, &format, &width_, &height_);
        if (locked_
            && (!bits || (format != zfmt::X8R8G8B8 && format != zfmt::A8R8G8B8) || pitch_ < 0
                || static_cast<uint32_t>(pitch_) < width_ * 4)) {
            Zoro3D_UnlockBackBuffer();
            locked_ = false;
        }
        bits_ = static_cast<uint8_t*>(bits);
    }
    ~BackBuffer()
    {
        if (locked_)
            Zoro3D_UnlockBackBuffer();
    }
    BackBuffer(const BackBuffer&) = delete;
    BackBuffer& operator=(const BackBuffer&) = delete;

    bool locked() const { return locked_; }
    uint32_t width() const { return width_; }
    uint32_t height() const { return height_; }

    std::vector<uint32_t> Read() const
    {
        std::vector<uint32_t> pixels(size_t { width_ } * height_);
        for (uint32_t y = 0; y < height_; ++y)
            std::memcpy(pixels.data() + size_t { y } * width_, bits_ + size_t { y } * pitch_, size_t { width_ } * 4);
        return pixels;
    }
    void Write(const std::vector<uint32_t>& pixels)
    {
        for (uint32_t y = 0; y < height_; ++y)
            std::memcpy(bits_ + size_t { y } * pitch_, pixels.data() + size_t { y } * width_, size_t { width_ } * 4);
    }

private:
    bool locked_ = false;
    uint8_t* bits_ = nullptr;
    int32_t pitch_ = 0;
    uint32_t width_ = 0, height_ = 0;
};

// What a press does in the box: move the lit button, press it, or give an answer outright.
struct BoxChoice {
    size_t count;
    size_t lit; // the button Enter takes: the first (Yes, Ok) unless the question asks otherwise
    // A question that opens on No has a Yes that can't be taken back (quitting): presses meant
    // for the game, which a player mashes in a fight while another asks it, may answer No but
    // never Yes.
    bool yesOnlyByFreeKeys;
    std::optional<BoxAnswer> answer;

    BoxAnswer ButtonAnswer(size_t i) const
    {
        if (count == 1)
            return BoxAnswer::Ok;
        return i == 0 ? BoxAnswer::Yes : BoxAnswer::No;
    }
    void Move(int step)
    {
        if (!answer)
            lit = (step < 0 ? lit + count - 1 : lit + 1) % count;
    }
    // The first answer stands: presses while it is let go of change nothing. `freeKey`: a key no
    // player plays with.
    void Press(bool freeKey)
    {
        if (answer)
            return;
        const BoxAnswer pressed = ButtonAnswer(lit);
        if (pressed == BoxAnswer::Yes && yesOnlyByFreeKeys && !freeKey)
            return;
        answer = pressed;
    }
    // Cancel: the last button (No, or the only one).
    void Cancel()
    {
        if (!answer)
            answer = ButtonAnswer(count - 1);
    }
};

// Whether a key message's key is one no player plays with. A virtual key stands for every
// scan code behind it: the Enter of the keypad is Enter too.
bool IsFreeKey(uint32_t vk, const std::bitset<256>& played)
{
    std::array<uint32_t, 2> codes {};
    switch (vk) {
    case w::VK_RETURN:
        codes = { DIK_RETURN, DIK_NUMPADENTER };
        break;
    case w::VK_SPACE:
        codes = { DIK_SPACE, DIK_SPACE };
        break;
    case 'Y':
        codes = { DIK_Y, DIK_Y };
        break;
    default:
        return false; // no other key answers Yes
    }
    return std::none_of(codes.begin(), codes.end(), [&](uint32_t code) { return played.test(code); });
}

// Keys come as the window's key messages, as they reach a system box; a key held down (its
// repeats) does nothing, so the Escape that asked the question can't also answer it.
void TakeKey(BoxChoice& choice, uint32_t vk, const std::bitset<256>& played)
{
    switch (vk) {
    case w::VK_LEFT:
    case w::VK_UP:
        choice.Move(-1);
        break;
    case w::VK_RIGHT:
    case w::VK_DOWN:
    case w::VK_TAB:
        choice.Move(1);
        break;
    case w::VK_RETURN:
    case w::VK_SPACE:
        choice.Press(IsFreeKey(vk, played));
        break;
    case w::VK_ESCAPE:
        choice.Cancel();
        break;
    case 'Y':
        // Y is player 2's up on the shared keyboard: there it lights nothing and answers nothing.
        if (choice.count == 2 && !choice.answer && IsFreeKey(vk, played)) {
            choice.lit = 0;
            choice.Press(true);
        }
        break;
    case 'N':
        if (choice.count == 2 && !choice.answer) {
            choice.lit = 1;
            choice.Press(false);
        }
        break;
    default:
        break;
    }
}

// Keys, characters and the mouse (the window's own input, which the box takes over).
bool IsInputMessage(uint32_t message)
{
    return (message >= w::WM_KEYDOWN && message <= w::WM_SYSKEYUP)
        || (message >= w::WM_MOUSEMOVE && message <= w::WM_MOUSEWHEEL);
}

// The game's own OK and cancel (AppSetBoxKeys): keyboard keys and controllers' logical bits,
// read from the engine's input as the game reads them, pushed or held.
bool AnyBoxKey(const AppState::BoxKeys& list, bool pushed)
{
    for (uint32_t i = 0; i < list.count; ++i) {
        const AppBoxKey& key = list.keys[i];
        const bool on = key.record == APP_BOX_KEYBOARD
            ? (pushed ? ZoroInput_IsKeyPush(key.code) : ZoroInput_IsKeyHold(key.code))
            : ZoroInput_GetJoystickState(key.record, pushed ? kJoyWordPushed : kJoyWordHeld, key.code);
        if (on)
            return true;
    }
    return false;
}

// Controllers' sticks and hats move the lit button left and right, whatever the game does with
// them. Only what changes while the box is up counts.
class Sticks {
public:
    Sticks() { Read(previous_); }

    void Take(BoxChoice& choice, bool listening)
    {
        std::array<uint32_t, kZoroInputMaxJoysticks> now {};
        Read(now);
        for (size_t r = 0; r < now.size() && listening; ++r) {
            const uint32_t pushed = now[r] & ~previous_[r];
            if (pushed & kLeft)
                choice.Move(-1);
            if (pushed & kRight)
                choice.Move(1);
        }
        previous_ = now;
    }

    bool AnyDown() const
    {
        return std::any_of(previous_.begin(), previous_.end(), [](uint32_t bits) { return bits != 0; });
    }

private:
    static constexpr uint32_t kLeft = 1, kRight = 2;
    static constexpr int32_t kHalfDeflection = 32768;

    static void Read(std::array<uint32_t, kZoroInputMaxJoysticks>& bits)
    {
        for (uint32_t r = 0; r < bits.size(); ++r) {
            JoystickState s {};
            bits[r] = 0;
            if (!ZoroInput_GetControllerState(r, &s))
                continue;
            const uint32_t pov = s.povs[0];
            const bool povLeft = pov != kJoystickPovCentred && pov >= 225 && pov <= 315;
            const bool povRight = pov != kJoystickPovCentred && pov >= 45 && pov <= 135;
            if (s.axes[0] < -kHalfDeflection || povLeft)
                bits[r] |= kLeft;
            if (s.axes[0] > kHalfDeflection || povRight)
                bits[r] |= kRight;
        }
    }

    std::array<uint32_t, kZoroInputMaxJoysticks> previous_ {};
};

void Present(const std::vector<uint32_t>& picture)
{
    {
        BackBuffer back;
        if (back.locked())
            back.Write(picture);
    }
    Zoro3D_Refresh(nullptr);
}

bool AnyKeyDown()
{
    for (uint32_t key = 0; key < plat::input::kKeyCount; ++key)
        if (ZoroInput_IsKeyHold(key))
            return true;
    return false;
}

constexpr int kMaxReleaseWait = 60;

// Passes at the start in which the box takes no press at all: a box can come up in the middle of
// play, and the attack a player was already pressing (or his next one) must not answer a
// question he hasn't read. Half a second.
uint32_t DeafPasses()
{
    const uint32_t rate = AppGetFrameRate();
    return rate >= 2 ? rate / 2 : 30;
}

bool g_showing = false;

} // namespace

std::optional<BoxAnswer> AppShowBoxInWindow(
    std::string_view text, std::string_view caption, BoxButtons buttons, BoxAnswer lit)
{
    AppState& app = App();
    if (g_showing || !w::is_window(app.window) || !Zoro3D_GetDevice())
        return std::nullopt;
    static std::unique_ptr<BoxFonts> fonts = OpenBoxFonts();
    if (!fonts)
        return std::nullopt;
    std::vector<uint32_t> under;
    uint32_t width = 0, height = 0;
    {
        BackBuffer back;
        if (!back.locked())
            return std::nullopt;
        under = back.Read();
        width = back.width();
        height = back.height();
    }

    g_showing = true;
    const BoxLayout layout = LayOutBox(text, caption, buttons, width, height, *fonts);
    const size_t litFirst = layout.buttons.size() == 2 && lit == BoxAnswer::No ? 1 : 0;
    BoxChoice choice { layout.buttons.size(), litFirst, layout.buttons.size() == 2 && litFirst == 1, std::nullopt };
    Sticks sticks;
    std::vector<uint32_t> picture(under.size());
    size_t drawn = layout.buttons.size(); // none yet
    int releaseWait = 0;
    const uint32_t deafPasses = DeafPasses();
    uint32_t passes = 0;
    // A modal loop inside the pump step that asked, as a system box runs one: the window's other
    // messages are still handled, its keys and mouse are the box's, and every pass is a paced
    // frame of its own that shows the box.
    for (;;) {
        const bool listening = passes >= deafPasses;
        ++passes;
        w::Message message;
        if (w::peek_message(message)) {
            if (message.message == w::WM_QUIT) {
                // Left for the pump, which ends the program on it.
                w::post_quit_message(static_cast<int>(message.wparam));
                choice.Cancel();
                break;
            }
            if (message.message == w::WM_KEYDOWN && (message.lparam & w::kKeyWasDown) == 0) {
                if (listening)
                    TakeKey(choice, static_cast<uint32_t>(message.wparam), app.boxPlayedKeys);
            } else if (!IsInputMessage(message.message))
                w::dispatch_message(message);
        }
        if (!app.window) {
            // Closed under the box: there is nothing left to answer for.
            choice.Cancel();
            break;
        }
        AppFrameChores();
        sticks.Take(choice, listening);
        // The game's OK is a player's key, on the keyboard or a controller.
        if (listening && AnyBoxKey(app.boxOk, true))
            choice.Press(false);
        else if (listening && AnyBoxKey(app.boxCancel, true))
            choice.Cancel();
        // The game reads keys and controllers itself once the box is gone: what answered it is
        // let go first, so that the press doesn't reach the game too (a second at most, for a
        // key that sticks).
        const bool anyDown
            = sticks.AnyDown() || AnyKeyDown() || AnyBoxKey(app.boxOk, false) || AnyBoxKey(app.boxCancel, false);
        if (choice.answer && (!anyDown || ++releaseWait > kMaxReleaseWait))
            break;
        if (drawn != choice.lit) {
            DrawBox(layout, *fonts, choice.lit, under, picture);
            drawn = choice.lit;
        }
        Present(picture);
    }
    // The frame under the box goes back as the game left it: the game's next pass shows it.
    {
        BackBuffer back;
        if (back.locked())
            back.Write(under);
    }
    g_showing = false;
    return choice.answer;
}
