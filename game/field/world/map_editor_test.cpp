/*
 * Checks the map editor by feeding UpdateMapEditor synthetic frames against an image the test
 * owns. The cases cover type stepping, placing, taking up, removing and saving. The save test
 * writes a real part file, reads it back through LoadMapParts and compares the serialized forms.
 */
#include "game/field/world/map_editor.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/render2d/render2d_test_support.h"
#include "engine/render2d/sheet.h"
#include "engine/render2d/texture_api.h"
#include "tests/support/field/field_draw_test_support.h"
#include "tests/support/field/field_test_support.h"

namespace {

class MapEditorTest : public fieldtest::FieldTest {
protected:
    MapPartImage image;
    // Aggregate initialization points the editor at the fixture's image, so these tests leave the
    // global MapParts untouched.
    MapEditor editor { &image };

    // One editor frame with the mouse at (x, y), the wheel sum and the button states.
    void Frame(int32_t x, int32_t y, uint32_t left = kMouseUp, uint32_t right = kMouseUp, int32_t wheel = 0,
        bool key1 = false, bool key2 = false)
    {
        MapEditorInput input;
        input.previousType = key1;
        input.nextType = key2;
        input.mouse.x = x;
        input.mouse.y = y;
        input.mouse.wheel = wheel;
        input.mouse.left = left;
        input.mouse.right = right;
        // save stays false, so these frames write no file.
        UpdateMapEditor(editor, input);
    }
};

TEST_F(MapEditorTest, TheKeysStepThroughTheTypesAndWrap)
{
    const struct {
        int32_t from;
        bool key1, key2;
        int32_t index, type;
    } cases[] = {
        { 41, false, true, 0, 0 },
        { 0, true, false, 41, 1003 },
        { 5, true, true, 5, 31 },
        { 26, false, true, 27, 47 },
        { 3, false, false, 3, 29 },
    };
    // Each row sets an index and runs one frame. 41 with the 2 key wraps to 0 (type 0), 0 with the
    // 1 key wraps to 41 (type 1003), both keys leave 5 where it is, and 26 steps to 27, which is
    // type 47.
    for (const auto& c : cases) {
        editor.typeIndex = c.from;
        Frame(0, 0, kMouseUp, kMouseUp, 0, c.key1, c.key2);
        EXPECT_EQ(editor.typeIndex, c.index) << c.from;
        EXPECT_EQ(editor.held.type, c.type) << c.from;
    }
    EXPECT_EQ(FindEditorTypeIndex(47), 27);
    EXPECT_EQ(FindEditorTypeIndex(224), 0);
    // Five rows, one frame each.
    EXPECT_EQ(editor.frameCounter, 5);
}

TEST_F(MapEditorTest, LeftClicksPlaceCopiesOfTheHeldPartAtTheCursor)
{
    CameraX = 300;
    CameraY = 20;
    editor.typeIndex = FindEditorTypeIndex(29);
    // With the camera at (300, 20) this places at (400, -40, 220); the later press at mouse x 400
    // places at x 700 with height 0.
    Frame(100, 200, kMousePressed, kMouseUp, -40);
    Frame(400, 200, kMouseHeld); // held, not pressed: nothing
    Frame(400, 200, kMousePressed);
    EXPECT_EQ(image.count, 2);
    EXPECT_EQ(image.parts[0].type, 29);
    EXPECT_FLOAT_EQ(image.parts[0].x, 400);
    EXPECT_FLOAT_EQ(image.parts[0].y, -40);
    EXPECT_FLOAT_EQ(image.parts[0].z, 220);
    EXPECT_EQ(image.parts[1].type, 29);
    EXPECT_FLOAT_EQ(image.parts[1].x, 700);
    EXPECT_EQ(editor.held.type, 29) << "the same part stays held";

    // The right button drops the held part; the count keeps the placed ones.
    Frame(400, 200, kMouseUp, kMousePressed);
    EXPECT_EQ(editor.held.type, 0);
    EXPECT_FLOAT_EQ(editor.held.x, 0);
    EXPECT_EQ(editor.typeIndex, 0);
    EXPECT_EQ(image.count, 2);
    EXPECT_EQ(image.parts[1].type, 29);
}

TEST_F(MapEditorTest, TakingUpAPartTakesItsType)
{
    image.parts[0] = { 47, 100, 0, 300 };
    image.parts[1] = { 224, 600, 0, 300 };
    image.count = 2;
    // The held position (110, 0, 310) is about 14 from the first part and 500 from the second, so
    // the first is taken up.
    Frame(110, 310, kMousePressed);
    EXPECT_EQ(editor.typeIndex, 27);
    EXPECT_EQ(editor.held.type, 47);
    EXPECT_EQ(image.parts[0].type, 47) << "the entry stays in place";
    Frame(500, 310);
    EXPECT_EQ(editor.held.type, 47);
    EXPECT_FLOAT_EQ(editor.held.x, 500);

    // A type the list lacks: nothing is held from the next frame on.
    editor.typeIndex = 0;
    // With index 0 nothing is held, so this frame only picks the type 224 part at (600, 0, 300).
    Frame(600, 300);
    Frame(600, 300, kMousePressed);
    EXPECT_EQ(editor.held.type, 224);
    EXPECT_EQ(editor.typeIndex, 0);
    // The index stayed 0, so list entry 0, type 0, becomes the held type.
    Frame(600, 300);
    EXPECT_EQ(editor.held.type, 0);
    EXPECT_EQ(image.count, 2);
}

TEST_F(MapEditorTest, RightClicksRemoveTheFirstPartInReach)
{
    image.parts[3] = { 40, 100, 0, 300 };
    image.parts[5] = { 41, 150, 0, 300 }; // both within 164 pixels of the cursor
    image.parts[7] = { 42, 400, -200, 300 }; // over the cursor, but 200 pixels up
    image.count = 1; // lower than the parts present: every entry is still looked at
    // With the cursor at (120, 0, 300) the distances are 20 and 30, so entry 3 wins by its lower
    // index.
    Frame(120, 300);
    EXPECT_EQ(editor.hovered, &image.parts[3]);
    Frame(120, 300, kMouseUp, kMousePressed);
    EXPECT_EQ(image.parts[3].type, 0);
    EXPECT_FLOAT_EQ(image.parts[3].x, 0);
    EXPECT_EQ(image.parts[5].type, 41);
    // The count falls from 1 to 0; the second removal leaves it at 0.
    EXPECT_EQ(image.count, 0);
    Frame(120, 300, kMouseUp, kMousePressed);
    EXPECT_EQ(image.parts[5].type, 0);
    EXPECT_EQ(image.count, 0) << "never below 0";

    Frame(400, 300);
    EXPECT_EQ(editor.hovered, nullptr);
    // The wheel sum -200 brings the held position to the part's height, cutting the distance from
    // 200 to 0.
    Frame(400, 300, kMouseUp, kMouseUp, -200);
    EXPECT_EQ(editor.hovered, &image.parts[7]);

    // The next part goes into the first hole.
    editor.typeIndex = 1;
    // Index 1 holds type 27, which goes into entry 0, the first hole.
    Frame(10, 10, kMousePressed);
    EXPECT_EQ(image.parts[0].type, 27);
    RemoveMapPart(editor, &image.parts[0]);
    editor.typeIndex = 1;
    // Filling every hole leaves AddMapPart no empty entry.
    for (MapPart& part : image.parts)
        part.type = part.type == 0 ? 60 : part.type;
    const MapPartImage full = image;
    Frame(10, 10, kMousePressed);
    EXPECT_EQ(image.count, full.count) << "a full image takes nothing";
}

class MapEditorSaveTest : public fieldtest::FieldDeviceTest {
protected:
    static MapPartImage Saved()
    {
        MapPartImage read;
        // Reads back with the same stage, quest and field that the save used.
        EXPECT_TRUE(LoadMapParts(read, CurrentStage, CurrentQuest, CurrentField));
        return read;
    }
};

TEST_F(MapEditorSaveTest, TheSevenKeyWritesTheImageBack)
{
    // Made beforehand for stage 2, the directory the save writes under.
    std::filesystem::create_directories("resource/MAPDATA/stage02");
    CurrentStage = 2;
    CurrentQuest = 1;
    CurrentField = 3;
    MapPartImage image;
    image.width = 1280;
    image.reserved = 7;
    image.height = 960;
    image.parts[0] = { 40, 100, 0, 300 };
    image.count = 1;
    MapEditor editor { &image };
    MapEditorInput input;
    input.nextType = true;
    input.mouse.x = 50;
    input.mouse.y = 400;
    input.mouse.left = kMousePressed;
    // The 2 key gives type 27, and the press places it in entry 1, the first hole.
    UpdateMapEditor(editor, input);
    input = MapEditorInput {};
    input.save = true;
    // A separate frame with only the save key writes the image, now holding two parts.
    UpdateMapEditor(editor, input);
    const MapPartImage read = Saved();
    EXPECT_EQ(SerializeMapParts(read), SerializeMapParts(image));
    EXPECT_EQ(read.count, 2);
    EXPECT_EQ(read.parts[1].type, 27);
    // The reserved header field survives the round trip.
    EXPECT_FLOAT_EQ(read.reserved, 7);

    // A field whose part file was missing saves the size of its picture, not a zero header.
    WriteFile("field.png", r2dtest::EncodePng(r2dtest::Pattern(96, 64)));
    FieldPicture = SheetCreateFromFile("field.png", FormatKind::AlphaUncompressedFirst, 0);
    ASSERT_NE(FieldPicture, nullptr);
    MapPartImage fresh;
    MapEditor blank { &fresh };
    // input still has save set, so this frame writes the same field's file again, this time from
    // the blank image.
    UpdateMapEditor(blank, input);
    const MapPartImage sized = Saved();
    EXPECT_FLOAT_EQ(sized.width, 96);
    EXPECT_FLOAT_EQ(sized.height, 64);
    EXPECT_FLOAT_EQ(fresh.width, 0) << "the image itself is left as loaded";
    TextureRelease(FieldPicture);
    // Cleared so later tests see no loaded picture.
    FieldPicture = nullptr;
}

} // namespace
