/*
 * Keeps all input state in one function-local module. Initialize allocates the joystick records,
 * opens the input layer, marks the keyboard present, and opens and sets up up to the driver's slot
 * count of joysticks. ZoroInput_Refresh reads, each frame, joystick axes and buttons into
 * normalised states, the keyboard into 0 or 1 per key beside the previous frame, and the mouse
 * into button codes and deltas. ZoroInput_RefreshJoystick turns the first records states into
 * logical bits and their pushed, released, held and repeat words, so it needs a Refresh before it
 * to see the new frame. Wheel and double-click notices arriving between refreshes are folded in by
 * the next mouse refresh.
 */
#include "engine/core/zoro_input.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <new>

#include "engine/core/joystick_state.h"
#include "engine/core/log.h"
#include "platform/input/input.h"

namespace {

constexpr uint32_t kNoButton = 0xFFFFFFFF; // logical bit with no physical button
constexpr int kNoDevice = -1;
// Compared strictly, so an axis at exactly plus or minus 32768 sets no bit.
constexpr int32_t kAxisThreshold = 32768; // half deflection sets a direction bit

// One controller: state and calibration are written by Refresh, and the bit words by
// RefreshJoystick. Logical bits 0 to 3 are directions from axes 0 and 1; bits 4 and up are mapped
// buttons.
struct JoystickData {
    JoystickState state;
    AxisCalibration calibration;
    int device; // plat::input handle, kNoDevice when absent
    // Nonzero when the device needs poll_joystick before each read.
    uint8_t polled;
    uint8_t forceFeedback;
    uint32_t pushed;
    uint32_t released;
    uint32_t held;
    uint32_t repeat;
    uint32_t current;
    uint32_t previous;
    // Counts the frames each logical bit has been held. It returns to 0 on any frame the bit is
    // not held.
    std::array<int32_t, kZoroInputLogicalBits> repeatCounter;
    // Physical button per logical bit. Entries 0 to 3 stay kNoButton, since the axes drive those
    // bits.
    std::array<uint32_t, kZoroInputLogicalBits> button;
};

using JoystickRecords = std::array<JoystickData, kZoroInputMaxJoysticks>;

struct InputModule {
    bool started = false;
    // Set once plat::input::open has succeeded; Finalize closes the layer only then.
    bool directInput = false;
    bool keyboard = false;
    std::array<uint8_t, plat::input::kKeyCount> keys {};
    std::array<uint8_t, plat::input::kKeyCount> previousKeys {};

    std::unique_ptr<JoystickRecords> joysticks;
    // Records given a device at start, packed from 0; only these are read by Refresh.
    uint32_t created = 0;
    // Records that RefreshJoystick updates. It may exceed created, and those extra records have no
    // device and read as no bits.
    uint32_t records = 0;
    bool keyboardAsJoystick = false;
    uint32_t repeatDelay = 0;
    uint32_t repeatInterval = 0;

