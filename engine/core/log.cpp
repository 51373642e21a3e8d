#include "engine/core/log.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>

namespace {

// Longest path the log keeps: names are held in 260-byte buffers, terminator included.
constexpr std::size_t kMaxPathLength = 259;

// One lock for every write: fragments from different threads never interleave inside a fragment.
std::mutex g_mutex;
std::FILE* g_file = nullptr;
std::string g_path;
// Bytes written since the log opened; past kLogSizeLimit whole lines are dropped, but for red
// lines, which go on up to kLogRedSizeLimit more.
std::size_t g_written = 0;
bool g_lineOpen = false; // a fragment has been written since the last line break
// Past the first bound only red lines are written; past the second, nothing but the count at close.
enum class Bound { Within, RedOnly, Dark };
Bound g_bound = Bound::Within;
bool g_redLine = false; // past the bound, the open line began with a red fragment and is kept
std::size_t g_droppedLines = 0;

// Each line of the head ends in a line break; "%s" is the title.
constexpr const char* kHeadFormat = "<HTML>\n"
                                    "<HEAD>\n"
                                    "<META http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\n"
                                    "<TITLE>%s</TITLE>\n"
                                    "<STYLE type=\"text/css\">\n"
                                    "<!--\n"
                                    "BODY{\n"
                                    "  font-size : 12px;\n"
                                    "  font-family : \"ＭＳ ゴシック\";\n"
                                    "}\n"
                                    "-->\n"
                                    "</STYLE>\n"
                                    "</HEAD>\n"
                                    "<BODY bgcolor=\"#ffffff\" text=\"#000000\" link=\"#444444\" vlink=\"#444444\" "
                                    "alink=\"#444444\">\n";

constexpr std::string_view kTail = "</BODY>\n</HTML>\n";

struct FragmentKind {
    std::string_view open;
    std::string_view close;
};

constexpr FragmentKind kHeading { "<TABLE width=\"100%\" bgcolor=\"#000000\">\n"
                                  "  <TBODY>\n"
                                  "    <TR>\n"
                                  "      <TD align=\"center\">\n"
                                  "        <B>\n"
                                  "          <FONT color=\"WHITE\">",
    "</FONT>\n"
    "        </B>\n"
    "      </TD>\n"
    "    </TR>\n"
    "  </TBODY>\n"
    "</TABLE>\n" };
constexpr FragmentKind kBlue { "<B><FONT color=\"BLUE\">", "</FONT></B>" };
constexpr FragmentKind kRed { "<B><FONT color=\"RED\">", "</FONT></B>" };
constexpr FragmentKind kGreen { "<B><FONT color=\"GREEN\">", "</FONT></B>" };
constexpr FragmentKind kBold { "<B>", "</B>" };
constexpr FragmentKind kPlain { "", "" };

// The log is a Windows text file: every line feed goes out as CR LF, including those inside the
// caller's text. Write errors are ignored; the log must never stop the program.
void WriteText(std::string_view text)
{
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        const std::string_view run = text.substr(0, lf);
        if (!run.empty())
            g_written += std::fwrite(run.data(), 1, run.size(), g_file);
        if (lf == std::string_view::npos)
            break;
        g_written += std::fwrite("\r\n", 1, 2, g_file);
        text.remove_prefix(lf + 1);
    }
}

// The log is read in a browser, and much of what it records came from outside (peers' names,
// file names, texts of failures): none of it may become markup. Byte by byte is safe in Shift_JIS,
// whose trail bytes never fall as low as these four characters.
void WriteEscaped(std::string_view text)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char* entity = nullptr;
        switch (text[i]) {
        case '<':
            entity = "&lt;";
            break;
        case '>':
            entity = "&gt;";
            break;
        case '&':
            entity = "&amp;";
            break;
        case '"':
            entity = "&quot;";
            break;
        default:
            continue;
        }
        WriteText(text.substr(start, i - start));
        WriteText(entity);
        start = i + 1;
    }
    WriteText(text.substr(start));
}

// Formats into a stack buffer, or into a heap string when the text is longer.
[[gnu::format(printf, 1, 0)]] void WriteFormatted(const char* format, va_list args)
{
    std::array<char, 1024> buffer;
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(buffer.data(), buffer.size(), format, copy);
    va_end(copy);
    if (length <= 0)
        return;
    if (static_cast<std::size_t>(length) < buffer.size()) {
        WriteEscaped(std::string_view(buffer.data(), static_cast<std::size_t>(length)));
        return;
    }
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<std::size_t>(length));
    WriteEscaped(text);
}

void WriteNotice(const char* text)
{
    WriteText(kRed.open);
    WriteText(text);
    WriteText(kRed.close);
    WriteText("<BR>\n");
    g_lineOpen = false;
    std::fflush(g_file);
}

