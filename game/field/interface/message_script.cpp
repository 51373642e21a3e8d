/*
 * Turns message scripts into pages, each with a speaker, a choice count, a background, a sound cue
 * and up to kLines text lines. LoadScript reads a whole file, and ParseScript cuts it into reads
 * of at most 255 bytes for ScriptReader. Between lines, ScriptReader keeps the open page, its line
 * count and the last background. A line with a comma opens a page from its CSV fields; any other
 * line adds text to the open page, spilling into a new page with the same speaker and background
 * once the page is full.
 */
#include "game/field/interface/message_script.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/core/sjis_text.h"
#include "game/framework/csv_fields.h"
#include "game/framework/se_bank.h"

std::vector<std::unique_ptr<MessagePage>> MessagePages;

namespace {

// Script lines were always read 255 bytes at a time; a longer line goes on as the next one.
constexpr size_t kReadBytes = 255;
// Scripts are a few hundred bytes; anything far beyond is not a script.
constexpr size_t kLargestScript = 1 << 20;

struct SpeakerKey {
    const char* key;
    int32_t code;
};

constexpr std::array<SpeakerKey, 29> kSpeakers = { {
    { "CORVA_NOMAL", 0 },
    { "CORVA_NIRAMI", 1 },
    { "CORVA_KAMAE", 2 },
    { "ORSKA_NOMAL", 16 },
    { "ORSKA_EYE_DARK", 17 },
    { "ORSKA_EYE_CLOSE", 18 },
    { "ORSKA_EYE_HALF", 19 },
    { "SOLVEI_NOMAL", 32 },
    { "SOLVEI_SMILE", 33 },
    { "SOLVEI_YUBI", 34 },
    { "SOLVEI_SUGOMI", 35 },
    { "BRENNA_NOMAL", 48 },
    { "BRENNA_AKIRE", 49 },
    { "QUILLA_NOMAL", 64 },
    { "QUILLA_SMILE", 65 },
    { "QUILLA_HI_TOUCH", 66 },
    { "QUILLA_KOMARI", 67 },
    { "QUILLA_ODOROKI", 68 },
    { "TAVIA_NOMAL", 80 },
    { "TAVIA_ODOROKI", 81 },
    { "TAVIA_IKARI", 82 },
    { "TAVIA_TUE", 83 },
    { "MORREL_NOMAL", 96 },
    { "MORREL_NAKI", 97 },
    { "MORREL_KOMARI", 98 },
    { "VANTE_NOMAL", 112 },
    { "RANFORD_NOMAL", 128 },
    { "ODETTA_NOMAL", 144 },
    { "JORIK_NOMAL", 160 },
} };

// The key and a two-digit number 0..count-1 after it ("BG03" -> 3), else -1.
int32_t NumberedCode(const char* key, const char* prefix, int32_t count)
{
    // Needs exactly two digits after the prefix: with prefix BG and count 8, BG03 gives 3, while
    // BG3, BG003 and BG08 give -1.
    const size_t n = std::strlen(prefix);
    if (std::strncmp(key, prefix, n) != 0 || std::strlen(key) != n + 2)
        return -1;
    const char tens = key[n];
    const char ones = key[n + 1];
    if (tens < '0' || tens > '9' || ones < '0' || ones > '9')
        return -1;
    const int32_t value = (tens - '0') * 10 + (ones - '0');
    return value < count ? value : -1;
}

// Copies a text line into a page line, cut at a character boundary when it does not fit.
bool StoreLine(std::array<char, MessagePage::kLineBytes>& out, const char* line)
{
    const size_t length = std::strlen(line);
    // Steps one character at a time, as GetSjisCode measures it, and stops before any character
    // that would take the last byte, which is kept for the terminator, so no character is split.
    size_t keep = 0;
    while (keep < length) {
        const uint32_t step = GetSjisCode(std::string_view(line + keep, length - keep), nullptr);
        if (keep + step > out.size() - 1)
            break;
        keep += step;
    }
    std::memcpy(out.data(), line, keep);
    out[keep] = '\0';
    return keep == length;
}

class ScriptReader {
public:
    ScriptReader(std::vector<std::unique_ptr<MessagePage>>& pages, const char* name)
        : pages_(pages)
        , name_(name != nullptr ? name : "")
    {
    }

