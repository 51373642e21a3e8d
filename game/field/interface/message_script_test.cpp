/*
 * Tests the script parser and loader: key lookups, page header fields, continuation pages, comment
 * and line-end stripping, byte limits on text lines and choice counts, and loading by stage and
 * number. Parse wraps ParseScript into a fresh vector, so each test sees only its own pages.
 * LoadScriptTest works on the global MessagePages, so its TearDown clears them, and it resets the
 * platform path cache around each scratch folder.
 */
#include "game/field/interface/message_script.h"

#include <cstring>
#include <string>

#include "engine/render2d/log_capture_test_support.h"
#include "engine/render2d/scratch_folder_test_support.h"
#include "platform/paths/paths.h"

namespace {

using Pages = std::vector<std::unique_ptr<MessagePage>>;

// The name matters only for the log line written when a text line is cut.
Pages Parse(const std::string& text, const char* name = "test.dat")
{
    Pages pages;
    ParseScript(text, pages, name);
    return pages;
}

// Reads up to the terminator in the fixed 64-byte line. A line a page never filled reads as empty
// because the page's text starts zeroed.
std::string Line(const MessagePage& page, size_t i) { return page.text[i].data(); }

// One key is checked against all three lookups; -1 marks a lookup that must not recognise it.
struct KeyCase {
    const char* key;
    int32_t speaker;
    int32_t background;
    int32_t sound;
};

TEST(MessageScript, KeysReadAsTheirCodesAndAnythingElseAsNone)
{
    // Speaker values follow the header's sheet x 16 + expression: 19 is sheet 1, expression 3; 68
    // is sheet 4, expression 4; 160 is sheet 10, expression 0. Lowercase keys, the one-digit BG7,
    // the out-of-range BG08 and SE10, and the empty key all read as none, so a match must be
    // exact, case-sensitive and two digits.
    const KeyCase cases[] = {
        { "CORVA_NOMAL", 0, -1, -1 },
        { "ORSKA_EYE_HALF", 19, -1, -1 },
        { "QUILLA_ODOROKI", 68, -1, -1 },
        { "JORIK_NOMAL", 160, -1, -1 },
        { "NO_CHAR", -1, -1, -1 },
        { "corva_nomal", -1, -1, -1 },
        { "BG00", -1, 0, -1 },
        { "BG07", -1, 7, -1 },
        { "BG08", -1, -1, -1 },
        { "BG7", -1, -1, -1 },
        { "NO_BG", -1, -1, -1 },
        { "SE00", -1, -1, 0 },
        { "SE09", -1, -1, 9 },
        { "SE10", -1, -1, -1 },
        { "SE0x", -1, -1, -1 },
        { "", -1, -1, -1 },
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(SpeakerCode(c.key), c.speaker);
        EXPECT_EQ(BackgroundCode(c.key), c.background);
        EXPECT_EQ(SoundCueCode(c.key), c.sound);
    }
    EXPECT_EQ(SpeakerCode(nullptr), -1);
}

TEST(MessageScript, PageLinesCarryTheirFieldsAndAnEmptyBackgroundKeepsThePreviousOne)
{
    // The header fields are speaker, choices, background and sound. On page 3 the unknown speaker,
    // the non-number choice count and SE99 become -1, 0 and -1, while its empty background keeps
    // BG04 from page 2. NO_BG sets none outright.
    const Pages pages = Parse("ODETTA_NOMAL,0,,SE02\n"
                              "\tfirst\n"
                              "RANFORD_NOMAL,3,BG04,NO_SE\n"
                              "\tmenu\n"
                              "WHO_IS_THIS,x,,SE99\n"
                              "\tstill BG04\n"
                              "NO_CHAR,0,NO_BG,\n"
                              "\tno picture\n"
                              "NO_CHAR,0\n"
                              "\tshort header\n");
    ASSERT_EQ(pages.size(), 5u);
    // 144 is sheet 9, expression 0.
    EXPECT_EQ(pages[0]->speaker, 144);
    EXPECT_EQ(pages[0]->background, -1) << "an empty field on the first page means none";
    EXPECT_EQ(pages[0]->sound, 2);
    EXPECT_EQ(pages[0]->choices, 0);
    EXPECT_EQ(pages[1]->speaker, 128);
    EXPECT_EQ(pages[1]->choices, 3);
    EXPECT_EQ(pages[1]->background, 4);
    EXPECT_EQ(pages[1]->sound, -1);
    EXPECT_EQ(pages[2]->speaker, -1);
    EXPECT_EQ(pages[2]->choices, 0);
    EXPECT_EQ(pages[2]->background, 4);
    EXPECT_EQ(pages[2]->sound, -1);
    EXPECT_EQ(pages[3]->background, -1);
    EXPECT_EQ(pages[4]->background, -1) << "a header without the field keeps the previous (none)";
    EXPECT_EQ(Line(*pages[2], 0), "still BG04");
}

TEST(MessageScript, AFifthLineOpensAContinuationPage)
{
    const Pages pages = Parse("CORVA_NIRAMI,2,BG01,SE03\n1\n2\n3\n4\n5\n6\n");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(Line(*pages[0], 3), "4");
    const MessagePage& more = *pages[1];
    EXPECT_EQ(more.speaker, 1);
    EXPECT_EQ(more.background, 1);
    EXPECT_EQ(more.sound, -1);
    EXPECT_EQ(more.choices, 0);
    EXPECT_EQ(Line(more, 0), "5");
    EXPECT_EQ(Line(more, 1), "6");
    EXPECT_EQ(Line(more, 2), "");
}

TEST(MessageScript, CommentsLineEndsEmptyLinesAndTextBeforeThePagesAreLeftOut)
{
    // Text before the first header, comment lines and empty lines make no text line. "//" ends a
    // header or text line, a trailing \r is dropped, and only one leading tab is removed while
    // leading spaces stay. In the last header the space before "//" stays in the sound key, so
    // "SE00 " is unknown and reads as -1.
    const Pages pages = Parse("before any page\n"
                              "// a comment line\r\n"
                              "\r\n"
                              "\n"
                              "CORVA_NOMAL,0,BG00,SE00// the first page\r\n"
                              "\t\tone tab goes // and the rest\r\n"
                              "\r\n"
                              "  spaces stay\r\n"
                              "MORREL_NAKI,0,BG00,SE00 // a space before the comment is part of the key\n");
    ASSERT_EQ(pages.size(), 2u);
    const MessagePage& page = *pages[0];
    EXPECT_EQ(page.sound, 0);
    EXPECT_EQ(Line(page, 0), "\tone tab goes ");
    EXPECT_EQ(Line(page, 1), "  spaces stay");
    EXPECT_EQ(Line(page, 2), "");
    // 97 is sheet 6, expression 1.
    EXPECT_EQ(pages[1]->speaker, 97);
    EXPECT_EQ(pages[1]->sound, -1);
}

TEST(MessageScript, LongLinesAreCutAtACharacterBoundaryAndReportedOnce)
{
    LogCapture log;
    const std::string wide = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみ"; // 32 x 2 bytes
    ASSERT_EQ(wide.size(), 64u);
    // 70 'a's are cut to 63 bytes. "aa" + wide is 66 bytes: 2 + 60 = 62 fits, and the next
    // two-byte character would end at 64, so it is dropped. "a" + wide keeps 1 + 62 = 63 exactly.
    const Pages pages = Parse("NO_CHAR,0,,\n" + std::string(70, 'a') + "\n" + "aa" + wide + "\n" + "a" + wide + "\n",
        "RESOURCE\\MESSAGE\\Massage0103.dat");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(Line(*pages[0], 0), std::string(63, 'a'));
    EXPECT_EQ(Line(*pages[0], 1), "aa" + wide.substr(0, 60)) << "the character that would pass 63 bytes goes";
    EXPECT_EQ(Line(*pages[0], 2), "a" + wide.substr(0, 62));
    const std::string text = log.Take();
    EXPECT_NE(text.find("Massage0103.dat"), std::string::npos) << text;
    // Three lines are cut but only one log entry appears, so a script reports once.
    EXPECT_EQ(text.find("[red]"), text.rfind("[red]")) << "one line per script";
}

TEST(MessageScript, ChoiceCountsOutsideAPageAreBroughtIntoIt)
{
    LogCapture log;
    // Choice counts are brought into 0-4: 2147483647 becomes 4 and -3 becomes 0, and the log names
    // the script.
    const Pages pages = Parse("NO_CHAR,4,,\nNO_CHAR,2147483647,,\nNO_CHAR,-3,,\n", "many.dat");
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0]->choices, 4);
    EXPECT_EQ(pages[1]->choices, 4);
    EXPECT_EQ(pages[2]->choices, 0);
    const std::string text = log.Take();
    EXPECT_NE(text.find("many.dat"), std::string::npos) << text;
}

