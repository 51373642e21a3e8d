#pragma once
// Test frame for the jobs' machines: the field's globals, the game's pads on the scripted
// keyboard and a player of a job in slot 0, driven a frame at a time through UpdatePlayer or
// one machine call at a time.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "game/field/actors/player_control.h"
#include "game/field/interface/particles.h"
#include "game/field/records/command_input.h"
#include "game/field/records/player_sprite_set.h"
#include "game/framework/pad.h"
#include "game/framework/scene_globals.h"
#include "game/framework/se_bank.h"
#include "platform/input/dik_codes.h"
#include "tests/support/field/conversation_test_support.h"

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
        ReleaseAll();
        InputFieldTest::TearDown();
    }
    GameObject* Place(int32_t job, int32_t slot = 0, int32_t x = 300, int32_t depth = 300)
    {
        GameObject* p = PlacePlayer(slot, x, depth, job);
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
    static void ReleaseAll()
    {
        Keys({ DIK_Z, DIK_X, DIK_C, DIK_V, DIK_LCONTROL, DIK_UP, DIK_DOWN, DIK_LEFT, DIK_RIGHT }, false);
    }
    // Lets the pads take the keys as they now are.
    static void Settle() { ScriptedGameInput::Settle(); }
    // Whether slot 0's pad took a push of a button or a direction this frame.
    static bool AnyPush()
    {
        for (uint32_t b = 1; b <= 5; ++b)
            if (PlayerButtonPushed(PartyObjects[0], b))
                return true;
        for (uint32_t dir : { kPadUp, kPadDown, kPadLeft, kPadRight })
            if (PlayerDirPushed(PartyObjects[0], dir))
                return true;
        return false;
    }
    // Holds keys down, then pushes one more and reads the pads until the push is taken; false
    // when it never is.
    static bool Push(std::initializer_list<uint32_t> held, uint32_t push)
    {
        Keys(held, true);
        Settle();
        Keys({ push }, true);
        for (int i = 0; i < 6; ++i) {
            Frame();
            if (AnyPush())
                return true;
        }
        return false;
    }
    // Play frames of slot 0's player on the pads as they are, each followed by the pads' next
    // frame. The frame counter keeps away from the regeneration ticks, so HP and SP move only by
    // the test.
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            SceneFrameCounter = ++frame;
            UpdatePlayer(player);
            Frame();
        }
    }
    // Slot 0's player in the weak combo's row, at this pose and time into it.
    void InCombo(int32_t frameIndex, int32_t actionTime)
    {
        player->action = 11;
        player->animRow = 11;
        player->frameIndex = frameIndex;
        player->actionTime = actionTime;
    }
    // The shortcut held four frames, then the button pushed: plays up to eight frames until slot
    // 0's player is in the skill (the keys stay down).
    void StartShortcutSkill(uint32_t button, int32_t skill)
    {
        Keys({ DIK_LCONTROL }, true);
        Step(4);
        Keys({ button }, true);
        for (int i = 0; i < 8 && player->action != skill; ++i)
            Step();
    }
    // Slot 0's direction history, oldest entry first and the last one the newest.
    void SetHistory(const std::vector<int32_t>& entries)
    {
        player->cmdHistory.fill(kDirNeutral);
        player->cmdIndex = static_cast<int32_t>(entries.size()) - 1;
        for (size_t i = 0; i < entries.size(); ++i)
            player->cmdHistory[i] = entries[i];
    }
    static std::vector<GameObject*> Shots(int32_t type)
    {
        std::vector<GameObject*> found;
        for (GameObject* s : ShotObjects)
            if (s != nullptr && s->type == type)
                found.push_back(s);
        return found;
    }

    GameObject* player = nullptr;
    int32_t frame = 1;
};

} // namespace fieldtest
