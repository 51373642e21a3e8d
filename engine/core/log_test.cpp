/*
 * Runs the HTML log end to end through its public calls. Each test sets a path inside a fresh
 * temporary directory, opens the log, writes fragments and closes it, then reads the file back as
 * raw bytes. One test compares the whole file with a stored copy found through the
 * TESSALY_SOURCE_DIR environment variable. The others each check one rule: no file without a path,
 * nothing written outside open and close, removal of a previous run's file, refusal of overlong
 * paths, whole fragments under concurrent writers, escaping of outside text, and both size bounds
 * with the dropped-line count.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

class LogTest : public testing::Test {
protected:
    // mkdtemp replaces the trailing XXXXXX in place, so the buffer must be writable, and
    // afterwards it holds the created directory's name.
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "tessaly_log_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    // Closing and clearing the path first leaves the next test with no open file and no name, and
    // lets the directory be removed.
    void TearDown() override
    {
        LogClose();
        LogSetFile(nullptr, nullptr);
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

// The double quotes in this banner reach the file as &quot;, so the stored copy must hold them
// that way.
const char* const kBanner = "Zoro for \"DirectX 9.0c Update (October 2004)\" - Phase 40.12 : 2007.04.14";

TEST_F(LogTest, WholeFileMatchesGolden)
{
    const std::string base = (dir_ / "system_log").string();
    LogSetFile(base.c_str(), "html");
    EXPECT_EQ(std::string(LogGetFile()), base + ".html");
    // The title is passed as a %s argument of the head format and written without escaping, so its
    // percent sign and tab appear unchanged.
    LogOpen("Tessaly 100% Ver1.01\t");

    LogPrintHeading("アプリケーション開始");
    LogNewLine();
    LogPrintBlue("Library Version");
    LogNewLine();
    LogPrint("　　　[ %s ]", kBanner);
    LogNewLine();
    LogNewLine();
    LogPrintHeading("ZoroInputクラスの初期化");
    LogPrintBlue("CTexture::CreateFromFile");
    // The trail byte of this name is a backslash in Shift-JIS; it must pass through untouched.
    LogPrint(" : %s", "resource\\BMP\\表示.png");
    LogNewLine();
    LogPrintGreen("Success!");
    LogNewLine();
    // %% prints one percent sign; the same value is shown once in hex and once as a signed int.
    LogPrintRed("Failed! code 0x%08X (%d), 100%%", 0x8876086Cu, static_cast<int>(0x8876086Cu));
    LogNewLine();
    LogPrintBold("　幅 %d 高さ %d", 640, 480);
    LogNewLine();
    // Line feeds inside the caller's text become CR LF too, as in a Windows text file.
    LogPrint("%s", "line one\nline two\r\n");
    LogNewLine();
    // 400 items of four digits and a multibyte character come to well over 2000 bytes, more than
    // the 1024-byte stack buffer, so formatting takes its heap path.
    std::string longText;
    for (int i = 0; i < 400; ++i) {
        char item[16];
        std::snprintf(item, sizeof item, "%04d表", i);
        longText += item;
    }
    LogPrint("%s", longText.c_str());
    LogNewLine();
    LogPrintHeading("アプリケーション終了");
    LogNewLine();
    LogClose();

    // The stored copy lives in the source tree; without the variable the test fails instead of
    // passing.
    const char* source = std::getenv("TESSALY_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::string golden = ReadFile(fs::path(source) / "engine/core/testdata/log_golden.html");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(ReadFile(base + ".html"), golden);
}

TEST_F(LogTest, WithoutPathEveryCallIsANoOp)
{
    // A null name clears the path, so LogOpen returns at once and every print finds no file.
    LogSetFile(nullptr, nullptr);
    EXPECT_STREQ(LogGetFile(), "");
    LogOpen("title");
    LogPrintHeading("heading");
    LogPrint("%s", "text");
    LogNewLine();
    LogClose();
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(LogTest, WritesOutsideTheOpenLogAreDropped)
{
    const std::string path = (dir_ / "log").string();
    LogSetFile(path.c_str(), nullptr);
    // No file is open yet, so this fragment is dropped, not held back for later.
    LogPrint("before open");
    LogOpen("t");
    LogPrint("inside");
    LogClose();
    const std::string closed = ReadFile(path);
    LogPrint("after close");
    LogNewLine();
    // A second LogClose finds no file and must leave the closed file as it was.
    LogClose();
    EXPECT_EQ(ReadFile(path), closed);
    EXPECT_EQ(closed.find("before open"), std::string::npos);
    // No LogNewLine followed, so the fragment runs straight into the tail.
    EXPECT_NE(closed.find("inside</BODY>\r\n</HTML>\r\n"), std::string::npos);
}

TEST_F(LogTest, SettingThePathDeletesThePreviousRunsFile)
{
    const fs::path path = dir_ / "system_log.html";
    // LogSetFile removes the old file itself, before any LogOpen.
    WriteFile(path, "old run");
    LogSetFile((dir_ / "system_log").string().c_str(), "html");
    EXPECT_FALSE(fs::exists(path));
    LogOpen("second run");
    LogClose();
    EXPECT_EQ(ReadFile(path).find("old run"), std::string::npos);
}

TEST_F(LogTest, OverlongPathDisablesTheLogAndDeletesNothing)
{
    // A path cut to the 259 bytes the log keeps would name this other file.
    const std::string dir = dir_.string() + "/";
    // The prefix is exactly 259 bytes, the longest path the log keeps; this assumes the temporary
    // directory's path is shorter than that.
    const std::string prefix = dir + std::string(259 - dir.size(), 'a');
    WriteFile(prefix, "keep");
    // At 279 bytes the path is refused whole, so nothing is deleted or created and the directory
    // still holds only the prefix file.
    const std::string overlong = prefix + std::string(20, 'a');
    LogSetFile(overlong.c_str(), nullptr);
    EXPECT_STREQ(LogGetFile(), "");
    LogOpen("t");
    LogPrint("x");
    LogClose();
    EXPECT_EQ(ReadFile(prefix), "keep");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(LogTest, UncreatableFileDisablesLoggingSilently)
{
    // fopen does not create the missing folder, so the open fails, the file stays null and every
    // later call returns quietly.
    LogSetFile((dir_ / "missing" / "log").string().c_str(), "html");
    LogOpen("t");
    LogPrintRed("%s", "nothing");
    LogNewLine();
    LogClose();
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

TEST_F(LogTest, FragmentsFromSeveralThreadsNeverInterleave)
{
    const std::string path = (dir_ / "log").string();
    LogSetFile(path.c_str(), nullptr);
    LogOpen("t");
    constexpr int kThreads = 4;
    constexpr int kLines = 200;
    std::vector<std::thread> threads;
    // Each thread writes 200 blue fragments and no line breaks; each fragment is written from open
    // to close while the log's lock is held.
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                LogPrintBlue("%d:%d %s", t, i, "0123456789abcdef0123456789abcdef");
        });
    }
    for (auto& thread : threads)
        thread.join();
    LogClose();

    const std::string text = ReadFile(path);
    const std::string open = "<B><FONT color=\"BLUE\">";
    const std::string close = " 0123456789abcdef0123456789abcdef</FONT></B>";
    int count = 0;
    // A fragment from another thread spliced into this one would put a '<' inside its body; all
    // 800 openings must each reach their own closing text.
    for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
        const std::size_t end = text.find(close, at);
        ASSERT_NE(end, std::string::npos);
        const std::string body = text.substr(at + open.size(), end - at - open.size());
        EXPECT_EQ(body.find('<'), std::string::npos) << body;
        ++count;
    }
    EXPECT_EQ(count, kThreads * kLines);
}

TEST_F(LogTest, OutsideTextIsWrittenAsTextNeverAsMarkup)
{
    const std::string path = (dir_ / "log").string();
    LogSetFile(path.c_str(), nullptr);
    LogOpen("t");
    struct Case {
        const char* text;
        const char* written;
    };
    // Two halves of a join name that once opened a live element across two lines, an ampersand
    // that would start an entity, and Shift_JIS whose trail byte is a backslash beside markup.
    const Case cases[] = {
        { "<svg onload=\"/*", "&lt;svg onload=&quot;/*" },
        { "*/alert(1)\">", "*/alert(1)&quot;&gt;" },
        { "a &amp; b", "a &amp;amp; b" },
        { "<表>", "&lt;表&gt;" },
    };
    // Each text goes in as a %s argument inside a red fragment, so only its entities reach the
    // file.
    for (const Case& c : cases) {
        LogPrintRed("Name:[%s]", c.text);
        LogNewLine();
    }
    LogClose();
    const std::string text = ReadFile(path);
    for (const Case& c : cases) {
        const std::string line = std::string("<B><FONT color=\"RED\">Name:[") + c.written + "]</FONT></B><BR>\r\n";
        EXPECT_NE(text.find(line), std::string::npos) << c.text;
    }
    // No fragment of the markup may survive unescaped anywhere in the file.
    EXPECT_EQ(text.find("<svg"), std::string::npos);
}

