#include "tests/support/log_errors.h"

#include <gtest/gtest.h>

namespace {

std::string Red(std::string_view text) { return "<B><FONT color=\"RED\">" + std::string(text) + "</FONT></B>"; }
std::string Blue(std::string_view text) { return "<B><FONT color=\"BLUE\">" + std::string(text) + "</FONT></B>"; }
constexpr std::string_view kEnd = "<BR>\n";

// Narrow literals are Shift-JIS, as the log is; what LogErrors gives back is UTF-8.
std::string Utf8(std::u8string_view text) { return std::string(text.begin(), text.end()); }

TEST(LogErrors, FindsTheLinesOfFailuresButNotTheNotices)
{
    const struct {
        std::string log;
        std::vector<std::string> errors;
    } cases[] = {
        { Blue("ZoroMusic_CreateFromMidi") + " : a.mid : <B><FONT color=\"GREEN\">Success!</FONT></B>"
                + std::string(kEnd),
            {} },
        // The notices red also marks.
        { Red("ZoroMusic_Release") + " : [ No.0 ]" + std::string(kEnd) + Red("CSprite2D Destruct") + std::string(kEnd)
                + Red("CTexture Destruct [ 3 ]") + std::string(kEnd) + Red("ZoroMedia_Release") + std::string(kEnd),
            {} },
        // Failures, with the operation beside them; Japanese ones as UTF-8, entities undone.
        { Blue("ZoroMusic_CreateFromMidi") + " : m\\x.mid : " + Red("MIDIファイルの読み込みに失敗")
                + Red(" : not a standard MIDI file") + std::string(kEnd) + "plain" + std::string(kEnd),
            { Utf8(
                u8"ZoroMusic_CreateFromMidi : m\\x.mid : MIDIファイルの読み込みに失敗 : not a standard MIDI file") } },
        { Red("&quot;a&lt;b&gt;&amp;c&quot; could not be read whole") + std::string(kEnd),
            { "\"a<b>&c\" could not be read whole" } },
        // What only looks like a notice is a failure.
        { Red("ZoroMusic_Release failed") + std::string(kEnd) + Red("CSprite2D Destruct twice") + std::string(kEnd)
                + Red("Zoro_Release") + std::string(kEnd),
            { "ZoroMusic_Release failed", "CSprite2D Destruct twice", "Zoro_Release" } },
        // A log cut off inside a line.
        { Red("a") + std::string(kEnd) + "<B><FONT color=\"RED\">cut", { "a", "cut" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(scenario::LogErrors(c.log), c.errors) << c.log;
}

TEST(LogErrors, ASessionWithAFailureFailsTheCheckNamingIt)
{
    EXPECT_TRUE(scenario::LogHasNoErrors(Red("ZoroSound_Release")));
    const ::testing::AssertionResult failed = scenario::LogHasNoErrors(Red("x.ogg: not found"));
    EXPECT_FALSE(failed);
    EXPECT_NE(std::string(failed.message()).find("x.ogg: not found"), std::string::npos);
}

} // namespace
