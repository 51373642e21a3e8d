#pragma once
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <unistd.h>

#include "game/field/records/char_status.h"
#include "game/field/records/character_save.h"
#include "game/field/records/game_object.h"
#include "game/field/records/object_tables.h"
#include "game/field/records/party_state.h"
#include "game/field/records/player_sprite_set.h"
#include "game/field/stage/field_state.h"
#include "game/framework/input_test_frame.h"
#include "game/framework/scene_globals.h"
#include "game/frontend/config_menu.h"
#include "game/frontend/ending_scene.h"
#include "game/frontend/new_char_scene.h"
#include "game/frontend/opening_scene.h"
#include "game/frontend/stage_select.h"
#include "game/frontend/title_scene.h"

using SceneRunFunction = int32_t (*)();

// Frames of one front-end scene run on its own (its run function, not the dispatcher), on the
// scripted input backend, in a temporary current folder (so "SAVE\CharNN.sav" and "key.cfg" are
// the test's own), with the scenes' and the party's globals fresh.
class FrontEndTestFrame : public InputTestFrame {
protected:
    void SetUp() override
    {
        EnterTestFolder("tessaly_front_end_");
        InputTestFrame::SetUp();
        ResetAll();
    }
    void TearDown() override
    {
        ResetAll();
        InputTestFrame::TearDown();
        LeaveTestFolder();
    }
    static void ResetAll()
    {
        SceneInitialized = 0;
        ScenePhase = 0;
        SceneTimer = 0;
        SceneCursor = 0;
        SceneResult = kSceneRunning;
        SceneFrameCounter = 0;
        OptionOverlayHoldsInput = 0;
        ResetOpening();
        ResetTitle();
        ResetNewChar();
        ResetStageSelect();
        ResetConfigMenu();
        EndingRollCounter = 0;
        ResetFieldState();
        ResetPartySpriteSets();
        ResetPartyState();
        ClearObjectPool();
        QuestState = {};
        CurrentStage = 0;
        for (GameObject& o : SaveCharacters)
            o = GameObject(GameObject::Zero {});
        SaveCharStatus = {};
    }

    // Sets the scene that Step runs.
    void Use(SceneRunFunction run) { run_ = run; }
    // One frame: input, the scene, the frame count. Returns the scene's result.
    int32_t Step()
    {
        Frame();
        const int32_t result = run_();
        SceneFrameCounter += 1;
        return result;
    }
    int32_t Steps(int n)
    {
        int32_t result = kSceneRunning;
        for (int i = 0; i < n; ++i)
            result = Step();
        return result;
    }
    // Frames until the scene returns a result (at most `limit`); the result, or kSceneRunning.
    int32_t StepsUntilResult(int limit)
    {
        int32_t result = kSceneRunning;
        for (int i = 0; i < limit && result == kSceneRunning; ++i)
            result = Step();
        return result;
    }
    // Keys down together for three frames (a pad takes a change after two), then up for three.
    void Push(std::initializer_list<uint32_t> keys)
    {
        for (uint32_t key : keys)
            plat::input::set_key(key, true);
        Steps(3);
        for (uint32_t key : keys)
            plat::input::set_key(key, false);
        Steps(3);
    }
    void Push(uint32_t key) { Push({ key }); }
    // Controller `c`'s physical button (0-based) pushed the same way.
    void PushButton(int c, int button)
    {
        plat::input::JoystickRaw raw;
        raw.buttons[static_cast<size_t>(button)] = plat::input::kKeyDown;
        plat::input::set_scripted_joystick_state(c, raw);
        Steps(3);
        plat::input::set_scripted_joystick_state(c, {});
        Steps(3);
    }

    // A save file for the slot: a character of the job with the name and quest bytes.
    static void WriteSave(int32_t slot, const char* name, int32_t job = 0, std::initializer_list<uint8_t> quest = {})
    {
        GameObject o;
        o.stats = NewCharacterStats;
        o.type = job;
        o.active = 1;
        std::snprintf(o.name.data(), o.name.size(), "%s", name);
        size_t s = 0;
        for (uint8_t q : quest)
            o.stats.quest[s++] = q;
        CharStatus status;
        status.InitSkillList(job);
        SaveCharacter(&o, slot, &status);
    }

    SceneRunFunction run_ = nullptr;
};