// A program that logs in a loop (a peer flooding the lobby, a failure on every frame) must not
// fill the disk: once the file is past its bound, the next line says so and only red lines are
// written after it, so that a failure that matters (a save that could not be written) is still
// told. They have a smaller bound of their own. Only whole lines are dropped, so the file stays
// well-formed; the lines before a red fragment on its line are among them.
bool Dropping(bool red)
{
    // A caller that never ends its lines still stops a little past the bound.
    constexpr std::size_t kOpenLineSlack = 64 * 1024;
    if (g_bound == Bound::Within) {
        if (g_written < kLogSizeLimit || (g_lineOpen && g_written < kLogSizeLimit + kOpenLineSlack))
            return false;
        g_bound = Bound::RedOnly;
        char notice[160];
        std::snprintf(
            notice, sizeof notice, "ログが %zu バイトを超えたため、以降は赤い行だけを書き込みます", kLogSizeLimit);
        WriteNotice(notice);
    }
    if (g_bound == Bound::Dark)
        return true;
    const std::size_t redBound = kLogSizeLimit + kLogRedSizeLimit;
    if (g_redLine ? g_written < redBound + kOpenLineSlack : red && g_written < redBound) {
        g_redLine = true;
        return false;
    }
    if (!g_redLine && !red)
        return true;
    // A red line past the second bound: this is the last thing written before the count at close.
    g_bound = Bound::Dark;
    if (g_redLine)
        WriteText("<BR>\n");
    g_redLine = false;
    char notice[160];
    std::snprintf(notice, sizeof notice, "赤い行も %zu バイトを超えたため、以降の行は書き込みません", kLogRedSizeLimit);
    WriteNotice(notice);
    return true;
}

[[gnu::format(printf, 2, 0)]] void WriteFragment(const FragmentKind& kind, const char* format, va_list args)
{
    const std::lock_guard lock(g_mutex);
    const bool heading = kind.close.ends_with('\n'); // a heading is a whole line of its own
    if (!g_file || Dropping(&kind == &kRed)) {
        if (g_file && heading)
            ++g_droppedLines;
        return;
    }
    WriteText(kind.open);
    if (format)
        WriteFormatted(format, args);
    WriteText(kind.close);
    g_lineOpen = !heading;
    if (heading)
        g_redLine = false;
    std::fflush(g_file);
}

} // namespace

void LogSetFile(const char* name, const char* ext)
{
    const std::lock_guard lock(g_mutex);
    g_path.clear();
    if (!name)
        return;
    std::string path = name;
    if (ext) {
        path += '.';
        path += ext;
    }
    // A cut-down name would point at some other file, which must not be deleted.
    if (path.empty() || path.size() > kMaxPathLength)
        return;
    g_path = std::move(path);
    std::remove(g_path.c_str());
}

const char* LogGetFile() { return g_path.c_str(); }

void LogOpen(const char* title)
{
    const std::lock_guard lock(g_mutex);
    if (g_file || g_path.empty())
        return;
    g_file = std::fopen(g_path.c_str(), "wb");
    if (!g_file)
        return;
    g_written = 0;
    g_lineOpen = g_redLine = false;
    g_bound = Bound::Within;
    g_droppedLines = 0;
    const char* shown = title ? title : "";
    const int length = std::snprintf(nullptr, 0, kHeadFormat, shown);
    if (length > 0) {
        std::string head(static_cast<std::size_t>(length) + 1, '\0');
        std::snprintf(head.data(), head.size(), kHeadFormat, shown);
        head.resize(static_cast<std::size_t>(length));
        WriteText(head);
    }
    std::fflush(g_file);
}

void LogClose()
{
    const std::lock_guard lock(g_mutex);
    if (!g_file)
        return;
    if (g_droppedLines > 0) {
        char notice[160];
        std::snprintf(notice, sizeof notice, "上限を超えたため書き込まなかった行 : %zu 行", g_droppedLines);
        if (g_lineOpen)
            WriteText("<BR>\n");
        WriteNotice(notice);
    }
    WriteText(kTail);
    std::fflush(g_file);
    std::fclose(g_file);
    g_file = nullptr;
}

#define TESSALY_LOG_FRAGMENT(function, kind)                                                                           \
    void function(const char* format, ...)                                                                             \
    {                                                                                                                  \
        va_list args;                                                                                                  \
        va_start(args, format);                                                                                        \
        WriteFragment(kind, format, args);                                                                             \
        va_end(args);                                                                                                  \
    }

TESSALY_LOG_FRAGMENT(LogPrintHeading, kHeading)
TESSALY_LOG_FRAGMENT(LogPrintBlue, kBlue)
TESSALY_LOG_FRAGMENT(LogPrintRed, kRed)
TESSALY_LOG_FRAGMENT(LogPrintGreen, kGreen)
TESSALY_LOG_FRAGMENT(LogPrintBold, kBold)
TESSALY_LOG_FRAGMENT(LogPrint, kPlain)

#undef TESSALY_LOG_FRAGMENT

void LogNewLine()
{
    const std::lock_guard lock(g_mutex);
    if (!g_file)
        return;
    if (g_bound != Bound::Within && !g_redLine) {
        ++g_droppedLines;
        return;
    }
    g_lineOpen = g_redLine = false;
    WriteText("<BR>\n");
    std::fflush(g_file);
}
