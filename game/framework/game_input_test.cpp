/*
 * Drives the scripted input backend frame by frame and reads back what the pads report. As the
 * checks show, a pad takes a new mask only after it has stayed unchanged for its debounce window
 * of 2 frames. Pushed and released therefore appear one frame late, and a one-frame tap never
 * appears. The cases also cover the keyboard blocks, removing a binding, controller bits and the
 * clamping of pad sizes.
 */
#include "game/framework/game_input.h"

#include <gtest/gtest.h>

#include "engine/core/zoro_input.h"
#include "game/framework/input_test_frame.h"
#include "platform/input/input.h"

namespace {

namespace in = plat::input;

class PadTest : public InputTestFrame { };

TEST_F(PadTest, KeyHeldTwoFramesIsPushedOneFrameLate)
{
    Pad* pad = GetGameInput()->GetPad(0);
    in::set_key(DIK_Z, true); // frame t
    Frame();
    EXPECT_FALSE(pad->Check(kPadPushed, PadButton(1)));
    EXPECT_FALSE(pad->Check(kPadHeld, PadButton(1)));
    Frame(); // t + 1
    EXPECT_TRUE(pad->Check(kPadPushed, PadButton(1)));
    EXPECT_TRUE(pad->Check(kPadHeld, PadButton(1)));
    for (int i = 0; i < 3; ++i) {
        Frame();
        EXPECT_FALSE(pad->Check(kPadPushed, PadButton(1)));
        EXPECT_TRUE(pad->Check(kPadHeld, PadButton(1)));
    }
    in::set_key(DIK_Z, false);
    Frame();
    // The release shows one frame after the key goes up, just like the push.
    EXPECT_FALSE(pad->Check(kPadReleased, PadButton(1)));
    Frame();
    EXPECT_TRUE(pad->Check(kPadReleased, PadButton(1)));
    EXPECT_TRUE(pad->Check(kPadNotHeld, PadButton(1)));
    Frame();
    EXPECT_FALSE(pad->Check(kPadReleased, PadButton(1)));
}

TEST_F(PadTest, OneFrameTapIsLost)
{
    Pad* pad = GetGameInput()->GetPad(0);
    in::set_key(DIK_X, true);
    Frame();
    in::set_key(DIK_X, false);
    for (int i = 0; i < 4; ++i) {
        Frame();
        EXPECT_FALSE(pad->Check(kPadPushed, PadButton(2)));
        EXPECT_FALSE(pad->Check(kPadHeld, PadButton(2)));
    }
}

TEST_F(PadTest, SecondKeyOnALaterFrameIsTheOnlyOnePushed)
{
    Pad* pad = GetGameInput()->GetPad(0);
    in::set_key(DIK_Z, true);
    Frame();
    Frame();
    EXPECT_TRUE(pad->Check(kPadPushed, PadButton(1)));
    in::set_key(DIK_X, true);
    Frame();
    Frame();
    EXPECT_TRUE(pad->Check(kPadPushed, PadButton(2)));
    EXPECT_FALSE(pad->Check(kPadPushed, PadButton(1)));
    EXPECT_TRUE(pad->Check(kPadHeld, PadButton(1) | PadButton(2)));
    uint8_t exact = 0;
    pad->Check(kPadHeld, PadButton(1) | PadButton(2), 0xFFFFFFFF, &exact);
    // exact is expected to be 1 when the held bits equal the mask asked for, here both buttons. It
    // is 0 when button 1 alone is asked for while button 2 is also held.
    EXPECT_EQ(exact, 1);
    pad->Check(kPadHeld, PadButton(1), 0xFFFFFFFF, &exact);
    EXPECT_EQ(exact, 0);
    EXPECT_FALSE(pad->Check(kPadNotHeld, PadButton(1) | PadButton(2)));
    in::set_key(DIK_X, false);
    Frame();
    Frame();
    // Not held: true while either of the two is up.
    EXPECT_TRUE(pad->Check(kPadNotHeld, PadButton(1) | PadButton(2)));
    // An unknown check kind, 7, is expected to answer false.
    EXPECT_FALSE(pad->Check(7, PadButton(1)));
}

TEST_F(PadTest, MappingsAndKeyBlocks)
{
    struct Case {
        uint32_t pad, key, bit;
    };
    const Case cases[] = {
        { 0, DIK_UP, kPadUp },
        { 0, DIK_F, PadButton(6) },
        { 0, DIK_LCONTROL, PadButton(5) },
        { 1, DIK_Y, kPadUp },
        { 1, DIK_Q, PadButton(5) },
        { 1, DIK_5, PadButton(8) }, // not button 6
        { 2, DIK_AT, kPadUp },
        { 2, DIK_COLON, kPadDown },
        { 2, DIK_SEMICOLON, kPadLeft },
        { 2, DIK_RBRACKET, kPadRight },
        { 3, DIK_L, kPadUp },
        { 3, DIK_SLASH, kPadRight },
    };
    for (const auto& c : cases) {
        in::set_key(c.key, true);
        Frame();
        Frame();
        // Every other pad must show an empty mask, so no key reaches beyond its own block.
        for (uint32_t p = 0; p < 8; ++p)
            EXPECT_EQ(GetGameInput()->GetPad(p)->GetMask(), p == c.pad ? c.bit : 0u) << c.key << " pad " << p;
        in::set_key(c.key, false);
        // Settling clears the edges before the next case, so its key does not mix with this one.
        Settle();
    }

    // Removing a key binding without adding one.
    Pad* pad = GetGameInput()->GetPad(3);
    // kMapRemove in the key slot drops pad 3's up binding. The re-add at the end restores it,
    // since the one-time input set-up is shared by later tests.
    pad->SetKeyMapping(kPadUp, kMapRemove, kMapKeyboard, -1);
    in::set_key(DIK_L, true);
    Frame();
    Frame();
    EXPECT_EQ(pad->GetMask(), 0u);
    pad->SetKeyMapping(kPadUp, DIK_L, kMapKeyboard, -1);
    EXPECT_EQ(pad->GetDebounceWindow(), 2u);
}

TEST_F(PadTest, ControllerButtonReachesThePadThroughTheHeldWord)
{
    Pad* pad = GetGameInput()->GetPad(5);
    in::JoystickRaw raw;
    raw.axes[0] = -32768; // left
    raw.buttons[0] = in::kKeyDown;
    in::set_scripted_joystick_state(5, raw);
    std::vector<uint32_t> masks;
    for (int i = 0; i < 4; ++i) {
        Frame();
        masks.push_back(pad->GetMask());
    }
    // Engine pushed on frame 0, held from 1, accepted by the pad's window on frame 2. Controller 5
    // has no button assignment, so only the direction arrives.
    EXPECT_EQ(masks, (std::vector<uint32_t> { 0, 0, kPadLeft, kPadLeft }));

    Pad* pad1 = GetGameInput()->GetPad(1);
    in::set_scripted_joystick_state(1, raw);
    for (int i = 0; i < 3; ++i)
        Frame();
    // Controller 1 received button assignments in Init, so the same raw state reports left plus
    // button 1 after three frames.
    EXPECT_EQ(pad1->GetMask(), kPadLeft | PadButton(1));
}

TEST(PadAlone, WindowAndSizesAreClamped)
{
    // Sizes of 0 must still give a pad whose Update and Check can run.
    Pad tiny(0, 0, 0);
    tiny.SetDebounceWindow(0);
    EXPECT_EQ(tiny.GetDebounceWindow(), 1u);
    tiny.Update();
    EXPECT_FALSE(tiny.Check(kPadHeld, PadButton(1)));
    Pad p(0, 3, 2);
    EXPECT_EQ(p.GetDebounceWindow(), 3u); // default 5, capped at the ring
    p.SetDebounceWindow(100);
    EXPECT_EQ(p.GetDebounceWindow(), 3u);
    // Eight pads exist at indices 0-7, so index 8 is past the end and gives null.
    EXPECT_EQ(GetGameInput()->GetPad(8), nullptr);
}

} // namespace
