// A party made in code plays the field headless: stage 1 with its quest running, one player
// pushed right by its velocity until the field clears, out through the right end into field 1
// and back again through its left end. The pictures of a town entry and of a scrolled stage are
// compared with their golden images.
#include "tests/support/golden.h"
#include "tests/support/scenario.h"

#include "game/field/actors/spawn_queue.h"
#include "game/field/records/object_tables.h"
#include "game/field/stage/field_state.h"
#include "game/framework/bgm.h"
#include "game/framework/scene_globals.h"
#include "game/framework/se_bank.h"
#include "game/framework/sound_manager.h"

#include "engine/app/engine_api.h"
#include "platform/input/dik_codes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace {

constexpr uint64_t kEnter = 5; // the party enters after this frame
constexpr int32_t kWidth = 1280; // every sample field is 40 tiles wide
constexpr int32_t kDashSpeed = 6; // the sordman's
constexpr uint64_t kTurn = 340; // field 1 is cleared by now
constexpr uint64_t kFrames = 700;

int64_t PlayerX() { return PartyObjects[0] != nullptr ? PartyObjects[0]->x : -100000; }

// Whether sound effect 44 (the field-clear chime) sounds now.
int64_t ClearSoundPlaying()
{
    SoundManager* sounds = SoundManager::Current();
    const int32_t entry = SeBank::Entry(44);
    if (sounds == nullptr || entry < 0 || size_t(entry) >= sounds->effectList.size())
        return 0;
    const SOUNDDATA& data = *sounds->effectList[size_t(entry)];
    return ZoroSound_IsPlay(data.sound) || ZoroMedia_IsPlay(data.media) ? 1 : 0;
}

size_t FirstFrame(const std::vector<int64_t>& values, int64_t value)
{
    return size_t(std::find(values.begin(), values.end(), value) - values.begin()) + 1;
}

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

