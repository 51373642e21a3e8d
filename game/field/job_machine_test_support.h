#pragma once
// Test frame for the jobs' machines: the field's globals, the game's pads on the scripted
// keyboard and a player of a job in slot 0, driven a frame at a time through UpdatePlayer or
// one machine call at a time.
#include <cstdint>
#include <initializer_list>

#include "game/field/command_input.h"
#include "game/field/conversation_test_support.h"
#include "game/field/particles.h"
#include "game/field/player_control.h"
#include "game/field/player_sprite_set.h"
#include "game/framework/pad.h"
#include "game/framework/scene_globals.h"
#include "game/framework/se_bank.h"
#include "platform/input/dik_codes.h"

namespace fieldtest {

// Pad 0's keys: arrows, Z weak, X strong, C jump, V skill, left Ctrl the shortcut.
class JobMachineFixture : public InputFieldTest {
protected:
    void SetUp() override
    {
        InputFieldTest::SetUp();
        EnterField(1, 0, 0);
        ResetPartySpriteSets();
        ClearParticles();
        SeBank::Reset();
    }
    void TearDown() override
    {
        Keys({ DIK_Z, DIK_X, DIK_C, DIK_V, DIK_LCONTROL, DIK_UP, DIK_DOWN, DIK_LEFT, DIK_RIGHT }, false);
        InputFieldTest::TearDown();
    }
    GameObject* Place(int32_t job, int32_t slot = 0)
    {
        GameObject* p = PlacePlayer(slot, 300, 300, job);
        p->spriteSet = &PartySpriteSets[static_cast<size_t>(slot)];
        if (slot == 0)
            player = p;
        return p;
    }
    static void Keys(std::initializer_list<uint32_t> keys, bool down)
    {
        for (uint32_t key : keys)
            plat::input::set_key(key, down);
    }
    // Lets the pads take the keys as they now are.
    static void Settle() { ScriptedGameInput::Settle(); }
    // Holds keys down, then pushes one more and reads the pads until the push is taken.
    static void Push(std::initializer_list<uint32_t> held, uint32_t push)
    {
        Keys(held, true);
        Settle();
        Keys({ push }, true);
        for (int i = 0; i < 6; ++i) {
            Frame();
            for (uint32_t b = 1; b <= 5; ++b)
                if (PlayerButtonPushed(PartyObjects[0], b))
                    return;
        }
    }
    // One play frame of slot 0's player on the pads as they are, then the pads' next frame. The
    // frame counter keeps away from the regeneration ticks, so HP and SP move only by the test.
    void Step()
    {
        SceneFrameCounter = ++frame;
        UpdatePlayer(player);
        Frame();
    }

    GameObject* player = nullptr;
    int32_t frame = 1;
};

} // namespace fieldtest