TEST_F(LogTest, ARunsLogStopsAtItsBoundWithOneLineSayingSo)
{
    const std::string path = (dir_ / "log").string();
    LogSetFile(path.c_str(), nullptr);
    LogOpen("t");
    const std::string line(1000, 'x');
    // 16777216 / 1000 + 100 gives 16877 lines of about 1050 bytes each, enough to cross the bound
    // well before the loop ends.
    const std::size_t lines = kLogSizeLimit / line.size() + 100;
    for (std::size_t i = 0; i < lines; ++i) {
        LogPrintBlue("%s", line.c_str());
        LogPrint("%s", "second fragment");
        LogNewLine();
    }
    LogClose();
    const std::string text = ReadFile(path);
    // Past the bound, whole lines are dropped; the notice and the tail add far less than 2000
    // bytes.
    EXPECT_LT(text.size(), kLogSizeLimit + 2 * line.size());
    // Whole lines only, the notice on a line of its own, and the file still ends as HTML does.
    const std::size_t notice = text.find("ログが");
    ASSERT_NE(notice, std::string::npos);
    EXPECT_EQ(text.find("ログが", notice + 1), std::string::npos);
    // The bound is checked only when a line begins, since an open line runs on, so the notice
    // follows a complete line.
    EXPECT_NE(text.find("second fragment<BR>\r\n<B><FONT color=\"RED\">ログが"), std::string::npos);
    EXPECT_TRUE(text.ends_with("</BODY>\r\n</HTML>\r\n"));
}

