#include "game/field/actors/field_map.h"
#include "game/field/world/field_camera.h"

#include "tests/support/field/field_test_support.h"

namespace {

using fieldtest::EnterField;
using fieldtest::FieldTest;
using fieldtest::PlacePlayer;

struct CameraCase {
    int32_t widthTiles, heightTiles;
    int32_t partyX, partyDepth;
    int32_t cameraX, cameraY;
};

// The target starts on the party (within the 10-pixel snap) so one frame shows the clamps.
TEST_F(FieldTest, TheCameraFollowsThePartyInsideTheMap)
{
    const CameraCase cases[] = {
        { 40, 30, 600, 300, 280, 0 }, // inside: centred on the party
        { 40, 30, 100, 300, 0, 0 }, // left end
        { 40, 30, 1250, 300, 640, 0 }, // right end
        { 40, 30, 600, 470, 280, 130 }, // near the front, the view goes down
        { 20, 15, 600, 470, 0, 0 }, // one screen: never scrolls
        { 0, 0, 600, 300, -640, -480 }, // no map: the upper bounds win
    };
    for (const CameraCase& c : cases) {
        fieldtest::ResetField();
        EnterField(1, 0, 0, c.widthTiles, c.heightTiles);
        PlacePlayer(0, c.partyX, c.partyDepth);
        CameraTargetX = c.partyX;
        CameraTargetY = 0;
        DrawFieldBack();
        EXPECT_EQ(CameraX, c.cameraX) << c.widthTiles << " tiles, party at " << c.partyX;
        EXPECT_EQ(CameraY, c.cameraY) << c.widthTiles << " tiles, party at " << c.partyX;
    }
}

TEST_F(FieldTest, TheCameraTargetMovesTenPixelsAFrameTowardsTheParty)
{
    EnterField(1, 0, 0);
    PlacePlayer(0, 700, 300);
    CameraTargetX = 320;
    DrawFieldBack();
    EXPECT_EQ(CameraTargetX, 330);
    for (int i = 0; i < 40; ++i)
        DrawFieldBack();
    EXPECT_EQ(CameraTargetX, 700);
    EXPECT_EQ(CameraX, 380);
}

} // namespace