    MouseData mouse {};
    // Double clicks seen since the last mouse refresh, for left, right and middle.
    bool pendingDouble[3] = {};
};

InputModule& mod()
{
    static InputModule m;
    return m;
}

void LogLine(const char* text)
{
    LogPrint("%s", text);
    LogNewLine();
}

void LogError(const char* text)
{
    LogPrintRed("%s", text);
    LogNewLine();
}

void ClearRecord(JoystickData& j)
{
    // Value-initialising zeroes every word and counter. The lines after it set the cleared state,
    // the reset calibration, no device and no button mapping.
    j = JoystickData {};
    ClearJoystickState(j.state);
    ResetAxisCalibration(j.calibration);
    j.device = kNoDevice;
    j.button.fill(kNoButton);
}

void ReleaseDevice(JoystickData& j)
{
    plat::input::close_joystick(j.device);
    j.device = kNoDevice;
}

void CreateKeyboard()
{
    // The key table is ours and cannot fail to exist; only its size is worth a line.
    LogPrint("　　%dキー キーボード", plat::input::keyboard_key_count());
    LogNewLine();
    mod().keyboard = true;
}

// Calibration from the device's axis ranges; false when the device cannot report one.
bool CalibrateAxes(JoystickData& j, const plat::input::JoystickCaps& caps)
{
    for (int axis = 0; axis < caps.axes; ++axis) {
        plat::input::AxisRange range;
        // A single axis without a range fails the whole calibration.
        if (!plat::input::joystick_axis_range(j.device, axis, range))
            return false;
        // Axes past kAxisCount are still queried and logged, but nothing is stored for them.
        if (axis < plat::input::kAxisCount) {
            // 64-bit sums keep min + max from overflowing. For 0 to 65535, the centre is 32767 and
            // the half range 32768.
            const int64_t centre = (static_cast<int64_t>(range.min) + range.max) / 2;
            const int64_t half = range.max - centre;
            AxisCentre(j.calibration, axis) = static_cast<int32_t>(centre);
            AxisHalfRange(j.calibration, axis) = static_cast<int32_t>(
                std::clamp<int64_t>(half, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
        }
        LogPrint("　　　( %d ～ %d )", range.min, range.max);
        LogNewLine();
    }
    return true;
}

void SetUpJoystick(JoystickData& j)
{
    plat::input::JoystickCaps caps;
    // A device whose caps or ranges cannot be read is closed and marked absent. Its record stays
    // counted in created, so it reads as nothing pressed.
    if (!plat::input::joystick_caps(j.device, caps)) {
        LogError("　　　エラー : デバイス情報の取得に失敗");
        ReleaseDevice(j);
        return;
    }
    j.polled = caps.polled ? 1 : 0;
    j.forceFeedback = caps.force_feedback ? 1 : 0;
    LogPrint("　　　%d軸 %dボタン %dPov", caps.axes, caps.buttons, caps.povs);
    LogNewLine();
    LogPrint("　　　ForceFeedback　[ %s ]", caps.force_feedback ? "YES" : "NO");
    LogNewLine();
    LogPrint("　　　Polling　[ %s ]", caps.polled ? "YES" : "NO");
    LogNewLine();
    ResetAxisCalibration(j.calibration);
    if (!CalibrateAxes(j, caps)) {
        LogError("　　　エラー : 軸の範囲の取得に失敗");
        ReleaseDevice(j);
    }
}

void CreateJoysticks()
{
    auto& m = mod();
    // A negative slot count clamps to 0 and opens nothing.
    const int max = std::clamp(plat::input::joystick_driver_slots(), 0, static_cast<int>(kZoroInputMaxJoysticks));
    LogPrint("　　使用可能な最大ジョイスティック数 [ %d ]", max);
    LogNewLine();

    const int devices = plat::input::joystick_device_count();
    // A device that fails to open takes no record, so the opened ones stay packed from index 0.
    for (int i = 0; i < devices && m.created < static_cast<uint32_t>(max); ++i) {
        const int handle = plat::input::open_joystick(i);
        if (handle < 0) {
            LogError("　　エラー : ジョイスティックデバイスの生成に失敗");
            continue;
        }
        (*m.joysticks)[m.created++].device = handle;
    }
    for (uint32_t r = 0; r < m.created; ++r)
        SetUpJoystick((*m.joysticks)[r]);
}

void RefreshJoystickStates()
{
    auto& m = mod();
    if (!m.joysticks)
        return;
    for (uint32_t r = 0; r < m.created; ++r) {
        JoystickData& j = (*m.joysticks)[r];
        if (j.device == kNoDevice) {
            // A controller whose set-up failed reads as nothing pressed; the others keep theirs.
            ClearJoystickState(j.state);
            continue;
        }
        if (j.polled)
            plat::input::poll_joystick(j.device);
        plat::input::JoystickRaw raw;
        if (!plat::input::read_joystick(j.device, raw)) {
            ClearJoystickState(j.state);
            continue;
        }
        FillJoystickState(j.state, raw);
        NormalizeJoystickState(j.state, j.calibration);
    }
}

void RefreshKeyboard()
{
    auto& m = mod();
    // Previous keys are copied before the read, so IsKeyPush compares against the last refresh.
    // Without a keyboard, or when a read fails, both tables are zeroed and no key is held or
    // pushed.
    m.previousKeys = m.keys;
    if (!m.keyboard || !plat::input::read_keyboard(m.keys)) {
        m.keys.fill(0);
        m.previousKeys.fill(0);
        return;
    }
    // Keeps only the top bit: a byte of 0x80 or more becomes 1, anything lower 0.
    for (auto& k : m.keys)
        k = static_cast<uint8_t>(k >> 7);
}

// Gives pressed on the first frame down, held while down, released on the first frame up, and up
// otherwise.
uint32_t ButtonCode(bool now, bool before)
{
    if (now)
        return before ? kMouseHeld : kMousePressed;
    return before ? kMouseReleased : kMouseUp;
}

void RefreshMouse()
{
    auto& m = mod();
    // Wheel turns and double clicks arrive as events between refreshes.
    const plat::input::MouseEvents events = plat::input::take_mouse_events();
    // The sum is taken as unsigned so an overflow wraps. The wheel total is never reset here.
    m.mouse.wheel = static_cast<int32_t>(static_cast<uint32_t>(m.mouse.wheel) + static_cast<uint32_t>(events.wheel));
    m.pendingDouble[0] |= events.left_double;
    m.pendingDouble[1] |= events.right_double;
    m.pendingDouble[2] |= events.middle_double;

    const plat::input::MouseState s = plat::input::mouse_state();
    MouseData& d = m.mouse;
    // The codes read the down flags from the last refresh, before the lines below overwrite them.
    d.left = ButtonCode(s.left, d.leftDown != 0);
    d.right = ButtonCode(s.right, d.rightDown != 0);
    d.middle = ButtonCode(s.middle, d.middleDown != 0);
    d.leftDown = s.left ? 1 : 0;
    d.rightDown = s.right ? 1 : 0;
    d.middleDown = s.middle ? 1 : 0;
    d.leftDouble = m.pendingDouble[0] ? 1 : 0;
    d.rightDouble = m.pendingDouble[1] ? 1 : 0;
    d.middleDouble = m.pendingDouble[2] ? 1 : 0;
    // Clearing after the copy shows each double click for exactly one refresh.
    m.pendingDouble[0] = m.pendingDouble[1] = m.pendingDouble[2] = false;
    // The delta is measured against the last stored position; the first refresh measures from 0,
    // 0.
    d.dx = s.x - d.x;
    d.dy = s.y - d.y;
    d.x = s.x;
    d.y = s.y;
}

uint32_t LogicalBits(const JoystickData& j)
{
    if (j.device == kNoDevice)
        return 0;
    uint32_t bits = 0;
    const int32_t x = j.state.axes[0];
    const int32_t y = j.state.axes[1];
    // For example, y = -40000 sets only bit 0, and x = 0 sets nothing.
    if (x < -kAxisThreshold)
        bits |= 1u << 2;
    if (x > kAxisThreshold)
        bits |= 1u << 3;
    if (y < -kAxisThreshold)
        bits |= 1u << 0;
    if (y > kAxisThreshold)
        bits |= 1u << 1;
    for (uint32_t bit = 4; bit < kZoroInputLogicalBits; ++bit) {
        const uint32_t b = j.button[bit];
        // An unmapped bit holds kNoButton, which fails the size check. A button counts only when
        // its state is exactly 1.
        if (b < j.state.buttons.size() && j.state.buttons[b] == 1)
            bits |= 1u << bit;
    }
    return bits;
}

} // namespace

bool ZoroInput_Initialize()
{
    auto& m = mod();
    // Calling it again while started returns true without reopening anything.
    if (m.started)
        return true;
    LogPrintHeading("ZoroInputクラスの初期化");
    LogPrintBold("　ジョイスティック用メモリを確保");
    LogNewLine();
    // An allocation failure is caught, so it returns false with a logged error instead of
    // throwing.
    try {
        m.joysticks = std::make_unique<JoystickRecords>();
    } catch (const std::bad_alloc&) {
        m.joysticks.reset();
    }
    if (!m.joysticks) {
        LogError("　エラー : ジョイスティック用メモリ確保に失敗");
        return false;
    }
    for (auto& j : *m.joysticks)
        ClearRecord(j);
    m.created = 0;

    if (!plat::input::open()) {
        LogError("　エラー : DirectInputオブジェクトの生成に失敗");
        LogLine("　　[ DirectX8.1以降をインストールしてください ]");
        // The records are freed, so a later Initialize starts over from allocation.
        m.joysticks.reset();
        return false;
    }
    m.directInput = true;
    CreateKeyboard();
    CreateJoysticks();
    m.started = true;
    return true;
}

void ZoroInput_Finalize()
{
    auto& m = mod();
    LogPrintHeading("ZoroInputクラスの解放");
    if (m.joysticks) {
        // Every record is scanned, but only those with a device are closed and logged.
        for (uint32_t r = 0; r < kZoroInputMaxJoysticks; ++r) {
            JoystickData& j = (*m.joysticks)[r];
            if (j.device == kNoDevice)
                continue;
            ReleaseDevice(j);
            LogPrint("ジョイスティック用デバイスの解放 [ %d ]", static_cast<int>(r));
            LogNewLine();
        }
    }
    if (m.keyboard) {
        m.keyboard = false;
        LogLine("キーボード用デバイスの解放");
    }
    if (m.directInput) {
        plat::input::close();
        m.directInput = false;
        LogLine("DirectInputオブジェクトの解放");
    }
    m.joysticks.reset();
    m.created = 0;
    m.keys.fill(0);
    m.previousKeys.fill(0);
    m.started = false;
}

void ZoroInput_Refresh()
{
    plat::input::begin_frame();
    RefreshJoystickStates();
    RefreshKeyboard();
    RefreshMouse();
}

void ZoroInput_RefreshJoystick()
{
    auto& m = mod();
    if (!m.joysticks)
        return;
    const uint32_t n = std::min(m.records, kZoroInputMaxJoysticks);
    for (uint32_t r = 0; r < n; ++r) {
        JoystickData& j = (*m.joysticks)[r];
        j.previous = j.current;
        j.current = LogicalBits(j);
        // held needs the bit in both current and previous, so it first appears on the second frame
        // down.
        j.pushed = j.current & ~j.previous;
        j.released = j.previous & ~j.current;
        j.held = j.current & j.previous;
        j.repeat = 0;
        for (uint32_t bit = 0; bit < kZoroInputLogicalBits; ++bit) {
            int32_t& counter = j.repeatCounter[bit];
            // When the bit is not held, the counter restarts, so the next hold begins again at 0.
            if ((j.held >> bit & 1) == 0) {
                counter = 0;
                continue;
            }
            const auto held = static_cast<uint32_t>(counter);
            // An interval of 0 repeats only on the first held frame instead of dividing by zero.
            if (counter == 0 || (held > m.repeatDelay && m.repeatInterval != 0 && held % m.repeatInterval == 0))
                j.repeat |= 1u << bit;
            ++counter;
        }
    }
}

// Keys hold 0 or 1 after RefreshKeyboard; a key past the table reads as not held.
bool ZoroInput_IsKeyHold(uint32_t key) { return key < plat::input::kKeyCount && mod().keys[key] == 1; }

bool ZoroInput_WasKeyHold(uint32_t key) { return key < plat::input::kKeyCount && mod().previousKeys[key] == 1; }

bool ZoroInput_IsKeyPush(uint32_t key) { return ZoroInput_IsKeyHold(key) && !ZoroInput_WasKeyHold(key); }

void ZoroInput_GetMouseData(MouseData* out)
{
    if (out != nullptr)
        *out = mod().mouse;
}

void ZoroInput_SetJoystickParameter(
    uint32_t records, bool keyboardAsJoystick, uint32_t repeatDelay, uint32_t repeatInterval)
{
    auto& m = mod();
    // Clamped so RefreshJoystick never walks past the record array.
    m.records = std::min(records, kZoroInputMaxJoysticks);
    m.keyboardAsJoystick = keyboardAsJoystick;
    m.repeatDelay = repeatDelay;
    m.repeatInterval = repeatInterval;
}

void ZoroInput_SetJoystickButton(uint32_t record, uint32_t bit, uint32_t button)
{
    auto& m = mod();
    // Only bits 4 and up can be mapped. Any argument out of range is ignored without a log.
    if (!m.joysticks || record >= kZoroInputMaxJoysticks || bit < 4 || bit >= kZoroInputLogicalBits
        || button >= plat::input::kButtonCount)
        return;
    (*m.joysticks)[record].button[bit] = button;
}

bool ZoroInput_GetJoystickState(uint32_t record, uint32_t word, uint32_t bit)
{
    const auto& m = mod();
    if (!m.joysticks || record >= kZoroInputMaxJoysticks || bit >= kZoroInputLogicalBits)
        return false;
    const JoystickData& j = (*m.joysticks)[record];
    uint32_t value = 0;
    // word picks one of the six words; an unknown word returns false.
    switch (word) {
    case kJoyWordPushed:
        value = j.pushed;
        break;
    case kJoyWordReleased:
        value = j.released;
        break;
    case kJoyWordHeld:
        value = j.held;
        break;
    case kJoyWordRepeat:
        value = j.repeat;
        break;
    case kJoyWordCurrent:
        value = j.current;
        break;
    case kJoyWordPrevious:
        value = j.previous;
        break;
    default:
        return false;
    }
    return (value >> bit & 1) != 0;
}

bool ZoroInput_GetControllerState(uint32_t record, JoystickState* out)
{
    const auto& m = mod();
    // Only created records with an open device report. out may be null, which just tests presence.
    if (!m.joysticks || record >= m.created || (*m.joysticks)[record].device == kNoDevice)
        return false;
    if (out)
        *out = (*m.joysticks)[record].state;
    return true;
}

void ZoroInput_OnMouseWheel(int16_t delta)
{
    auto& w = mod().mouse.wheel;
    // The delta is sign-extended, then added as unsigned, so it wraps like the refresh's sum.
    w = static_cast<int32_t>(static_cast<uint32_t>(w) + static_cast<uint32_t>(static_cast<int32_t>(delta)));
}

// Held until the next RefreshMouse shows it once and clears it.
void ZoroInput_OnLeftDoubleClick() { mod().pendingDouble[0] = true; }
void ZoroInput_OnRightDoubleClick() { mod().pendingDouble[1] = true; }
void ZoroInput_OnMiddleDoubleClick() { mod().pendingDouble[2] = true; }
