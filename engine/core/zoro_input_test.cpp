/*
 * Tests for ZoroInput that run against the platform layer's scripted input instead of real
 * devices. Each test stops the module and resets the scripted keyboard, mouse, focus and
 * controllers. It then attaches fake controllers, starts the module with button assignments, and
 * scripts device states. Frame does one refresh, and the test reads the keys, joystick words or
 * mouse data that result. Controllers take records in the order they were attached.
 */
#include "engine/core/zoro_input.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "engine/core/log.h"
#include "platform/input/input.h"

namespace {

namespace in = plat::input;

// A scripted controller whose axes report -65535..65535, so raw values are the normalised ones.
in::ScriptedJoystick WideJoystick()
{
    in::ScriptedJoystick j;
    j.caps.axes = 2;
    for (auto& r : j.ranges)
        r = { -65535, 65535 };
    return j;
}

class ZoroInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The module's state outlives a test, so stopping it here means a test that failed
        // half-way can't leave the next one with a started module.
        ZoroInput_Finalize();
        in::set_scripted(true);
        in::reset_scripted();
    }
    void TearDown() override
    {
        ZoroInput_Finalize();
        in::reset_scripted();
    }

    // Same order as a pump step: the device reads come first, and only then are controller states
    // turned into logical bits and edges.
    static void Frame()
    {
        ZoroInput_Refresh();
        ZoroInput_RefreshJoystick();
    }
    // Only records 0-3 get assignments here: physical buttons 0-12 go to logical bits 4-16, so
    // physical button 2 is bit 6. Records 4 and up keep none, which UnassignedBitsReadNoButton
    // relies on.
    static void Start(uint32_t records = 8)
    {
        ASSERT_TRUE(ZoroInput_Initialize());
        for (uint32_t r = 0; r < 4; ++r)
            for (uint32_t b = 0; b <= 12; ++b)
                ZoroInput_SetJoystickButton(r, b + 4, b);
        // With a delay of 30 and an interval of 3, a held bit repeats at held-frame counter 0,
        // then at 30 + 3 = 33, and then every third frame.
        ZoroInput_SetJoystickParameter(records, true, 30, 3);
    }
    // Each call replaces the controller's whole state, so calling without a button releases
    // whatever was pressed before.
    static void Stick(int device, int32_t x, int32_t y, int button = -1)
    {
        in::JoystickRaw raw;
        raw.axes[0] = x;
        raw.axes[1] = y;
        if (button >= 0)
            raw.buttons[static_cast<size_t>(button)] = in::kKeyDown;
        in::set_scripted_joystick_state(device, raw);
    }
    static bool Word(uint32_t record, uint32_t word, uint32_t bit)
    {
        return ZoroInput_GetJoystickState(record, word, bit);
    }
};

TEST_F(ZoroInputTest, KeyPushIsTheFirstHeldFrameOnly)
{
    // Before the module starts every query reads nothing.
    in::set_key(DIK_Z, true);
    // The key is down but the module is not started, so the refresh fills nothing.
    Frame();
    EXPECT_FALSE(ZoroInput_IsKeyHold(DIK_Z));

    Start();
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
        EXPECT_TRUE(ZoroInput_IsKeyHold(DIK_Z));
        // Frame 0 is the first frame with the key down, so it is a push. From frame 1 on, the
        // previous table also holds the key, so it is no longer a push and WasKeyHold turns true.
        EXPECT_EQ(ZoroInput_IsKeyPush(DIK_Z), frame == 0) << frame;
        EXPECT_EQ(ZoroInput_WasKeyHold(DIK_Z), frame > 0) << frame;
    }
    in::set_key(DIK_Z, false);
    Frame();
    EXPECT_FALSE(ZoroInput_IsKeyHold(DIK_Z));
    EXPECT_TRUE(ZoroInput_WasKeyHold(DIK_Z));
    EXPECT_FALSE(ZoroInput_IsKeyPush(DIK_Z));

    // Key numbers past the table read nothing.
    for (uint32_t key : { 256u, 0x1000u, 0xFFFFFFFFu }) {
        EXPECT_FALSE(ZoroInput_IsKeyHold(key));
        EXPECT_FALSE(ZoroInput_WasKeyHold(key));
        EXPECT_FALSE(ZoroInput_IsKeyPush(key));
    }
}