TEST(FieldScenario, APlayerCrossesIntoTheNextFieldClearsItAndComesBack)
{
    scenario::Script script;
    script.frame_limit = kFrames;
    script.enter_field(kEnter, scenario::FieldParty { 1, kQuestRunning, { scenario::PartyMember {} } });
    script.every_frame(SweepEnemies);
    // Right through field 0 into field 1, on until field 1 is cleared, then left back into
    // field 0, then stand.
    // The arrow keys dash (a tap, then held) right through field 0 into field 1 and on until
    // field 1 is cleared, then left back into field 0.
    script.hold(kEnter + 1, kEnter + 3, DIK_RIGHT);
    script.hold(kEnter + 7, kTurn, DIK_RIGHT);
    script.hold(kTurn + 3, kTurn + 5, DIK_LEFT);
    script.hold(kTurn + 9, kFrames - 10, DIK_LEFT);
    script.watch("scene", [] { return int64_t(CurrentScene); });
    script.watch("field", [] { return int64_t(CurrentField); });
    script.watch("x", PlayerX);
    script.watch("cleared", [] { return int64_t(FieldCleared[1][0][1]); });
    script.watch("chime", ClearSoundPlaying);
    script.watch("camera", [] { return int64_t(CameraX); });
    script.watch("queued", [] { return int64_t(CountQueuedEnemies()); });
    script.watch("music", [] { return int64_t(Bgm::CurrentHandle() != 0xFFFFFFFFu); });
    scenario::Scenario game(script);
    const scenario::Result& result = game.run();

    const auto& scene = result.watch("scene");
    const auto& field = result.watch("field");
    const auto& x = result.watch("x");
    const auto& camera = result.watch("camera");
    ASSERT_EQ(scene.size(), size_t(kFrames));
    EXPECT_EQ(scene[kEnter], int64_t(kSceneField));
    EXPECT_EQ(x[kEnter], 120) << "set-up places slot 0 at x 120";
    EXPECT_EQ(scene.back(), int64_t(kSceneField));
    EXPECT_EQ(FieldCleared[1][0][0], 1) << "a running quest finds its first field open";
    EXPECT_EQ(result.watch("music")[kEnter], 1) << "the stage's music plays from the first frame";
    EXPECT_EQ(std::string(CurrentMusicName.data()), "resource\\BGM\\stage10.wav");

    // Out at W + 60 into field 1, arriving on its left end.
    const size_t inField1 = FirstFrame(field, 1);
    ASSERT_LE(inField1, field.size());
    EXPECT_LT(x[inField1 - 2], kWidth + 60) << "the last step before the edge";
    EXPECT_GE(x[inField1 - 2] + kDashSpeed, kWidth + 60);
    EXPECT_EQ(x[inField1 - 1], 80);
    EXPECT_EQ(camera[inField1 - 2], kWidth - 640);
    EXPECT_EQ(camera[inField1 - 1], 0);

    // Field 1 clears once the camera has come near its last spawn request, with the chime.
    const size_t clearFrame = FirstFrame(result.watch("cleared"), 1);
    ASSERT_LE(clearFrame, scene.size());
    EXPECT_GT(clearFrame, inField1);
    // The last request goes in one frame's spawning; the next frame's movement sees the field empty.
    EXPECT_GT(result.watch("queued")[clearFrame - 3], 0);
    EXPECT_EQ(result.watch("queued")[clearFrame - 2], 0);
    EXPECT_EQ(result.watch("queued")[clearFrame - 1], 0);
    EXPECT_EQ(result.watch("chime")[clearFrame - 2], 0);
    EXPECT_EQ(result.watch("chime")[clearFrame - 1], 1);

    // Back through field 1's left end, arriving on field 0's right end.
    const auto back = std::find(field.begin() + long(inField1), field.end(), 0);
    ASSERT_NE(back, field.end());
    const size_t backFrame = size_t(back - field.begin()) + 1;
    EXPECT_GT(x[backFrame - 2], -60);
    EXPECT_LE(x[backFrame - 2] - kDashSpeed, -60);
    EXPECT_EQ(x[backFrame - 1], kWidth - 80);
    EXPECT_EQ(camera[backFrame - 1], kWidth - 640) << "the view starts at the arrival, inside the map";
    EXPECT_EQ(field.back(), 0);
    EXPECT_EQ(PreviousField, 1);
}

struct FieldShot {
    const char* name;
    scenario::FieldParty party;
    int32_t push; // not 0: the player walks right by the arrow key after entering
    uint64_t frame;
};

[[maybe_unused]] void PrintTo(const FieldShot& shot, std::ostream* out) { *out << shot.name; }

class FieldPictures : public ::testing::TestWithParam<FieldShot> { };

TEST_P(FieldPictures, MatchGoldenImages)
{
    const FieldShot& shot = GetParam();
    scenario::Script script;
    script.frame_limit = shot.frame;
    // The field leaves parts of the screen undrawn: the frames before it come from key
    // configuration, as when these pictures were made.
    script.start_scene = kSceneKeyConfig;
    script.capture(shot.frame);
    script.enter_field(kEnter, shot.party);
    if (shot.push != 0)
        script.hold(kEnter + 1, shot.frame, DIK_RIGHT);
    script.watch("scene", [] { return int64_t(CurrentScene); });
    scenario::Scenario game(script);
    const scenario::Result& result = game.run();
    EXPECT_EQ(result.watch("scene").back(), int64_t(kSceneField));
    const scenario::Image* image = result.frame(shot.frame);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(scenario::MatchesGolden(*image, shot.name));
}

INSTANTIATE_TEST_SUITE_P(Field, FieldPictures,
    ::testing::Values(FieldShot { "field-town-entry", scenario::FieldParty { 0, -1, { {} } }, 0, 12 },
        FieldShot { "field-stage1-scrolled", scenario::FieldParty { 1, kQuestExplained, { {} } }, 6, 90 }),
    [](const ::testing::TestParamInfo<FieldShot>& shot) {
        std::string name = shot.param.name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

} // namespace
