#include "game/framework/box_answer_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/framework/input_test_frame.h"

namespace {

namespace in = plat::input;

class BoxAnswerKeysTest : public InputTestFrame { };

bool Holds(const BoxKeyList& list, AppBoxKey key)
{
    const auto view = list.View();
    return std::any_of(
        view.begin(), view.end(), [&](const AppBoxKey& k) { return k.record == key.record && k.code == key.code; });
}

constexpr AppBoxKey Key(uint32_t dik) { return { APP_BOX_KEYBOARD, dik }; }

TEST_F(BoxAnswerKeysTest, FollowTheKeyTableOfEveryPlayer)
{
    struct Case {
        const char* name;
        uint32_t pad0Ok, pad0Cancel; // physical buttons of pad 0's slots 1 and 2
        std::vector<AppBoxKey> ok, notOk, cancel;
    };
    // Controller c's button b is its logical bit 4 + b, as the game's pads read it.
    const std::vector<Case> cases {
        { "as the game starts: Z and W, X and E, each controller's first and second button", 1, 2,
            { Key(DIK_Z), Key(DIK_W), { 0, 4 }, { 1, 4 }, { 2, 4 }, { 3, 4 } }, { Key(DIK_X), { 0, 5 } },
            { Key(DIK_X), Key(DIK_E), { 0, 5 }, { 3, 5 } } },
        { "player 1 swapped OK and cancel", 2, 1, { Key(DIK_X), Key(DIK_W), { 0, 5 }, { 1, 4 } },
            { Key(DIK_Z), { 0, 4 } }, { Key(DIK_Z), Key(DIK_E), { 0, 4 }, { 1, 5 } } },
        { "player 1's OK on the jump button", 3, 2, { Key(DIK_C), { 0, 6 } }, { Key(DIK_Z) }, { Key(DIK_X) } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyConfig.Reset();
        KeyConfig.entry[0][0] = c.pad0Ok;
        KeyConfig.entry[0][1] = c.pad0Cancel;
        const BoxKeyLists lists = PlayersBoxKeys();
        for (const AppBoxKey& key : c.ok)
            EXPECT_TRUE(Holds(lists.ok, key)) << key.record << " " << key.code;
        for (const AppBoxKey& key : c.notOk)
            EXPECT_FALSE(Holds(lists.ok, key)) << key.record << " " << key.code;
        for (const AppBoxKey& key : c.cancel)
            EXPECT_TRUE(Holds(lists.cancel, key)) << key.record << " " << key.code;
        // Directions never answer a box: they move its cursor, or the player.
        EXPECT_FALSE(Holds(lists.ok, Key(DIK_LEFT)));
        EXPECT_FALSE(Holds(lists.ok, { 0, 2 }));
    }
    KeyConfig.Reset();
}

TEST_F(BoxAnswerKeysTest, PlayedKeysAreEveryKeyOfEveryPlayersBlock)
{
    const BoxKeyLists lists = PlayersBoxKeys();
    auto played
        = [&](uint32_t dik) { return std::find(lists.played.begin(), lists.played.end(), dik) != lists.played.end(); };
    // Directions and buttons of all four keyboard blocks; Y is player 2's up.
    for (uint32_t dik : { DIK_UP, DIK_LEFT, DIK_Z, DIK_X, DIK_LCONTROL, DIK_F, DIK_Y, DIK_G, DIK_W, DIK_5, DIK_AT,
             DIK_RBRACKET, DIK_L, DIK_SLASH })
        EXPECT_TRUE(played(dik)) << dik;
    // What is left to answer a question no press meant for the game may answer.
    for (uint32_t dik : { DIK_RETURN, DIK_NUMPADENTER, DIK_SPACE, DIK_ESCAPE, DIK_N })
        EXPECT_FALSE(played(dik)) << dik;
}

TEST_F(BoxAnswerKeysTest, AControllersBitIsThePressOfItsButton)
{
    const BoxKeyLists lists = PlayersBoxKeys();
    ASSERT_TRUE(Holds(lists.ok, { 2, 4 }));
    in::JoystickRaw first;
    first.buttons[0] = in::kKeyDown;
    in::set_scripted_joystick_state(2, first);
    Frame();
    EXPECT_TRUE(ZoroInput_GetJoystickState(2, kJoyWordPushed, 4));
    EXPECT_FALSE(ZoroInput_GetJoystickState(2, kJoyWordPushed, 5));
    in::set_scripted_joystick_state(2, {});
    Frame();
}

} // namespace
