// The conversations the set ships, made as the generator makes them and read back with the
// game's own script reader: every script the game asks for, pages that fit the message window,
// keys the game knows, and speakers that are the person the party talks to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/field/interface/conversation.h"
#include "game/field/interface/message_script.h"
#include "game/field/stage/field_tables.h"
#include "platform/sjis/sjis.h"
#include "tools/sample-resources/art/art_lettering.h"
#include "tools/sample-resources/art/art_test_drawing.h"
#include "tools/sample-resources/art/cast.h"
#include "tools/sample-resources/generator.h"

namespace {

constexpr int kTown = 0;
constexpr int kAllClear = 9;
constexpr int kQuestGiver = 28; // the record keeper in the town, the quest giver in a stage
constexpr int kFirstNpcType = 26; // the NPC sheet's cell 0
// The window shows a line from x 40 at size 20; the page-end mark sits at x 590, so a line
// holds 27 full-width characters (54 bytes of Shift-JIS, where a byte is a half-width column).
constexpr size_t kLineColumns = 54;

struct Script {
    std::string sjis; // the file's bytes (the test's own texts are compiled to Shift-JIS too)
    std::vector<std::vector<std::string>> headers; // each page line's fields
    std::vector<std::vector<std::string>> lines; // each page line's text lines, as written
    std::vector<std::unique_ptr<MessagePage>> pages; // as the game reads them
};

std::vector<std::string> Split(const std::string& text, char by)
{
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at = text.find(by); at != std::string::npos; at = text.find(by, from)) {
        parts.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    parts.push_back(text.substr(from));
    return parts;
}

// Page lines and their text lines, by the reader's rules (comments cut, blank lines skipped).
void ReadLayout(Script& s)
{
    for (std::string line : Split(s.sjis, '\n')) {
        line = line.substr(0, line.find("//"));
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (line.empty())
            continue;
        if (line.find(',') != std::string::npos) {
            s.headers.push_back(Split(line, ','));
            s.lines.emplace_back();
        } else if (!s.lines.empty()) {
            s.lines.back().push_back(line.front() == '\t' ? line.substr(1) : line);
        }
    }
}

class ShippedScripts : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const char* root = std::getenv("TESSALY_SOURCE_DIR");
        const std::string manifest = std::string(root ? root : ".") + "/tools/sample-resources/manifest.txt";
        for (const samples::ManifestEntry& e : art::ShippedLines()) {
            int stage = 0, number = 0;
            if (e.kind != "text"
                || std::sscanf(e.path.c_str(), "RESOURCE\\MESSAGE\\Massage%2d%2d.dat", &stage, &number) != 2)
                continue;
            std::string error;
            auto sjis = samples::MakeText(manifest, e, error);
            ASSERT_TRUE(sjis.has_value()) << e.path << ": " << error;
            Script& s = scripts_[{ stage, number }];
            s.sjis = *sjis;
            ReadLayout(s);
            ParseScript(s.sjis, s.pages, e.path.c_str());
        }
    }
    static void TearDownTestSuite()
    {
        scripts_.clear();
        art::ReleaseFontCaches();
    }

    static const Script* Find(int stage, int number)
    {
        const auto it = scripts_.find({ stage, number });
        return it == scripts_.end() ? nullptr : &it->second;
    }

    // The manifest line that draws a speaker code's portrait sheet.
    static const samples::ManifestEntry* SheetLine(int32_t speaker)
    {
        return art::ShippedLine(std::string("resource\\Message\\") + PortraitSheets.at(size_t(speaker / 16)).file);
    }

    static inline std::map<std::pair<int, int>, Script> scripts_;
};