TEST_F(ZoroInputTest, FocusLossClearsBothKeyTables)
{
    Start();
    in::set_key(DIK_X, true);
    Frame();
    Frame();
    // Losing focus empties the previous table as well as the current one. When focus returns with
    // X still down, the key reads as a fresh push.
    in::set_focus(false);
    Frame();
    EXPECT_FALSE(ZoroInput_IsKeyHold(DIK_X));
    EXPECT_FALSE(ZoroInput_WasKeyHold(DIK_X));
    in::set_focus(true);
    in::set_key(DIK_X, true);
    Frame();
    EXPECT_TRUE(ZoroInput_IsKeyPush(DIK_X));
}

TEST_F(ZoroInputTest, AxesAndButtonsBecomeLogicalBitsWithEdges)
{
    const int dev = in::attach_scripted_joystick(WideJoystick());
    Start();
    struct Case {
        int32_t x, y;
        uint32_t expected; // current word
    };
    // Thresholds on the positive side: 32769 lights down but 32768 does not. On the negative side
    // -40000 lights left and -30000 lights nothing. The corner case shows both axes light their
    // bits in the same frame.
    const Case cases[] = {
        { -40000, 0, 1u << 2 },
        { -30000, 0, 0 },
        { 40000, 0, 1u << 3 },
        { 0, -40000, 1u << 0 },
        { 0, 32769, 1u << 1 },
        { 0, 32768, 0 },
        { -65535, 65535, (1u << 2) | (1u << 1) },
    };
    for (const auto& c : cases) {
        Stick(dev, c.x, c.y);
        Frame();
        for (uint32_t bit = 0; bit < 4; ++bit)
            EXPECT_EQ(Word(0, kJoyWordCurrent, bit), (c.expected >> bit & 1) != 0)
                << c.x << "," << c.y << " bit " << bit;
    }

    // Physical button 2 is logical bit 6: pushed, then held, then released.
    Stick(dev, 0, 0, 2);
    // Held needs the bit in both the current and previous words, so the first frame is pushed
    // only.
    Frame();
    EXPECT_TRUE(Word(0, kJoyWordPushed, 6));
    EXPECT_FALSE(Word(0, kJoyWordHeld, 6));
    Frame();
    EXPECT_FALSE(Word(0, kJoyWordPushed, 6));
    EXPECT_TRUE(Word(0, kJoyWordHeld, 6));
    EXPECT_TRUE(Word(0, kJoyWordPrevious, 6));
    Stick(dev, 0, 0);
    Frame();
    EXPECT_TRUE(Word(0, kJoyWordReleased, 6));
    EXPECT_FALSE(Word(0, kJoyWordHeld, 6));
}

TEST_F(ZoroInputTest, HeldBitRepeatsAtCounters0And33ThenEveryThird)
{
    const int dev = in::attach_scripted_joystick(WideJoystick());
    Start();
    Stick(dev, 0, 0, 0);
    Frame(); // pushed: not a held frame
    EXPECT_FALSE(Word(0, kJoyWordRepeat, 4));
    // The counter counts held frames, not pushed ones, which is why the push frame above comes
    // before counter 0.
    for (int counter = 0; counter <= 45; ++counter) {
        Frame();
        const bool expected
            = counter == 0 || counter == 33 || counter == 36 || counter == 39 || counter == 42 || counter == 45;
        EXPECT_EQ(Word(0, kJoyWordRepeat, 4), expected) << "counter " << counter;
    }
    Stick(dev, 0, 0);
    Frame();
    Stick(dev, 0, 0, 0);
    // This is the push frame after the release; the next Frame is held-frame counter 0 again.
    Frame();
    Frame();
    EXPECT_TRUE(Word(0, kJoyWordRepeat, 4)); // the counter starts over after a release

    // An interval of 0 repeats only on the first held frame.
    ZoroInput_SetJoystickParameter(8, true, 0, 0);
    for (int i = 0; i < 5; ++i) {
        Frame();
        EXPECT_FALSE(Word(0, kJoyWordRepeat, 4));
    }
}

TEST_F(ZoroInputTest, CalibrationComesFromTheDeviceRange)
{
    in::ScriptedJoystick j;
    j.caps.axes = 2;
    j.ranges[0] = { 0, 1000 };
    // A range whose minimum equals its maximum can't be scaled, so the axis reads centred.
    j.ranges[1] = { 7, 7 }; // empty range: the axis reads centred
    const int dev = in::attach_scripted_joystick(j);
    Start();
    Stick(dev, 1000, 1000);
    Frame();
    // 1000 is the top of 0..1000, so the axis is fully right. On the empty-range axis the y of
    // 1000 lights neither up nor down.
    EXPECT_TRUE(Word(0, kJoyWordCurrent, 3));
    EXPECT_FALSE(Word(0, kJoyWordCurrent, 1));
    EXPECT_FALSE(Word(0, kJoyWordCurrent, 0));
    // 500 is the midpoint of 0..1000, so it maps to centre.
    Stick(dev, 500, 0);
    Frame();
    for (uint32_t bit = 0; bit < 4; ++bit)
        EXPECT_FALSE(Word(0, kJoyWordCurrent, bit));
}

