/*
 * Checks the animation text reader on small inline texts. It covers tag extraction, 255-byte line
 * pieces, object properties and their defaults, nested objects and the draw list, and clip keys
 * with their carried-over fields. It also covers texts that give no object. Each loading test uses
 * its own AnimObjectSet and LoadText; only the final LoadFile call names a path, one expected to
 * be absent.
 */
#include "game/framework/anim_text.h"

#include <gtest/gtest.h>

#include <string>

#include "game/framework/anim_object.h"

namespace {

// One ReadTagValue case, with the value expected when the tag pair is found.
struct TagCase {
    const char* line;
    const char* tag;
    bool found;
    const char* value;
};

TEST(AnimTextTest, TagValueIsTheTextBetweenTheFirstOpeningAndClosingTags)
{
    const TagCase cases[] = {
        { "<pos>12.5</pos>\n", "<pos>", true, "12.5" },
        { "  <name>a</name><name>b</name>", "<name>", true, "a" },
        { "<pos>1,2", "<pos>", false, "" },
        { "1,2</pos>", "<pos>", false, "" },
        { "</pos>1<pos>", "<pos>", false, "" }, // closing first: no value
        { "<posx>1</posx>", "<pos>", false, "" },
        { "<pos></pos>", "<pos>", true, "" },
    };
    for (const TagCase& c : cases) {
        // Starting from "old" shows that a failed lookup leaves the output string untouched.
        std::string value = "old";
        EXPECT_EQ(ReadTagValue(c.line, c.tag, value), c.found) << c.line;
        EXPECT_EQ(value, c.found ? c.value : "old") << c.line;
    }
}

TEST(AnimTextTest, LongLinesArriveInPiecesOf255Bytes)
{
    // The carriage return is dropped first, leaving 300 bytes and a line feed. That text comes
    // back as a 255-byte piece, then the other 45 bytes with the break.
    const std::string text = std::string(300, 'a') + "\r\nb\n";
    AnimTextReader reader(text);
    std::string line;
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line.size(), 255u);
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, std::string(45, 'a') + "\n");
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, "b\n");
    EXPECT_FALSE(reader.ReadLine(line));
}

TEST(AnimTextTest, ObjectPropertiesAndDefaults)
{
    AnimObjectSet set;
    // The single "<pos>" number sets x only, and "4.9" for pattern gives 4. The unknown tag is
    // ignored, and the second top object is never read.
    AnimObject* top = set.LoadText("junk before\n"
                                   "<object>\n"
                                   "<name>frame</name><texpath>Resource/BMP/Result/r.png</texpath>\n"
                                   "<texloadrect>0,0,64,32</texloadrect>\n"
                                   "<texcenter>8,4</texcenter><texrows>2</texrows><texcols>3</texcols>\n"
                                   "<pos>12.5</pos><rot>-45.5</rot><alpha>0.25</alpha>\n"
                                   "<scl>2,3</scl><pattern>4.9</pattern><priority>1.5</priority>\n"
                                   "<blend>2</blend><reverse>1</reverse><visible>0</visible><unknown>9</unknown>\n"
                                   "</object>\n"
                                   "<object>\n<name>ignored</name>\n</object>\n",
        nullptr);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(set.Tops().size(), 1u); // only the first top object of a file
    EXPECT_EQ(top->name, "frame");
    EXPECT_EQ(top->texturePath, "Resource/BMP/Result/r.png");
    EXPECT_EQ(top->srcX, 0);
    EXPECT_EQ(top->srcY, 0);
    EXPECT_EQ(top->srcWidth, 64);
    EXPECT_EQ(top->srcHeight, 32);
    EXPECT_EQ(top->centreX, 8);
    EXPECT_EQ(top->centreY, 4);
    EXPECT_EQ(top->rows, 2);
    EXPECT_EQ(top->cols, 3);
    EXPECT_FLOAT_EQ(top->parsed.x, 12.5f);
    EXPECT_FLOAT_EQ(top->parsed.y, 0.0f); // its comma is missing: unchanged
    EXPECT_FLOAT_EQ(top->parsed.rotation, -45.5f);
    EXPECT_FLOAT_EQ(top->parsed.alpha, 0.25f);
    EXPECT_FLOAT_EQ(top->parsed.scaleX, 2.0f);
    EXPECT_FLOAT_EQ(top->parsed.scaleY, 3.0f);
    EXPECT_EQ(top->parsed.pattern, 4);
    EXPECT_FLOAT_EQ(top->parsed.priority, 1.5f);
    EXPECT_EQ(top->parsed.blend, 2);
    EXPECT_TRUE(top->parsed.reverse);
    EXPECT_FALSE(top->parsed.visible);

    // A name passed to LoadText replaces the one given in the file.
    AnimObject* named = set.LoadText("<object>\n<name>frame</name>\n</object>\n", "renamed");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->name, "renamed");
}