// Every script a conversation can load, with the choices its pages ask.
TEST_F(ShippedScripts, EveryScriptTheGameLoadsFitsTheWindowAndUsesKnownKeys)
{
    std::map<std::pair<int, int>, int> wanted; // script -> choices on its one choice page (0 none)
    for (int n : { 0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 20 })
        wanted[{ kTown, n }] = n == 2 ? 2 : n == 3 ? 3 : 0;
    for (int stage = 1; stage <= 8; ++stage)
        for (int n : { 0, 1, 2, 3, 4, 5, 6, 7, 20 })
            wanted[{ stage, n }] = n == 2 ? 2 : 0;
    for (int stage = 1; stage <= 8; ++stage)
        for (int quest = 0; quest < 5; ++quest)
            for (int field = 0; field < 20; ++field)
                if (const int n = FieldIntroConversation(stage, quest, field); n != 0)
                    wanted[{ stage, n }] = 0;
    wanted[{ kAllClear, 0 }] = 0;

    for (const auto& [id, choices] : wanted) {
        char name[16];
        std::snprintf(name, sizeof name, "%02d%02d", id.first, id.second);
        const Script* s = Find(id.first, id.second);
        ASSERT_NE(s, nullptr) << name << " is not made";
        ASSERT_FALSE(s->pages.empty()) << name;
        // A fifth line would spill into a page of its own: each page line's text is one page.
        EXPECT_EQ(s->pages.size(), s->headers.size()) << name << " has a page of more than four lines";
        for (const char* mark : { "サンプル", "Massage", "次のページ", "{name}" })
            EXPECT_EQ(s->sjis.find(mark), std::string::npos) << name << " still carries a sample's mark";
        int choice_pages = 0;
        for (size_t p = 0; p < s->headers.size(); ++p) {
            const std::vector<std::string>& h = s->headers[p];
            ASSERT_EQ(h.size(), 4u) << name << " page " << p;
            EXPECT_TRUE(h[0] == "NO_CHAR" || SpeakerCode(h[0].c_str()) >= 0) << name << ": speaker " << h[0];
            EXPECT_TRUE(h[2].empty() || h[2] == "NO_BG" || BackgroundCode(h[2].c_str()) >= 0) << name << ": " << h[2];
            EXPECT_TRUE(h[3].empty() || h[3] == "NO_SE" || SoundCueCode(h[3].c_str()) >= 0) << name << ": " << h[3];
            EXPECT_FALSE(s->lines[p].empty()) << name << " page " << p << " says nothing";
            for (const std::string& line : s->lines[p])
                EXPECT_LE(line.size(), kLineColumns) << name << " page " << p << ": " << plat::sjis::to_utf8(line);
            const MessagePage& page = *s->pages[p];
            if (page.choices >= 2) {
                ++choice_pages;
                EXPECT_EQ(page.choices, choices) << name;
                EXPECT_EQ(s->lines[p].size(), size_t(1 + page.choices)) << name << ": a question and its answers";
            }
        }
        EXPECT_EQ(choice_pages, choices ? 1 : 0) << name;
    }
}

// The party speaks without a portrait (it is whoever the players made); every other page of a
// talk with someone shows that person, the same person as their figure in the field.
TEST_F(ShippedScripts, EachTalkShowsThePersonTalkedTo)
{
    struct Talk {
        int stage;
        std::vector<int> numbers;
        int npc; // object type of who is talked to
    };
    std::vector<Talk> talks = {
        { kTown, { 3, 5, 6, 7, 8 }, kQuestGiver }, { kTown, { 10, 11 }, 29 }, // weapons
        { kTown, { 12, 13 }, 31 }, // armour
        { kTown, { 14, 15 }, 30 }, // accessories
        { kTown, { 16, 17 }, 27 }, // items
    };
    for (int stage = 1; stage <= 8; ++stage)
        talks.push_back({ stage, { 0, 1, 2, 3, 4, 5, 6, 7 }, kQuestGiver });

    std::map<int, std::set<int32_t>> sheets_of; // NPC type -> the portrait sheets it speaks with
    for (const Talk& t : talks)
        for (int n : t.numbers) {
            const Script* s = Find(t.stage, n);
            ASSERT_NE(s, nullptr) << t.stage << " " << n;
            for (const auto& page : s->pages) {
                if (page->speaker < 0)
                    continue;
                const samples::ManifestEntry* line = SheetLine(page->speaker);
                ASSERT_NE(line, nullptr);
                const art::CastMember* who = art::FindCast(line->param("who").value_or(""));
                ASSERT_NE(who, nullptr) << line->path;
                EXPECT_EQ(who->townsfolk, t.npc - kFirstNpcType)
                    << "script " << t.stage * 100 + n << ": " << who->name << " speaks for object type " << t.npc;
                sheets_of[t.npc].insert(page->speaker / 16);
            }
        }
    // Each keeper has a face of their own.
    std::set<int32_t> seen;
    for (int npc : { 27, 28, 29, 30, 31 }) {
        ASSERT_EQ(sheets_of[npc].size(), 1u) << "type " << npc;
        EXPECT_TRUE(seen.insert(*sheets_of[npc].begin()).second) << "type " << npc << " shares a portrait";
    }

    // Every speaker anywhere has a drawn sheet with that expression.
    for (const auto& [id, s] : scripts_)
        for (const auto& page : s.pages) {
            if (page->speaker < 0)
                continue;
            const PortraitSheet& sheet = PortraitSheets.at(size_t(page->speaker / 16));
            const samples::ManifestEntry* line = SheetLine(page->speaker);
            ASSERT_NE(line, nullptr) << sheet.file;
            EXPECT_EQ(line->param("art"), "speaker") << sheet.file;
            EXPECT_LT(page->speaker % 16, sheet.expressions) << sheet.file;
        }
}

