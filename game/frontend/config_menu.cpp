/*
 * Runs the config menu scene one frame per call. RunConfigMenu calls Init once while
 * SceneInitialized is 0, then Update, Draw and the music. It ends the scene once ScenePhase leaves
 * kConfigMenuRunning. The cursor and the player-kill switch are globals that survive between
 * frames.
 */
#include "game/frontend/config_menu.h"

#include "game/field/stage/field_state.h"
#include "game/framework/bgm.h"
#include "game/framework/key_config_table.h"
#include "game/framework/pad.h"
#include "game/framework/scene_globals.h"
#include "game/framework/se_bank.h"
#include "game/framework/text_writer.h"
#include "game/frontend/scene_input_gate.h"

int32_t ConfigMenuCursor = 0;

namespace {

constexpr uint32_t kSeMove = 14;
constexpr uint32_t kWhite = 0xFFFFFFu; // no alpha byte: the writer draws it opaque
constexpr int32_t kSwitchEntry = 0;

void Init()
{
    SceneSprites[0].Load("resource\\BMP\\config\\config.bmp", 1, 1, 0, 0, false);
    SceneFrameCounter = 0;
    ScenePhase = kConfigMenuRunning;
    SceneResult = kSceneRunning;
    ConfigMenuCursor = 0;
    SceneInitialized = 1;
}

void Update()
{
    if (SceneReadsInput()) {
        const bool up = IsPadMaskPushed(kPadPushed, kPadUp, 0);
        const bool down = IsPadMaskPushed(kPadPushed, kPadDown, 0);
        if (up || down) {
            SeBank::Play(kSeMove);
            // Adding entries - 1 steps back with wrap; for example, cursor 0 goes up to 2, and 2
            // goes down to 0.
            ConfigMenuCursor = (ConfigMenuCursor + (up ? kConfigMenuEntries - 1 : 1)) % kConfigMenuEntries;
        }
        if (IsAnyButtonPushed(0)) {
            if (ConfigMenuCursor == kSwitchEntry)
                PlayerKillSwitch ^= 1;
            else
                ScenePhase = static_cast<uint8_t>(ConfigMenuCursor);
        }
    }
    // Counts every frame, even while input is held off.
    SceneTimer += 1;
}

void Draw()
{
    TextWriter::Begin();
    SceneSprites[0].DrawCell(0, 0, 0, false, 0);
    TextWriter::Print(70, 90, kWhite, 17, 0, "%s", PlayerKillLabel(PlayerKillSwitch));
    TextWriter::Print(70, 120, kWhite, 17, 0, "KEY CONFIG");
    TextWriter::Print(70, 150, kWhite, 17, 0, "EXIT");
    // The phase is shown as a signed byte, so the running value 255 prints as -1.
    TextWriter::Print(300, 150, kWhite, 17, 0, "%d", static_cast<int32_t>(static_cast<int8_t>(ScenePhase)));
}

} // namespace

const char* PlayerKillLabel(int32_t value) { return value == 1 ? "PK = ON" : "PK = OFF"; }

int32_t RunConfigMenu()
{
    if (SceneInitialized == 0)
        Init();
    Update();
    Draw();
    Bgm::Play(1);
    if (ScenePhase == kConfigMenuRunning)
        return SceneResult;
    // Clearing the flag makes the next entry into the scene run Init again.
    SceneInitialized = 0;
    SceneResult = static_cast<int8_t>(ScenePhase);
    return SceneResult;
}

void ResetConfigMenu() { ConfigMenuCursor = 0; }