    void Line(char* line)
    {
        // Comments are cut before the comma test, so a comma inside a comment does not open a
        // page.
        if (char* comment = std::strstr(line, "//"))
            *comment = '\0';
        // Ends the line at its first CR or LF, so a blank or comment-only line adds nothing.
        line[std::strcspn(line, "\r\n")] = '\0';
        if (line[0] == '\0')
            return;
        if (std::strchr(line, ',') != nullptr)
            PageLine(line);
        else
            TextLine(line);
    }

private:
    void PageLine(const char* line)
    {
        char key[64] = {};
        auto page = std::make_unique<MessagePage>();
        // The columns are 0 speaker key, 1 choice count, 2 background key and 3 sound cue key.
        ReadCsvString(key, sizeof key, line, 0);
        page->speaker = SpeakerCode(key);
        int32_t choices = 0;
        ReadCsvInt(&choices, line, 1);
        // A choice is a line of the page, so a page offers at most four; more would send the
        // cursor off the window.
        if (choices < 0 || choices > MessagePage::kLines) {
            LogPrintRed("　エラー : %s の選択肢の数 %d は 0 から %d までです", name_, static_cast<int>(choices),
                MessagePage::kLines);
            LogNewLine();
            // Out-of-range counts are clamped, so -2 becomes 0 and 9 becomes kLines.
            choices = choices < 0 ? 0 : MessagePage::kLines;
        }
        page->choices = choices;
        // Cleared before each read so the key never carries over the previous column's text.
        key[0] = '\0';
        ReadCsvString(key, sizeof key, line, 2);
        // An empty background field keeps the picture of the page before.
        page->background = key[0] == '\0' ? previousBackground_ : BackgroundCode(key);
        key[0] = '\0';
        ReadCsvString(key, sizeof key, line, 3);
        page->sound = SoundCueCode(key);
        // Remembered for the next page, including a -1 from an unknown key.
        previousBackground_ = page->background;
        current_ = page.get();
        lines_ = 0;
        pages_.push_back(std::move(page));
    }

    void TextLine(const char* line)
    {
        // Text that comes before the first page line has no page and is dropped.
        if (current_ == nullptr)
            return;
        // Only one leading tab is skipped; any further indentation stays in the text.
        if (line[0] == '\t')
            ++line;
        if (lines_ == MessagePage::kLines) {
            // Once the page holds kLines lines, the next line starts a continuation page, which
            // copies only the speaker and the background.
            auto more = std::make_unique<MessagePage>();
            more->speaker = current_->speaker;
            more->background = current_->background;
            current_ = more.get();
            lines_ = 0;
            pages_.push_back(std::move(more));
        }
        // Truncation is logged once per script, however many lines are cut.
        if (!StoreLine(current_->text[static_cast<size_t>(lines_)], line) && !reportedLongLine_) {
            LogPrintRed(
                "　エラー : %s の行が %d バイトを超えています。切り詰めます", name_, MessagePage::kLineBytes - 1);
            LogNewLine();
            reportedLongLine_ = true;
        }
        ++lines_;
    }

    std::vector<std::unique_ptr<MessagePage>>& pages_;
    const char* name_;
    MessagePage* current_ = nullptr;
    int32_t lines_ = 0;
    int32_t previousBackground_ = -1;
    bool reportedLongLine_ = false;
};

} // namespace

int32_t SpeakerCode(const char* key)
{
    if (key == nullptr)
        return -1;
    for (const SpeakerKey& speaker : kSpeakers) {
        if (std::strcmp(key, speaker.key) == 0)
            return speaker.code;
    }
    return -1;
}

int32_t BackgroundCode(const char* key) { return key != nullptr ? NumberedCode(key, "BG", 8) : -1; }

// "SE00".."SE09": the cues the effect bank holds.
int32_t SoundCueCode(const char* key)
{
    return key != nullptr ? NumberedCode(key, "SE", static_cast<int32_t>(SeBank::kCueCount)) : -1;
}

void ClearPages() { MessagePages.clear(); }

void ParseScript(std::string_view text, std::vector<std::unique_ptr<MessagePage>>& pages, const char* name)
{
    ScriptReader reader(pages, name);
    std::array<char, kReadBytes + 1> line {};
    size_t at = 0;
    // A line over 255 bytes arrives as several reads: 300 bytes plus a line feed become a 255-byte
    // line without the line feed and a 45-byte line with it.
    while (at < text.size()) {
        // One read: up to the line feed (kept) or kReadBytes bytes, whichever comes first.
        size_t n = 0;
        while (n < kReadBytes && at < text.size()) {
            const char c = text[at++];
            line[n++] = c;
            if (c == '\n')
                break;
        }
        line[n] = '\0';
        reader.Line(line.data());
    }
}

void LoadScript(int32_t stage, int32_t number)
{
    // Pages are cleared first, so any read that does not end in Read leaves no pages.
    ClearPages();
    char name[64];
    // Stage 1, number 5 gives RESOURCE\MESSAGE\Massage0105.dat.
    std::snprintf(
        name, sizeof name, "RESOURCE\\MESSAGE\\Massage%02d%02d.dat", static_cast<int>(stage), static_cast<int>(number));
    std::string text;
    if (FileReadWhole(name, kLargestScript, text).end != FileWholeEnd::Read)
        return;
    ParseScript(text, MessagePages, name);
}
