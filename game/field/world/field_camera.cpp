#include "game/field/world/field_camera.h"

#include <algorithm>

#include "engine/render2d/sheet.h"
#include "game/field/actors/party.h"
#include "game/field/stage/field_state.h"

namespace {

constexpr int32_t kViewCentreX = 320;
constexpr int32_t kViewCentreY = 340;
constexpr int32_t kScreenHeight = 480;
constexpr uint32_t kWhite = 0xFFFFFFFF;

void DrawAt(CSheet* sheet, int32_t x, int32_t y)
{
    SheetDraw(sheet, static_cast<float>(x), static_cast<float>(y), kWhite);
}

} // namespace

void DrawFieldBack()
{
    GetPartyCentre(&CameraTargetX, &CameraTargetY);
    CameraTargetX = ClampCameraTargetX(CameraTargetX);
    CameraTargetY = std::min(std::max(CameraTargetY, kViewCentreY), MapHeightTiles * kTileSize - 140);
    CameraX = CameraTargetX - kViewCentreX;
    CameraY = CameraTargetY - kViewCentreY;

    // The back-loop picture's upper half is the far layer, its lower half the near layer; each
    // moves at eight tenths of the speed of the one in front and repeats every screen width.
    const int32_t nearX = CameraX * 8 / 10;
    const int32_t nearY = CameraY * 8 / 10;
    const int32_t farX = nearX * 8 / 10;
    const int32_t farY = nearY * 8 / 10;
    const int32_t farShift = farX % kScreenWidth;
    const int32_t nearShift = nearX % kScreenWidth;
    DrawAt(BackLoopPicture, -farShift, -farY);
    DrawAt(BackLoopPicture, kScreenWidth - farShift, -farY);
    DrawAt(BackLoopPicture, -nearShift, -nearY - kScreenHeight);
    DrawAt(BackLoopPicture, kScreenWidth - nearShift, -nearY - kScreenHeight);
    // The field picture's upper half is the ground behind the objects.
    DrawAt(FieldPicture, -CameraX, -CameraY);
}

void DrawFieldFront()
{
    // Its lower half is the foreground over them.
    DrawAt(FieldPicture, -(CameraTargetX - kViewCentreX), kViewCentreY - CameraTargetY - kScreenHeight);
}
