#pragma once
// Test frame for the jobs' action machines: pad 0's keys (arrows, Z weak, X strong, C jump,
// V skill, left Ctrl the shortcut) drive a player placed in slot 0 on an entered field.
#include <initializer_list>
#include <vector>

#include "game/field/command_input.h"
#include "game/field/conversation_test_support.h"
#include "game/field/player_control.h"
#include "game/field/player_sprite_set.h"
#include "game/framework/pad.h"
#include "game/framework/scene_globals.h"
#include "platform/input/dik_codes.h"

namespace fieldtest {

class JobMachineFrame : public InputFieldTest {
protected:
    void SetUp() override
    {
        InputFieldTest::SetUp();
        EnterField(1, 0, 0);
        ResetPartySpriteSets();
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
        p->stats.maxSp = 200;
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
        Keys({ DIK_Z, DIK_X, DIK_C, DIK_V, DIK_LCONTROL, DIK_LEFT, DIK_RIGHT, DIK_UP, DIK_DOWN }, false);
    }
    // Pad frames only, with everything let go, until no edge of an earlier push is left.
    static void Settle(int frames = 4)
    {
        ReleaseAll();
        for (int i = 0; i < frames; ++i)
            Frame();
    }
    // Whether the pad of slot 0 took a push of a button or a direction this frame.
    static bool AnyPush(const GameObject* p)
    {
        for (uint32_t b = 1; b <= 5; ++b)
            if (PlayerButtonPushed(p, b))
                return true;
        for (uint32_t dir : { kPadUp, kPadDown, kPadLeft, kPadRight })
            if (PlayerDirPushed(p, dir))
                return true;
        return false;
    }
    // Holds keys, then pushes one more and reads the pads until the push is taken; the keys stay
    // down. False when the pad never took it.
    bool Push(std::initializer_list<uint32_t> held, uint32_t push)
    {
        Keys(held, true);
        for (int i = 0; i < 4; ++i)
            Frame();
        Keys({ push }, true);
        for (int i = 0; i < 6; ++i) {
            Frame();
            if (AnyPush(player))
                return true;
        }
        return false;
    }
    // One play frame of the player: the pad, then its update.
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            Frame();
            ++SceneFrameCounter;
            UpdatePlayer(player);
        }
    }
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
};

} // namespace fieldtest