TEST(AnimTextTest, TreeClipsAndKeys)
{
    AnimObjectSet set;
    // Child "a" closes at its own "</object>", so "b" and the clip that follow belong to root
    // again.
    AnimObject* top = set.LoadText("<object>\n"
                                   "<name>root</name>\n"
                                   "<object><name>lost</name>\n" // only the child is read on this line
                                   "<name>a</name>\n"
                                   "<object>\n<name>a1</name>\n</object>\n"
                                   "</object>\n"
                                   "<object>\n<name>b</name>\n</object>\n"
                                   "<animation>\n"
                                   "<name>FadeIn</name>\n"
                                   "<posxlooptime>7</posxlooptime>\n" // before the track's first key: ignored
                                   "<posx>0,0,0</posx>\n"
                                   "<posx>10,100,3</posx><posy>5,5,5</posy>\n" // only posx is taken
                                   "<posxlooptime>10</posxlooptime>\n"
                                   "<pattern>4,7.8,1</pattern>\n"
                                   "<animmap>30,jump,0</animmap>\n"
                                   "<animmap>40,land</animmap>\n"
                                   "</animation>\n"
                                   "</object>\n",
        nullptr);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->name, "root");
    ASSERT_EQ(top->children.size(), 2u);
    EXPECT_EQ(top->children[0]->name, "a");
    // Each child points back to the object it was parsed inside.
    EXPECT_EQ(top->children[0]->parent, top);
    ASSERT_EQ(top->children[0]->children.size(), 1u);
    EXPECT_EQ(top->children[1]->name, "b");

    // The draw list holds the tree in pre-order.
    ASSERT_EQ(set.DrawList().size(), 4u);
    EXPECT_EQ(set.DrawList()[1]->name, "a");
    EXPECT_EQ(set.DrawList()[2]->name, "a1");
    EXPECT_EQ(set.DrawList()[3]->name, "b");

    ASSERT_EQ(top->clips.size(), 1u);
    const AnimClip& clip = *top->clips[0];
    EXPECT_EQ(clip.name, "FadeIn");
    // The "0,0,0" key and the "10,100,3" key make two posx keys. The posy key on the same line is
    // never added, so its slot stays null.
    const AnimTrack* posx = clip.tracks[kClipPosX].get();
    ASSERT_NE(posx, nullptr);
    ASSERT_EQ(posx->keys.size(), 2u);
    EXPECT_FLOAT_EQ(posx->keys[1].time, 10.0f);
    EXPECT_FLOAT_EQ(posx->keys[1].value, 100.0f);
    EXPECT_EQ(posx->keys[1].mode, 3);
    EXPECT_FLOAT_EQ(posx->loopTime, 10.0f);
    EXPECT_EQ(clip.tracks[kClipPosY], nullptr);
    ASSERT_NE(clip.tracks[kClipPattern], nullptr);
    // The integer tracks truncate, so "7.8" gives 7 in ivalue.
    EXPECT_EQ(clip.tracks[kClipPattern]->keys[0].ivalue, 7);
    const AnimTrack* map = clip.tracks[kClipAnimMap].get();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->events.size(), 2u);
    EXPECT_FLOAT_EQ(map->events[0].time, 30.0f);
    EXPECT_EQ(map->events[0].clip, "jump");
    // "40,land" has no third field, so its mode carries over from the key before; only the name is
    // checked here.
    EXPECT_EQ(map->events[1].clip, "land");
}

TEST(AnimTextTest, KeyFieldsLeftOutTakeZeroFirstThenThePreviousKeys)
{
    AnimObjectSet set;
    // posx gives only a time, so its value and mode are the zero defaults. alpha comes after posy
    // and takes its value 8 and mode 2.
    AnimObject* top = set.LoadText("<object>\n<animation>\n"
                                   "<posx>5</posx>\n"
                                   "<posy>1,8,2</posy>\n"
                                   "<alpha>9</alpha>\n"
                                   "</animation>\n</object>\n",
        nullptr);
    ASSERT_NE(top, nullptr);
    const AnimClip& clip = *top->clips[0];
    const AnimKey& first = clip.tracks[kClipPosX]->keys[0];
    EXPECT_FLOAT_EQ(first.time, 5.0f);
    EXPECT_FLOAT_EQ(first.value, 0.0f);
    EXPECT_EQ(first.mode, 0);
    const AnimKey& later = clip.tracks[kClipAlpha]->keys[0];
    EXPECT_FLOAT_EQ(later.time, 9.0f);
    EXPECT_FLOAT_EQ(later.value, 8.0f);
    EXPECT_EQ(later.mode, 2);
}

TEST(AnimTextTest, FilesThatGiveNoObject)
{
    // A hundred nested objects exceed AnimTextReader::kMaxDepth, so the load must fail.
    const std::string deep = [] {
        std::string text;
        for (int i = 0; i < 100; ++i)
            text += "<object>\n";
        return text;
    }();
    const char* cases[] = {
        "no objects here\n",
        "<object>\n<animation>\n<name>cut</name>\n<posx>1,2,0</posx>\n", // ends inside a clip
        "<object>\n<object>\n<animation>\n", // a child's clip cut off fails its parents too
        deep.c_str(),
    };
    for (const char* text : cases) {
        AnimObjectSet set;
        // A failed load must leave the set empty, with no top object and no draw list entries.
        EXPECT_EQ(set.LoadText(text, "x"), nullptr) << text;
        EXPECT_TRUE(set.Tops().empty());
        EXPECT_TRUE(set.DrawList().empty());
    }

    // A file that simply ends inside an object is read as far as it goes.
    AnimObjectSet set;
    EXPECT_NE(set.LoadText("<object>\n<name>open</name>\n", nullptr), nullptr);
    // A file that cannot be read gives null.
    EXPECT_EQ(set.LoadFile("missing/none.dat", nullptr), nullptr);
}

} // namespace
