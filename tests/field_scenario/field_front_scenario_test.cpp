// The lowest the field's camera goes: a player jumping in stage 1 field 1's front passage holds
// the view 170 pixels below the top of the field, the deepest any field allows (the passage lets
// the party down to depth 510, and a player in the air there does not leave yet). Below the
// ground the back loop must still fill the window: no pixel of its bottom rows may show the
// cleared target.
#include "tests/support/scenario.h"
#include "tests/support/test_output.h"

#include "game/field/records/object_tables.h"
#include "game/field/stage/field_state.h"

#include "platform/input/dik_codes.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using namespace plat::input::dik;

constexpr uint64_t kEnter = 5; // the party enters after this frame
constexpr uint32_t kClearColour = 0xFF000000; // what the field scene clears the target to
constexpr int32_t kFrontPassageX = 463; // field 1's front exit, down to field 3
constexpr int32_t kDeepestCamera = 170; // party centre at depth 510, kept 340 below the view's top

// Clearing a field is about its spawn requests, not the fights: every enemy that appears falls
// at once.
void SweepEnemies(const scenario::FrameView&)
{
    for (GameObject*& enemy : EnemyObjects) {
        if (enemy != nullptr && enemy->type >= 32 && enemy->type <= 80) {
            KillObject(enemy);
            enemy = nullptr;
        }
    }
}

// Pixels of the cleared colour in the bottom rows of the frame. The HUD's item counter sits in
// the lower right corner, lettered with black outlines, so only the columns left of it count.
int BarePixels(const scenario::Image& image, uint32_t rows)
{
    constexpr uint32_t kCounterLeft = 440;
    int bare = 0;
    for (uint32_t y = image.height - rows; y < image.height; ++y)
        for (uint32_t x = 0; x < kCounterLeft; ++x)
            bare += image.at(x, y) == kClearColour ? 1 : 0;
    return bare;
}

TEST(FieldFrontScenario, TheBackLoopFillsTheWindowWithTheCameraAtItsLowest)
{
    constexpr uint64_t kFrames = 400;
    scenario::Script script;
    script.frame_limit = kFrames;
    script.enter_field(kEnter, scenario::FieldParty { 1, kQuestRunning, { scenario::PartyMember {} } });
    script.every_frame(SweepEnemies);
    // A walk right through field 0 into field 1 and on, so that all of its enemies come and fall.
    // Once it is cleared the player stands in front of the passage; walking down (held from
    // earlier, the front line holds until the clear) takes it in, and a jump on the way keeps it
    // there at the passage's far end until it lands.
    script.hold(kEnter + 1, kEnter + 3, DIK_RIGHT);
    script.hold(kEnter + 7, 340, DIK_RIGHT);
    script.hold(245, kFrames, DIK_DOWN);
    script.hold(335, 337, DIK_C);
    script.every_frame([](const scenario::FrameView& frame) {
        GameObject* player = PartyObjects[0];
        if (frame.number > kEnter && CurrentField == 1 && FieldCleared[1][0][1] != 0 && player != nullptr) {
            player->x = kFrontPassageX;
            player->vx = 0;
        }
    });
    struct Lowest {
        int32_t cameraY = -1;
        int32_t field = -1;
        uint64_t frame = 0;
        std::optional<scenario::Image> image;
    };
    auto lowest = std::make_shared<Lowest>();
    script.every_frame([lowest](const scenario::FrameView& frame) {
        if (frame.number <= kEnter || PartyObjects[0] == nullptr || CameraY <= lowest->cameraY)
            return;
        lowest->cameraY = CameraY;
        lowest->field = CurrentField;
        lowest->frame = frame.number;
        lowest->image = frame.back_buffer();
    });
    script.watch("field", [] { return int64_t(CurrentField); });
    scenario::Scenario game(script);
    const scenario::Result& result = game.run();
    EXPECT_EQ(result.watch("field").back(), 3) << "the passage led on to field 3 in the end";
    ASSERT_TRUE(lowest->image.has_value());
    scenario::DumpImage(*lowest->image, "lowest-camera");
    scenario::SaveScreenshot(*lowest->image, "field-front-passage");
    EXPECT_EQ(lowest->field, 1);
    EXPECT_EQ(lowest->cameraY, kDeepestCamera);
    EXPECT_EQ(BarePixels(*lowest->image, 120), 0) << "frame " << lowest->frame;
}

} // namespace
