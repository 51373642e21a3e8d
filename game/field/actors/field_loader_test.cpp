/*
 * Tests LoadField against map-part files and pictures written into the test device. WriteParts
 * serializes a part image to the path LoadField reads, and Field builds an image 1280 by 960 with
 * given parts and a stored count that may differ from the parts in use. The cases check which
 * parts reach the spawn queue and how random codes use the random stream, the fallback to the
 * town, which state resets on a stage change, intro and music handling, and how pictures are kept
 * or replaced.
 */
#include "game/field/actors/field_map.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/render2d/render2d_test_support.h"
#include "game/field/interface/conversation.h"
#include "tests/support/field/field_draw_test_support.h"
#include "tests/support/field/field_test_support.h"

namespace {

class LoadFieldTest : public fieldtest::FieldDeviceTest {
protected:
    void WriteParts(const char* path, const MapPartImage& image)
    {
        const auto bytes = SerializeMapParts(image);
        WriteFile(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
};

// Parts fill the entries in order; a count of -1 stores the number of parts given, any other value
// is stored as given.
MapPartImage Field(std::initializer_list<MapPart> parts, int32_t count = -1)
{
    MapPartImage image;
    image.width = 1280;
    image.height = 960;
    size_t i = 0;
    for (const MapPart& part : parts)
        image.parts[i++] = part;
    image.count = count >= 0 ? count : static_cast<int32_t>(parts.size());
    return image;
}

TEST_F(LoadFieldTest, SpawnPointsAreQueuedWithRandomCodesResolvedOnTheRunTimeStream)
{
    // The NaN x makes its part fail the coordinate check, so that part is skipped.
    const float nan = std::nanf("");
    WriteParts("resource/MAPDATA/stage01/field00_02P.pat",
        Field({ { 28, 260, 0, 280 }, { 0, 1, 1, 1 }, { 224, 420.7f, 0, 240 }, { 36, 500, 0, 300 }, { 36, 600, 0, 300 },
            { 15, 1, 1, 1 }, { 2001, 1, 1, 1 }, { 40, nan, 0, 300 }, { 230, 700, 0, 310 } }));
    // Seed 1 draws 41 (code 224: r 0 -> 32), 18467 (36 -> 37), 6334 (stays 36), 26500 (code 230: r 8
    // -> none).
    plat::rand::srand(1);
    // Only four parts reach the queue: the empty part, types 15 and 2001, the NaN part and code
    // 230 are not queued.
    LoadField(1, 0, 2);
    EXPECT_EQ(CurrentStage, 1);
    EXPECT_EQ(CurrentField, 2);
    EXPECT_EQ(MapWidthTiles, 40);
    EXPECT_EQ(MapHeightTiles, 30);
    const std::array<std::array<int32_t, 3>, 4> expected
        = { { { 28, 260, 280 }, { 32, 420, 240 }, { 37, 500, 300 }, { 36, 600, 300 } } };
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(SpawnQueue[i].used, 1) << i;
        EXPECT_EQ(SpawnQueue[i].type, expected[i][0]) << i;
        EXPECT_EQ(SpawnQueue[i].x, expected[i][1]) << i;
        EXPECT_EQ(SpawnQueue[i].depth, expected[i][2]) << i;
    }
    EXPECT_EQ(SpawnQueue[4].used, 0);
    // This next draw shows exactly the four draws above were used while loading.
    EXPECT_EQ(plat::rand::rand(), 19169);
}

TEST_F(LoadFieldTest, EveryEntryIsReadWhateverTheCountAndADamagedCountIsHeld)
{
    // The editor leaves holes and a count that no longer says where the parts end.
    WriteParts("resource/MAPDATA/stage01/field00_00P.pat",
        Field({ { 40, 100, 0, 300 }, { 0, 0, 0, 0 }, { 41, 200, 0, 300 } }, 1));
    // The stored count of 1 does not stop the read: the part after the hole is queued too.
    LoadField(1, 0, 0);
    EXPECT_EQ(SpawnQueue[0].type, 40);
    EXPECT_EQ(SpawnQueue[1].type, 41);
    EXPECT_EQ(SpawnQueue[1].x, 200);
    EXPECT_EQ(SpawnQueue[2].used, 0);

    MapPartImage damaged = Field({ { 40, 100, 0, 300 } }, 1);
    damaged.count = 100000;
    // An infinite width and a negative height give 0 tiles on each side.
    damaged.width = std::numeric_limits<float>::infinity();
    damaged.height = -960;
    for (size_t i = 1; i < kMapPartEntries; ++i)
        damaged.parts[i] = { 28, 1e30f, 0, 300 };
    WriteParts("resource/MAPDATA/stage01/field00_00P.pat", damaged);
    LoadField(1, 0, 0);
    EXPECT_EQ(MapWidthTiles, 0);
    EXPECT_EQ(MapHeightTiles, 0);
    EXPECT_EQ(CountQueuedEnemies(), 1);
    // Entry 127 is still filled from the damaged parts.
    EXPECT_EQ(SpawnQueue[127].x, 2147483520) << "the queue fills up and drops the rest";
}

TEST_F(LoadFieldTest, AFieldOutsideTheTablesLoadsTheTown)
{
    // Stages, quests and fields past their tables, and negative indices, all load the town.
    LoadField(9, 0, 0);
    EXPECT_EQ(CurrentStage, 0);
    EXPECT_EQ(CurrentQuest, 0);
    EXPECT_EQ(CurrentField, 0);
    EXPECT_EQ(LastLoadedStage, 0);
    LoadField(1, 5, 0);
    EXPECT_EQ(CurrentStage, 0);
    LoadField(1, 0, 20);
    EXPECT_EQ(CurrentField, 0);
    LoadField(-1, 0, 0);
    EXPECT_EQ(CurrentStage, 0);
    EXPECT_NE(log_.Take().find("街を読み込みます"), std::string::npos);
}

TEST_F(LoadFieldTest, StageStateIsResetOnlyWhenADifferentStageIsLoaded)
{
    // Stage 3's quest is running and its intro for quest 2, field 0 was marked shown, so both must
    // change when stage 3 is entered.
    QuestState[3] = kQuestRunning;
    ClearTime = 500;
    PreviousField = 4;
    IntroShown[3][2][0] = 1;
    LoadField(3, 0, 1);
    EXPECT_EQ(CurrentQuestState, kQuestRunning);
    EXPECT_EQ(ClearTime, 0u);
    EXPECT_EQ(PreviousField, 0);
    EXPECT_EQ(FieldCleared[3][0][0], 1) << "a running quest finds its first field open";
    EXPECT_EQ(IntroShown[3][2][0], 0);
    EXPECT_EQ(std::string(CurrentMusicName.data()), "resource\\BGM\\stage30.wav");

    ClearTime = 77;
    PreviousField = 1;
    CurrentQuestState = kQuestAchieved;
    // Same stage again: ClearTime and PreviousField keep their values and the intro for this field
    // starts.
    LoadField(3, 2, 0);
    EXPECT_EQ(ClearTime, 77u);
    EXPECT_EQ(PreviousField, 1);
    EXPECT_EQ(CurrentQuestState, kQuestRunning) << "the intro conversation takes the stage's own state";
    EXPECT_EQ(IntroShown[3][2][0], 1) << "its intro conversation starts";
    EXPECT_EQ(ConvActive, 1);
    EXPECT_EQ(ConvMode, 4);
    EXPECT_EQ(std::string(CurrentMusicName.data()), "resource\\BGM\\stage31.wav");

    FieldCleared[3][2][0] = 1;
    // After ForgetLoadedField the next load counts as a new stage and the music name is empty, so
    // the next track always loads.
    ForgetLoadedField();
    EXPECT_EQ(LastLoadedStage, -1);
    EXPECT_EQ(CurrentMusicName[0], '\0');
    QuestState[3] = kQuestLocked;
    LoadField(3, 0, 0);
    EXPECT_EQ(CurrentQuestState, kQuestLocked);
    EXPECT_EQ(ClearTime, 0u);
    // Stage-change resets leave FieldCleared entries set to 1 in place.
    EXPECT_EQ(FieldCleared[3][2][0], 1) << "a field cleared once stays open for the whole run";
}

TEST_F(LoadFieldTest, IntrosWaitForTheirFieldAndStopOnceTheQuestIsAchieved)
{
    // An achieved quest shows no intro; once running, the field's intro shows and another field's
    // stays pending.
    QuestState[1] = kQuestAchieved;
    LoadField(1, 0, 4);
    EXPECT_EQ(IntroShown[1][0][4], 0);
    QuestState[1] = kQuestRunning;
    LoadField(1, 0, 4);
    EXPECT_EQ(IntroShown[1][0][4], 1);
    LoadField(1, 0, 5);
    EXPECT_EQ(IntroShown[1][0][5], 0);
}

TEST_F(LoadFieldTest, StageEightWavesCountFromTheFieldsStart)
{
    // Only stage 8 resets the scene frame counter; stage 7 leaves it at 900.
    SceneFrameCounter = 900;
    LoadField(7, 0, 0);
    EXPECT_EQ(SceneFrameCounter, 900);
    LoadField(8, 0, 0);
    EXPECT_EQ(SceneFrameCounter, 0);
}

TEST_F(LoadFieldTest, PicturesAreLoadedAsSheetsAndReplacedByTheNextLoad)
{
    WriteFile("resource/MAPDATA/stage02/stage00_bakloop.png", r2dtest::EncodePng(r2dtest::Pattern(64, 96)));
    WriteFile("resource/MAPDATA/stage02/field00_01.png", r2dtest::EncodePng(r2dtest::Pattern(128, 96, 2)));
    WriteFile("resource/MAPDATA/stage02/field00_02.png", r2dtest::EncodePng(r2dtest::Pattern(128, 96, 3)));
    // The first load of stage 2 reads both the back loop and field 1's picture.
    LoadField(2, 0, 1);
    ASSERT_NE(BackLoopPicture, nullptr);
    ASSERT_NE(FieldPicture, nullptr);
    CSheet* back = BackLoopPicture;
    LoadField(2, 0, 2);
    EXPECT_EQ(BackLoopPicture, back) << "the same stage keeps its back loop";
    ASSERT_NE(FieldPicture, nullptr);
    // Field 9 has no picture file, so the old field picture is released and the slot left null.
    LoadField(2, 0, 9);
    EXPECT_EQ(FieldPicture, nullptr) << "a missing picture is no picture";
    // The back loop stays loaded after the last LoadField, so the test releases it itself.
    TextureRelease(BackLoopPicture);
}

} // namespace