// The first cell of a drawn sheet.
std::vector<uint32_t> FirstCell(const art::DrawnLine& d)
{
    std::vector<uint32_t> px;
    for (uint32_t y = 0; y < d.cell.h; ++y)
        for (uint32_t x = 0; x < d.cell.w; ++x)
            px.push_back(d.canvas.pixels.at(size_t(y) * d.canvas.width + x));
    return px;
}

// The shop keepers' portraits as drawn are four different pictures.
TEST_F(ShippedScripts, TheShopKeepersPortraitsDiffer)
{
    std::vector<std::vector<uint32_t>> drawn;
    for (int n : { 10, 12, 14, 16 }) {
        const Script* s = Find(kTown, n);
        ASSERT_NE(s, nullptr);
        ASSERT_GE(s->pages.front()->speaker, 0) << "the keeper of script " << n << " shows no face";
        const samples::ManifestEntry* line = SheetLine(s->pages.front()->speaker);
        ASSERT_NE(line, nullptr);
        drawn.push_back(FirstCell(art::DrawLine(*line)));
        for (size_t k = 0; k + 1 < drawn.size(); ++k)
            EXPECT_NE(drawn[k], drawn.back()) << "script " << n << " shows the face of an earlier keeper";
    }
}

// The quest giver says what to hunt: the enemy to defeat, or the enemy that drops what the
// party collects, and how many.
TEST_F(ShippedScripts, TheRequestNamesWhatToHunt)
{
    // Who drops a collected pick-up in its stage, and the names the story gives the enemies.
    const std::map<int32_t, std::vector<int32_t>> droppers = { { 80, { 33 } }, { 81, { 34, 64 } } };
    const std::map<int32_t, std::string> names
        = { { 33, "角ウサギ" }, { 34, "灰色の大角ウサギ" }, { 64, "黒いスライム" }, { 61, "大ガエル" },
              { 51, "岩喰いミミズ" }, { 56, "赤牙" }, { 49, "浮きクラゲ" }, { 52, "黒牙" } };
    const std::map<int32_t, std::string> counts = { { 1, "" }, { 5, "五匹" }, { 30, "三十匹" }, { 100, "百個" } };
    for (int stage = 1; stage <= 8; ++stage) {
        const QuestRow& quest = QuestTable.at(size_t(stage));
        const std::vector<int32_t> hunted
            = quest.kind == kQuestCollect ? droppers.at(quest.target) : std::vector<int32_t> { quest.target };
        for (int n : { 0, 20 }) {
            const Script* s = Find(stage, n);
            ASSERT_NE(s, nullptr);
            if (n == 0) {
                for (int32_t enemy : hunted)
                    EXPECT_NE(s->sjis.find(names.at(enemy)), std::string::npos)
                        << "stage " << stage << "'s request does not name enemy " << enemy;
            }
            EXPECT_NE(s->sjis.find(counts.at(quest.count)), std::string::npos)
                << "stage " << stage << " script " << n << " does not say how many: " << quest.count;
        }
    }
}

// The record keeper's way back to the title drops whatever the party has not recorded: he says so
// when he first explains his records, and again in the question above the choice. The choice stays
// the record menu's first and only page, since passing any page of that script while its cursor
// is on the first choice records the party.
TEST_F(ShippedScripts, TheRecordKeeperWarnsThatTheTitleDropsWhatIsNotRecorded)
{
    const Script* menu = Find(kTown, 3);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->pages.size(), 1u);
    const MessagePage& page = *menu->pages.front();
    ASSERT_EQ(page.choices, 3);
    EXPECT_STREQ(page.text[2].data(), "タイトルに戻る");
    const std::string question = page.text[0].data();
    EXPECT_NE(question.find("記録していない"), std::string::npos);
    EXPECT_NE(question.find("消え"), std::string::npos);
    const Script* first = Find(kTown, 5);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->sjis.find("消え"), std::string::npos);
}

} // namespace
