/*
 * Runs the ending scene one frame per call. RunEnding initializes once, then calls Update and Draw
 * while the phase is roll or final, and releases the images on reaching the done phase.
 * EndingRollCounter drives both the background choice and the scroll position, through
 * EndingBackground and EndingLineY.
 */
#include "game/frontend/ending_scene.h"

#include <algorithm>
#include <cstdio>

#include "engine/app/engine_api.h"
#include "engine/render2d/zoro3d.h"
#include "game/framework/key_config_table.h"
#include "game/framework/scene_globals.h"
#include "game/framework/text_writer.h"
#include "game/frontend/scene_input_gate.h"
#include "game/frontend/staff_roll.h"
#include "platform/input/dik_codes.h"

int32_t EndingRollCounter = 0;

namespace {

constexpr uint32_t kClearTarget = 0x1;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr int32_t kFastExtra = 8; // left Ctrl runs the roll nine times as fast

void Init()
{
    EndingImages& images = GetEndingImages();
    images.finalPicture.Load("resource\\BMP\\Ending\\Ending01.png", 1, 1, 0, 0, false);
    char name[64];
    for (int32_t i = 0; i < kEndingBackgrounds; ++i) {
        // For example, i = 3 gives resource\BMP\Ending\BG03.png.
        std::snprintf(name, sizeof name, "%sEnding\\BG%02d.png", "resource\\BMP\\", i);
        images.backgrounds[static_cast<size_t>(i)].Load(name, 1, 1, 0, 0, false);
    }
    EndingRollCounter = 0;
    ScenePhase = kEndingRoll;
    SceneResult = kSceneRunning;
    SceneInitialized = 1;
}

void Update()
{
    if (ScenePhase == kEndingRoll) {
        // The check comes before the increment, so the final phase starts on the frame after the
        // counter reaches the length. With Ctrl held, the counter can overshoot by up to 8.
        if (EndingRollCounter >= kEndingRollLength)
            ScenePhase = kEndingFinal;
        if (ZoroInput_IsKeyHold(DIK_LCONTROL))
            EndingRollCounter += kFastExtra;
        EndingRollCounter += 1;
    } else if (ScenePhase == kEndingFinal) {
        if (SceneReadsInput() && IsAnyButtonPushed(-1))
            ScenePhase = kEndingDone;
    }
}

void Draw()
{
    TextWriter::Begin();
    Zoro3D_Clear(kClearTarget, kBlack, nullptr);
    EndingImages& images = GetEndingImages();
    if (ScenePhase == kEndingRoll) {
        images.backgrounds[static_cast<size_t>(EndingBackground(EndingRollCounter))].DrawCell(50, 100, 0, false, 0);
        // Lines off the screen are submitted too; the writer clips them.
        for (size_t k = 0; k < kStaffRollLines; ++k)
            TextWriter::Print(
                350, EndingLineY(static_cast<int32_t>(k), EndingRollCounter), kWhite, 20, 0, "%s", StaffRoll[k].data());
    } else if (ScenePhase == kEndingFinal) {
        images.finalPicture.DrawCell(50, 100, 0, false, 0);
        TextWriter::Print(450, 450, kWhite, 20, 0, "To Be Continue");
    }
}

void Release()
{
    SceneInitialized = 0;
    SceneResult = 0;
    EndingImages& images = GetEndingImages();
    images.finalPicture.Release();
    for (CellImage& image : images.backgrounds)
        image.Release();
}

} // namespace

EndingImages& GetEndingImages()
{
    // Built on first use and shared by Init, Draw and Release.
    static EndingImages images;
    return images;
}

// For example, count 1530 gives 1530 * 8 / 3060 = 4. An overshoot such as 3068 gives 8, which is
// clamped to 7.
int32_t EndingBackground(int32_t count) { return std::clamp(count * 8 / kEndingRollLength, 0, kEndingBackgrounds - 1); }

int32_t EndingLineY(int32_t line, int32_t count) { return 480 + 32 * line - count / 2; }

int32_t RunEnding()
{
    if (SceneInitialized == 0)
        Init();
    if (ScenePhase == kEndingRoll || ScenePhase == kEndingFinal) {
        Update();
        Draw();
    }
    if (ScenePhase == kEndingDone) {
        // Release sets SceneResult to 0, so the finished scene returns 0.
        Release();
        return SceneResult;
    }
    return kSceneRunning;
}