TEST_F(ZoroInputTest, AFailedControllerClearsOnlyItsOwnState)
{
    in::ScriptedJoystick broken = WideJoystick();
    // The broken controller still takes record 0, and failing its range read leaves only that
    // record empty.
    broken.range_fails = true;
    in::attach_scripted_joystick(broken);
    const int good = in::attach_scripted_joystick(WideJoystick());
    const int third = in::attach_scripted_joystick(WideJoystick());
    Start();
    Stick(good, -65535, 0, 1);
    Stick(third, 65535, 0);
    Frame();
    // A second frame is needed before the held word can be set. Bit 5 is physical button 1 under
    // Start's assignment.
    Frame();
    EXPECT_FALSE(Word(0, kJoyWordCurrent, 2));
    EXPECT_TRUE(Word(1, kJoyWordHeld, 2));
    EXPECT_TRUE(Word(1, kJoyWordHeld, 5));
    EXPECT_TRUE(Word(2, kJoyWordHeld, 3));

    // A controller unplugged mid-run reads as nothing pressed; the one after it still reads.
    in::detach_scripted_joystick(good);
    Frame();
    EXPECT_FALSE(Word(1, kJoyWordCurrent, 2));
    EXPECT_TRUE(Word(1, kJoyWordReleased, 2));
    EXPECT_TRUE(Word(2, kJoyWordHeld, 3));
}

TEST_F(ZoroInputTest, UnassignedBitsReadNoButton)
{
    // Records 4 and up get no button assignment from the game: their button 0 must not light
    // every logical bit.
    std::vector<int> devs;
    for (int i = 0; i < 6; ++i)
        devs.push_back(in::attach_scripted_joystick(WideJoystick()));
    Start();
    for (int d : devs)
        Stick(d, 0, 0, 0);
    Frame();
    for (uint32_t bit = 4; bit < kZoroInputLogicalBits; ++bit) {
        EXPECT_FALSE(Word(5, kJoyWordCurrent, bit)) << bit;
        EXPECT_EQ(Word(0, kJoyWordCurrent, bit), bit == 4) << bit; // only the assigned bit
    }
    // An assignment made mid-run is used from the next refresh.
    ZoroInput_SetJoystickButton(5, 20, 0);
    Frame();
    EXPECT_TRUE(Word(5, kJoyWordCurrent, 20));
}

TEST_F(ZoroInputTest, IndicesAreRangeChecked)
{
    for (int i = 0; i < 18; ++i)
        in::attach_scripted_joystick(WideJoystick());
    // 18 controllers and 1000 records are asked for, but records stop at kZoroInputMaxJoysticks.
    Start(1000); // more records than exist: capped at 16
    ZoroInput_SetJoystickButton(16, 4, 0);
    ZoroInput_SetJoystickButton(0xFFFFFFFF, 4, 0);
    ZoroInput_SetJoystickButton(0, 24, 0);
    ZoroInput_SetJoystickButton(0, 3, 0); // directions are not assignable
    ZoroInput_SetJoystickButton(0, 5, 16); // no such physical button
    ZoroInput_SetJoystickButton(0, 5, 0xFFFFFFFF);
    for (int i = 0; i < 18; ++i)
        Stick(i, -65535, 0, 1);
    Frame();
    EXPECT_TRUE(Word(0, kJoyWordCurrent, 5)); // the bad assignments left button 1 in place
    // Record 15 has no button assignments, yet directions need none, so the left axis still lights
    // bit 2.
    EXPECT_TRUE(Word(15, kJoyWordCurrent, 2)); // all 16 records refresh, none past them
    EXPECT_FALSE(ZoroInput_GetJoystickState(16, kJoyWordCurrent, 0));
    EXPECT_FALSE(ZoroInput_GetJoystickState(0, 6, 0));
    EXPECT_FALSE(ZoroInput_GetJoystickState(0, kJoyWordCurrent, 24));
    EXPECT_FALSE(ZoroInput_GetJoystickState(0, kJoyWordCurrent, 32));
    EXPECT_FALSE(ZoroInput_GetJoystickState(0, kJoyWordCurrent, 0xFFFFFFFF));
}

TEST_F(ZoroInputTest, RecordsWithoutADeviceReportNothing)
{
    Start();
    for (int i = 0; i < 3; ++i)
        Frame();
    for (uint32_t r = 0; r < kZoroInputMaxJoysticks; ++r)
        for (uint32_t w = 0; w <= 5; ++w)
            for (uint32_t b = 0; b < kZoroInputLogicalBits; ++b)
                ASSERT_FALSE(ZoroInput_GetJoystickState(r, w, b));
}