// Counts non-overlapping occurrences, stepping past each match by the length of what.
std::size_t Occurrences(const std::string& text, const std::string& what)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

// A flood of ordinary lines must not silence the failure that matters after it; a flood of red
// lines is bounded all the same, and the close says how many lines were lost.
TEST_F(LogTest, PastItsBoundRedLinesGoOnUpToASecondBoundAndTheDroppedLinesAreCounted)
{
    const std::string path = (dir_ / "log").string();
    LogSetFile(path.c_str(), nullptr);
    LogOpen("t");
    const std::string line(1000, 'x');
    const std::size_t plainLines = kLogSizeLimit / line.size() + 100;
    for (std::size_t i = 0; i < plainLines; ++i) {
        LogPrint("P:%s", line.c_str());
        LogNewLine();
    }
    // A heading past the bound is dropped and counted at once as a line of its own.
    LogPrintHeading("dropped heading");
    // "lead " is lost although its line is kept: a line past the bound is kept only from its first
    // red fragment on, and plain fragments after that one go through.
    LogPrint("%s", "lead ");
    LogPrintRed("%s", "Save/Char00.sav could not be written");
    LogPrint("%s", " (disk full)");
    LogNewLine();
    // Once the red line ends, plain lines are dropped again; this one is counted at its
    // LogNewLine.
    LogPrint("%s", "plain after");
    LogNewLine();
    const std::size_t redLines = kLogRedSizeLimit / line.size() + 100;
    // 2097152 / 1000 + 100 gives 2197 red lines, enough to cross the second bound; the line that
    // crosses it ends red writing.
    for (std::size_t i = 0; i < redLines; ++i) {
        LogPrintRed("R:%s", line.c_str());
        LogNewLine();
    }
    LogClose();
    const std::string text = ReadFile(path);
    EXPECT_NE(text.find("<B><FONT color=\"RED\">Save/Char00.sav could not be written</FONT></B> (disk full)<BR>\r\n"),
        std::string::npos);
    EXPECT_EQ(text.find("lead "), std::string::npos);
    EXPECT_EQ(text.find("plain after"), std::string::npos);
    EXPECT_EQ(text.find("dropped heading"), std::string::npos);
    EXPECT_LT(text.size(), kLogSizeLimit + kLogRedSizeLimit + 3 * line.size());
    EXPECT_EQ(Occurrences(text, "赤い行も"), 1u);
    const std::size_t plainWritten = Occurrences(text, "P:x");
    const std::size_t redWritten = Occurrences(text, "R:x");
    EXPECT_LT(plainWritten, plainLines);
    EXPECT_GT(redWritten, 0u);
    EXPECT_LT(redWritten, redLines);
    // Every plain line past the bound, the heading, the line after the failure and the red ones
    // past the second bound.
    const std::size_t dropped = (plainLines - plainWritten) + 1 + 1 + (redLines - redWritten);
    // Each dropped line is counted once, at its LogNewLine or, for a heading, at the heading; the
    // line holding "lead " is not counted because it was written.
    const std::string count = "書き込まなかった行 : " + std::to_string(dropped) + " 行</FONT></B><BR>\r\n</BODY>";
    EXPECT_NE(text.find(count), std::string::npos) << text.substr(text.size() - 300);
}

} // namespace