TEST(MessageScript, LinesBeyondOneReadGoOnAsTheNextLine)
{
    // 301 bytes: the first 255 are one read, cut to 63 bytes on the page; the remaining 301 - 255
    // = 46 'y's become the next line.
    const std::string longLine = "x" + std::string(300, 'y');
    const Pages pages = Parse("NO_CHAR,0,,\n" + longLine + "\n");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(Line(*pages[0], 0), longLine.substr(0, 63));
    EXPECT_EQ(Line(*pages[0], 1), std::string(46, 'y')) << "what is left after 255 bytes";
}

class LoadScriptTest : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(EnterScratchFolder("script"));
        plat::paths::forget_cache();
    }
    void TearDown() override
    {
        ClearPages();
        LeaveScratchFolder();
        plat::paths::forget_cache();
    }
    static void Write(const std::string& path, const std::string& text)
    {
        WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
    }
};

TEST_F(LoadScriptTest, AScriptIsFoundByStageAndNumberAndAMissingOneLeavesNoPages)
{
    // The file is written with forward slashes and mixed case, yet LoadScript(1, 5) finds it. 112
    // is sheet 7, expression 0.
    Write("Resource/Message/Massage0105.dat", "VANTE_NOMAL,0,BG02,SE01\n\thello\n");
    LoadScript(1, 5);
    ASSERT_EQ(MessagePages.size(), 1u);
    EXPECT_EQ(MessagePages[0]->speaker, 112);
    EXPECT_EQ(Line(*MessagePages[0], 0), "hello");
    LoadScript(1, 5);
    EXPECT_EQ(MessagePages.size(), 1u) << "loading again starts from no pages";

    // A number with no file still clears the pages left by the previous load.
    LoadScript(1, 6);
    EXPECT_TRUE(MessagePages.empty());
    LoadScript(-1, 12345);
    EXPECT_TRUE(MessagePages.empty());
}

} // namespace