TEST_F(ZoroInputTest, MouseButtonCodesMovementWheelAndDoubleClicks)
{
    // The mouse needs no start.
    MouseData m {};
    in::set_mouse_position(10, 20);
    Frame();
    in::set_mouse_position(15, 12);
    // Traced: dx = 15 - 10 = 5 and dy = 12 - 20 = -8. Left went from up to down in this refresh,
    // so it reads pressed.
    in::set_mouse_buttons(true, false, false);
    Frame();
    ZoroInput_GetMouseData(&m);
    EXPECT_EQ(m.x, 15);
    EXPECT_EQ(m.y, 12);
    EXPECT_EQ(m.dx, 5);
    EXPECT_EQ(m.dy, -8);
    EXPECT_EQ(m.left, kMousePressed);
    EXPECT_EQ(m.leftDown, 1);
    EXPECT_EQ(m.right, kMouseUp);
    Frame();
    ZoroInput_GetMouseData(&m);
    EXPECT_EQ(m.left, kMouseHeld);
    // There is no movement since the last refresh, so the delta drops back to 0.
    EXPECT_EQ(m.dx, 0);
    in::set_mouse_buttons(false, false, false);
    Frame();
    ZoroInput_GetMouseData(&m);
    EXPECT_EQ(m.left, kMouseReleased);
    Frame();
    ZoroInput_GetMouseData(&m);
    EXPECT_EQ(m.left, kMouseUp);

    // Pressed and released between two refreshes: not seen.
    in::set_mouse_buttons(false, false, true);
    in::set_mouse_buttons(false, false, false);
    Frame();
    ZoroInput_GetMouseData(&m);
    EXPECT_EQ(m.middle, kMouseUp);

    const int32_t wheel = m.wheel;
    // The platform wheel input and the window-procedure entry add up to a net of 360 - 120 = 240.
    in::add_mouse_wheel(360);
    ZoroInput_OnMouseWheel(-120);
    // The two double-click sources together set the left and right flags. Each flag lasts one
    // refresh.
    in::add_double_click(1);
    ZoroInput_OnLeftDoubleClick();
    Frame();
    ZoroInput_GetMouseData(&m);
    EXPECT_EQ(m.wheel, wheel + 240);
    EXPECT_EQ(m.leftDouble, 1);
    EXPECT_EQ(m.rightDouble, 1);
    EXPECT_EQ(m.middleDouble, 0);
    Frame();
    ZoroInput_GetMouseData(&m);
    EXPECT_EQ(m.wheel, wheel + 240); // never reset
    EXPECT_EQ(m.leftDouble, 0);
    EXPECT_EQ(m.rightDouble, 0);
    // A null output must be tolerated and simply ignored.
    ZoroInput_GetMouseData(nullptr);
}

TEST_F(ZoroInputTest, StartAndStopAreLoggedAndStopIsSafeTwice)
{
    // The process id keeps concurrent test runs from sharing a log directory.
    const std::string dir = ::testing::TempDir() + "zoro_input_log_" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/log";
    LogSetFile(path.c_str(), "html");
    LogOpen("test");
    in::ScriptedJoystick j = WideJoystick();
    // Ten buttons here so that the logged capability line can be checked for that count along with
    // the two axes.
    j.caps.buttons = 10;
    in::attach_scripted_joystick(j);
    Start();
    ZoroInput_Finalize();
    // A second stop must not fail or log device releases again.
    ZoroInput_Finalize();
    LogClose();
    // The log adds the type given to LogSetFile as an extension, so the file read back is path
    // plus ".html".
    std::ifstream f(path + ".html", std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    const std::string log = ss.str();
    for (const char* text : { "ZoroInputクラスの初期化", "　ジョイスティック用メモリを確保", "キー キーボード",
             "　　使用可能な最大ジョイスティック数 [ 16 ]", "　　　2軸 10ボタン 1Pov", "　　　ForceFeedback　[ NO ]",
             "　　　( -65535 ～ 65535 )", "ZoroInputクラスの解放", "ジョイスティック用デバイスの解放 [ 0 ]",
             "キーボード用デバイスの解放", "DirectInputオブジェクトの解放" })
        EXPECT_NE(log.find(text), std::string::npos) << text;
    std::filesystem::remove_all(dir);
    // Clears the log target so later tests don't write into a directory that has just been
    // removed.
    LogSetFile(nullptr, nullptr);
}

} // namespace
