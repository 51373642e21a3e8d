// The pictures are drawn around what the game writes and draws over them: frames hold the texts
// and numbers the scenes place, plates lie under the highlights that frame them, and what the
// field draws as a shadow is a shadow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/field/records/player_sprite_set.h"
#include "game/framework/anim_object.h"
#include "game/frontend/character_card_layout.h"
#include "game/frontend/new_char_texts.h"
#include "tools/sample-resources/art/art_lettering.h"
#include "tools/sample-resources/art/art_test_drawing.h"
#include "tools/sample-resources/generator.h"
#include "tools/sample-resources/placeholder_picture.h"

namespace {

struct Picture : art::DrawnLine {
    uint32_t At(uint32_t index, uint32_t x, uint32_t y) const
    {
        const uint32_t x0 = index % cells.w * cell.w, y0 = index / cells.w * cell.h;
        return canvas.pixels[size_t(y0 + y) * canvas.width + x0 + x];
    }
    bool Shown(uint32_t index, uint32_t x, uint32_t y) const
    {
        const uint32_t p = At(index, x, y);
        return p != samples::kColourKey && (p >> 24) != 0;
    }
    // Pixels of the rectangle (cell coordinates) lettered white or cream.
    int Light(uint32_t index, int x0, int y0, int x1, int y1) const
    {
        int n = 0;
        for (int y = std::max(y0, 0); y < std::min<int>(y1, int(cell.h)); ++y)
            for (int x = std::max(x0, 0); x < std::min<int>(x1, int(cell.w)); ++x) {
                const uint32_t p = At(index, uint32_t(x), uint32_t(y));
                n += Shown(index, uint32_t(x), uint32_t(y)) && (p >> 16 & 0xFF) > 0xC0 && (p >> 8 & 0xFF) > 0xC0 ? 1
                                                                                                                 : 0;
            }
        return n;
    }
};

Picture DrawShipped(const std::string& path)
{
    const samples::ManifestEntry* line = art::ShippedLine(path);
    if (line == nullptr)
        return {};
    std::vector<std::string> texts;
    const std::string all = line->param("cells-text").value_or("");
    for (size_t start = 0; !all.empty() && start <= all.size();) {
        const size_t bar = std::min(all.find('|', start), all.size());
        texts.push_back(all.substr(start, bar - start));
        start = bar + 1;
    }
    return art::DrawLineAs<Picture>(*line, texts);
}

uint32_t Brightness(uint32_t p) { return ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) / 3; }

class ScreenLayout : public ::testing::Test {
protected:
    void TearDown() override { art::ReleaseFontCaches(); }
};

// The shop's choice highlight lands at ((choice + 1) x 128, 256), 128 x 48, for the choices 1-3:
// a plate fills the middle of each place, and none the place left of the first.
TEST_F(ScreenLayout, ShopChoicePlatesLieUnderTheHighlight)
{
    for (const char* kind : { "1", "2", "3", "4" }) {
        const Picture shop = DrawShipped(std::string("resource\\BMP\\Shop\\ShopBG") + kind + ".png");
        ASSERT_EQ(shop.cell.w, 640u);
        const uint32_t wall = shop.At(0, 64, 280);
        for (uint32_t choice = 0; choice <= 3; ++choice) {
            const uint32_t x = (choice + 1) * 128;
            const bool plate = shop.At(0, x + 12, 256 + 24) != wall && shop.Light(0, x, 256, x + 128, 304) > 20;
            EXPECT_EQ(plate, choice >= 1) << "ShopBG" << kind << " at x " << x;
        }
    }
}

// The field goes on writing each player's panel texts over the shop (name, HP, SP, level, money
// and chain, in four seats from x 9 + 160 n, down to y 95): the backdrop is dark there, with no
// sign or wall under them, and the shop's sign stands below.
TEST_F(ScreenLayout, ShopsKeepTheTopDarkUnderThePlayersPanelTexts)
{
    for (const char* kind : { "1", "2", "3", "4" }) {
        const Picture shop = DrawShipped(std::string("resource\\BMP\\Shop\\ShopBG") + kind + ".png");
        ASSERT_EQ(shop.cell.w, 640u);
        int lit = 0;
        for (uint32_t y = 0; y < 98; ++y)
            for (uint32_t x = 0; x < shop.cell.w; ++x)
                lit += Brightness(shop.At(0, x, y)) > 0x40 ? 1 : 0;
        EXPECT_EQ(lit, 0) << "ShopBG" << kind << ": lit pixels under the panel texts";
        EXPECT_GT(shop.Light(0, 180, 98, 460, 236), 100) << "ShopBG" << kind << ": no sign";
    }
}

// Each job's plate names the job as the game does everywhere else.
TEST_F(ScreenLayout, JobPlatesNameTheGamesJobs)
{
    const samples::ManifestEntry* line = art::ShippedLine("resource\\BMP\\newchar\\job_name.png");
    ASSERT_NE(line, nullptr);
    std::string texts = line->param("cells-text").value_or("");
    std::transform(texts.begin(), texts.end(), texts.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string want;
    for (const char* key : kJobKeys)
        want += std::string(key) + "|";
    EXPECT_EQ(texts.substr(0, want.size()), want);
}

// Frames the scenes draw at fixed places end on the screen and hold what is written in them.
TEST_F(ScreenLayout, FramesHoldTheirTextsAndEndOnScreen)
{
    // The help window at (10, 312) holds three lines of size 20 from (36, 375), 25 apart; each
    // Shift-JIS byte is half the size wide. A line longer than the screen allows is held to the
    // window's on-screen limit (10 pixels from the edge, as on the left).
    size_t widest = 0;
    for (const auto* table : { &kJobDescriptions, &kPointsHelp })
        for (const NewCharText& text : *table)
            for (const char* line : text)
                widest = std::max(widest, std::strlen(line));
    const int help_right = std::min(36 + int(widest) * 10, 630);
    struct Case {
        const char* path;
        int x, y; // where the scene draws it
        int right, bottom; // what it must reach to hold its contents
    };
    const Case cases[] = {
        { "resource\\BMP\\title\\title03.bmp", 217, 350, 390, 363 + 24 * 3 + 28 },
        { "resource\\BMP\\newchar\\m_window.png", 10, 312, help_right, 375 + 25 * 2 + 22 },
        { "resource\\BMP\\newchar\\statas.png", kPointsPageX, kPointsPageY, kPointsRowX + 200,
            kPointsLeftY + kPointsTextSize + 2 },
    };
    for (const Case& c : cases) {
        const Picture p = DrawShipped(c.path);
        const int right = c.x + int(p.cell.w), bottom = c.y + int(p.cell.h);
        EXPECT_LE(right, 640) << c.path;
        EXPECT_LE(bottom, 480) << c.path;
        EXPECT_GE(right, c.right) << c.path;
        EXPECT_GE(bottom, c.bottom) << c.path;
    }
}

// The character cards: every column of numbers ends inside the card (the digit sheet's cells set
// how far ten digit places reach), and every row is named beside its numbers, the names clear of
// the places the numbers take.
TEST_F(ScreenLayout, CharacterCardsNameTheirRowsAndHoldTheirNumbers)
{
    const char* digits[] = { "resource\\BMP\\ring\\ring_status02.bmp", "resource\\BMP\\newchar\\ring_status02.bmp" };
    for (const char* path : digits) {
        const samples::ManifestEntry* line = art::ShippedLine(path);
        ASSERT_NE(line, nullptr);
        const int digit_w = std::stoi(line->param("cell").value_or("0x0"));
        for (const char* card_path : { "resource\\BMP\\login\\login03.bmp", "resource\\BMP\\newchar\\newcher4.bmp" }) {
            const samples::ManifestEntry* card = art::ShippedLine(card_path);
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(card->param("digit-w").value_or(""), std::to_string(digit_w)) << card_path;
            const int card_w = std::stoi(card->param("cell").value_or("0x0"));
            // The frame's rim is 6 pixels: the last digit's cell ends inside it.
            EXPECT_LE(CardLastDigitX(kCardCombatColumn, digit_w) + digit_w / 2, card_w - 6) << card_path << " " << path;
        }
    }
    struct Row {
        int column; // the numbers' column
        int row;
        int widest; // digits of the widest number the label must leave room for
    };
    const Row rows[] = {
        { kCardLevelColumn, 0, 6 },
        { kCardLevelColumn, 3, 6 },
        { kCardStatColumn, 0, 2 },
        { kCardStatColumn, 5, 2 },
        { kCardCombatColumn, 0, 4 },
        { kCardCombatColumn, 5, 4 },
    };
    for (const char* card_path : { "resource\\BMP\\login\\login03.bmp", "resource\\BMP\\newchar\\newcher4.bmp" }) {
        const Picture card = DrawShipped(card_path);
        const int digit_w = std::stoi(art::ShippedLine(card_path)->param("digit-w").value_or("10"));
        for (const Row& r : rows) {
            const int y = kCardFirstRow + kCardRowPitch * r.row;
            const int last = CardLastDigitX(r.column, digit_w);
            const int first = last - (r.widest - 1) * (digit_w + kCardDigitSpacing) - digit_w / 2;
            // Lettered within 40 pixels left of the widest number, and nothing lettered where it goes.
            EXPECT_GT(card.Light(1, first - 40, y - 5, first, y + 5), 8) << card_path << " row " << r.row;
            EXPECT_EQ(card.Light(1, first, y - 6, last + digit_w / 2, y + 6), 0)
                << card_path << " row " << r.row << " column " << r.column;
        }
    }
}

// The points page names each stat on its row, left of the cost the scene writes at x 250, and
// the points left beside their place.
TEST_F(ScreenLayout, PointsPageNamesItsRows)
{
    const Picture page = DrawShipped("resource\\BMP\\newchar\\statas.png");
    const int row_x = kPointsRowX - kPointsPageX;
    for (int stat = 0; stat < 6; ++stat) {
        const int top = kPointsFirstRowY - kPointsPageY + kPointsRowPitch * stat;
        EXPECT_GT(page.Light(0, 10, top, row_x - 4, top + kPointsTextSize), 20) << "stat " << stat;
        EXPECT_EQ(page.Light(0, row_x, top, row_x + 20, top + kPointsTextSize), 0) << "stat " << stat;
    }
    const int left_y = kPointsLeftY - kPointsPageY;
    EXPECT_GT(page.Light(0, 60, left_y, kPointsLeftX - kPointsPageX, left_y + kPointsTextSize), 20);
}

// Cell 5 of the status labels lies under the chosen weapon's icon (16 x 16 from its corner): it is
// the icon's well, solid round the icon, with no word running out beside it.
TEST_F(ScreenLayout, TheWeaponLabelCellIsTheIconsWell)
{
    const Picture labels = DrawShipped("resource\\BMP\\status\\moji.bmp");
    for (uint32_t y = 0; y < 16; ++y)
        EXPECT_TRUE(labels.Shown(5, 16, y) && labels.Shown(5, y, 16)) << "no well round the icon at " << y;
    for (uint32_t y = 0; y < labels.cell.h; ++y)
        for (uint32_t x = 20; x < labels.cell.w; ++x)
            EXPECT_FALSE(labels.Shown(5, x, y)) << "something drawn beside the well at " << x << "," << y;
}

// The shop draws the draughts' ring cells (48 x 48) 40 pixels apart along its goods grid, so
// whatever a cell shows right of or below its 34-pixel icon lies over the neighbouring goods. The
// ring's count and name beside and under the icon read by the small font's own rim.
TEST_F(ScreenLayout, RingDraughtsKeepToTheirIcons)
{
    const Picture ring = DrawShipped("resource\\BMP\\ring\\ring_icon.bmp");
    for (uint32_t cell = 40; cell <= 43; ++cell) {
        int icon = 0;
        for (uint32_t y = 0; y < ring.cell.h; ++y)
            for (uint32_t x = 0; x < ring.cell.w; ++x) {
                if (x < 34 && y < 34)
                    icon += ring.Shown(cell, x, y) ? 1 : 0;
                else
                    ASSERT_FALSE(ring.Shown(cell, x, y)) << cell << " " << x << "," << y;
            }
        EXPECT_GT(icon, 200) << "no draught in cell " << cell;
    }
}

// The new-character scene draws the status page at (230, 100) and the chosen figure over it from
// (229, 183), 120 pixels wide: the page's hint line at its foot stays right of the figure.
TEST_F(ScreenLayout, TheStatusPagesHintStandsClearOfTheNewCharactersFigure)
{
    const Picture page = DrawShipped("resource\\BMP\\ring\\ring_status01.bmp");
    ASSERT_EQ(page.cell.h, 192u);
    const uint32_t figure_right = 229 + 120 - 230;
    auto lettered = [&page](uint32_t x0, uint32_t x1) {
        int n = 0;
        for (uint32_t y = 165; y < 186; ++y)
            for (uint32_t x = x0; x < x1; ++x)
                n += page.Shown(0, x, y) && Brightness(page.At(0, x, y)) > 0xA0 ? 1 : 0;
        return n;
    };
    EXPECT_EQ(lettered(0, figure_right), 0) << "the hint runs under the figure";
    EXPECT_GT(lettered(figure_right, page.cell.w), 40) << "no hint at the foot";
}

// The file select marks a player who has confirmed his file with this picture: a word, not an
// empty frame that reads as something missing.
TEST_F(ScreenLayout, TheConfirmedMarkSaysSo)
{
    const Picture mark = DrawShipped("resource\\BMP\\login\\login04.bmp");
    EXPECT_GT(mark.Light(0, 8, 6, int(mark.cell.w) - 8, int(mark.cell.h) - 6), 30);
}

// The field draws cell 0 of a pick-up's sheet under the pick-up as its shadow: a dark oval on
// the cell's foot, nothing higher up.
TEST_F(ScreenLayout, PickupSheetsShadowIsOnTheFoot)
{
    for (const char* path : { "resource\\BMP\\item.bmp", "resource\\BMP\\money.bmp" }) {
        const Picture sheet = DrawShipped(path);
        int shown = 0;
        for (uint32_t y = 0; y < sheet.cell.h; ++y)
            for (uint32_t x = 0; x < sheet.cell.w; ++x) {
                if (!sheet.Shown(0, x, y))
                    continue;
                ++shown;
                EXPECT_GE(y, sheet.cell.h - 12) << path << " draws above the foot at " << x << "," << y;
                EXPECT_LT(Brightness(sheet.At(0, x, y)), 0x60u) << path << " at " << x << "," << y;
            }
        EXPECT_GT(shown, 60) << path;
    }
}

// The press-a-button picture shows over the opening's scrolling strips: its words sit on a solid
// plate that hides whatever scrolls behind them. The plate is the picture's top 32 rows; the rest is
// clear, so that it lifts the plate in the opening, which draws the picture from its foot, and
// shows nothing of its own.
TEST_F(ScreenLayout, PressAButtonSitsOnItsOwnPlate)
{
    constexpr uint32_t kPlate = 32;
    const Picture press = DrawShipped("resource\\BMP\\TITLE\\TITLE02.png");
    ASSERT_GE(press.cell.h, kPlate);
    for (uint32_t y = 6; y + 6 < kPlate; ++y)
        for (uint32_t x = 24; x + 24 < press.cell.w; ++x)
            ASSERT_GE(press.At(0, x, y) >> 24, 0xE0u) << x << "," << y;
    for (uint32_t y = kPlate; y < press.cell.h; ++y)
        for (uint32_t x = 0; x < press.cell.w; ++x)
            ASSERT_EQ(press.At(0, x, y) >> 24, 0u) << x << "," << y;
}

// The title lays the name's picture over the characters: no character's head (the top 30 rows
// of its figure) lies under the name's frame.
TEST_F(ScreenLayout, TitleHeadsStandClearOfTheName)
{
    const Picture logo = DrawShipped("resource\\BMP\\title\\TITLE01_rogo.bmp");
    int figures = 0;
    for (const samples::ManifestEntry* e : art::ShippedLinesDrawnBy("title-figure")) {
        const Picture f = art::DrawLineAs<Picture>(*e);
        ++figures;
        uint32_t top = f.cell.h;
        for (uint32_t y = 0; y < f.cell.h && top == f.cell.h; ++y)
            for (uint32_t x = 0; x < f.cell.w; ++x)
                if (f.Shown(0, x, y) && Brightness(f.At(0, x, y)) > 0x30) {
                    top = y;
                    break;
                }
        int hidden = 0;
        for (uint32_t y = top; y < std::min(top + 30, f.cell.h); ++y)
            for (uint32_t x = 0; x < f.cell.w; ++x)
                hidden += f.Shown(0, x, y) && logo.Shown(0, x, y) ? 1 : 0;
        EXPECT_EQ(hidden, 0) << e->path << " (head from y " << top << ")";
    }
    EXPECT_EQ(figures, 7);
}

// The file select writes "Now Loading...." in white, size 32, at (200, 448) as it ends: nothing
// light lies under it.
TEST_F(ScreenLayout, TheFileSelectsFootIsPlainUnderTheLoadingLine)
{
    const Picture hall = DrawShipped("resource\\BMP\\login\\login01.bmp");
    for (uint32_t y = 448; y < 480; ++y)
        for (uint32_t x = 200; x < 460; ++x)
            ASSERT_LT(Brightness(hall.At(0, x, y)), 0x50u) << x << "," << y;
}

// The points page's OK entry is lettered inside the box its cursor draws there (the value box at
// the entry's place), and nowhere else along its row.
TEST_F(ScreenLayout, ThePointsPagesOkSitsInItsHighlight)
{
    const Picture page = DrawShipped("resource\\BMP\\newchar\\statas.png");
    const Picture cursors = DrawShipped("resource\\BMP\\newchar\\newcher_select.png");
    ASSERT_GE(cursors.CellCount(), 3u);
    int left = INT_MAX, right = -1;
    for (uint32_t y = 0; y < cursors.cell.h; ++y)
        for (uint32_t x = 0; x < cursors.cell.w; ++x)
            if (cursors.Shown(2, x, y)) {
                left = std::min(left, int(x));
                right = std::max(right, int(x));
            }
    ASSERT_GE(right, left) << "the value box draws nothing";
    const int dx = kPointsDoneX - kPointsPageX, dy = kPointsDoneY - kPointsPageY;
    const int top = dy + 2, bottom = dy + int(cursors.cell.h) - 4;
    EXPECT_GT(page.Light(0, dx + left + 3, top, dx + right - 2, bottom), 20) << "nothing lettered in the box";
    EXPECT_EQ(page.Light(0, 8, top, dx + left, bottom), 0) << "lettered left of the box";
    EXPECT_EQ(page.Light(0, dx + right + 1, top, int(page.cell.w) - 8, bottom), 0) << "lettered right of the box";
}

// The file select blinks its end choice (GO ON, BACK) at (500 + 50 x choice, 18), over the top
// of player 2's card at (320, 36), whose first row of numbers is centred 13 below the card's top
// and 16 high: each choice ends above those numbers, stays on the screen and is lettered.
TEST_F(ScreenLayout, TheFileSelectsEndChoiceStaysAboveTheSecondCardsNumbers)
{
    constexpr int kChoiceY = 18, kNumbersTop = 36 + kCardFirstRow - 8;
    const Picture choice = DrawShipped("resource\\BMP\\login\\login05.bmp");
    ASSERT_EQ(choice.CellCount(), 2u);
    for (uint32_t c = 0; c < 2; ++c) {
        const int left = 500 + 50 * int(c);
        int over_numbers = 0, off_screen = 0;
        for (uint32_t y = 0; y < choice.cell.h; ++y)
            for (uint32_t x = 0; x < choice.cell.w; ++x)
                if (choice.Shown(c, x, y)) {
                    over_numbers += kChoiceY + int(y) >= kNumbersTop ? 1 : 0;
                    off_screen += left + int(x) >= 640 ? 1 : 0;
                }
        EXPECT_EQ(over_numbers, 0) << "choice " << c;
        EXPECT_EQ(off_screen, 0) << "choice " << c;
        EXPECT_GT(choice.Light(c, 0, 0, int(choice.cell.w), int(choice.cell.h)), 20) << "choice " << c;
    }
}

// The title's name is set by its letters' ink: each letter stands as far from the next as any
// other (the game's face gives "l" as wide a place as "a").
TEST_F(ScreenLayout, TheTitlesLettersStandEvenlyApart)
{
    const Picture logo = DrawShipped("resource\\BMP\\title\\TITLE01_rogo.bmp");
    ASSERT_EQ(logo.cell.w, 640u);
    // The letters' cream face, on the rows of the name.
    std::vector<bool> column(logo.cell.w, false);
    for (uint32_t y = 80; y < 180; ++y)
        for (uint32_t x = 0; x < logo.cell.w; ++x) {
            const uint32_t p = logo.At(0, x, y);
            const uint32_t r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
            if (logo.Shown(0, x, y) && r >= 0xF4 && g >= 0xE6 && b >= 0xC0 && b + 0x10 <= r)
                column[x] = true;
        }
    std::vector<int> gaps;
    int run_end = -1;
    for (int x = 0; x < int(column.size()); ++x) {
        if (!column[size_t(x)])
            continue;
        if (run_end >= 0 && x > run_end + 1)
            gaps.push_back(x - run_end - 1);
        run_end = x;
    }
    ASSERT_EQ(gaps.size(), 6u) << "the name's seven letters are not found apart";
    const auto [lo, hi] = std::minmax_element(gaps.begin(), gaps.end());
    EXPECT_LE(*hi - *lo, 3) << "letter gaps from " << *lo << " to " << *hi;
}

// The result screen's banner (the animation's "Banner", cut from cell 1 of the parts sheet) shows
// below the players' panels, whose texts reach down to y 95, and clear of what the screen writes:
// "[Result]" at (120, 120) and its lines from y 170, at every frame of its entrance and after.
TEST_F(ScreenLayout, TheResultBannerStaysClearOfThePanelsAndTheTexts)
{
    const samples::ManifestEntry* data = art::ShippedLine("Resource/BMP/Result/Result.dat");
    ASSERT_NE(data, nullptr);
    const char* root = std::getenv("TESSALY_SOURCE_DIR");
    std::string error;
    const auto text
        = samples::MakeText(std::string(root ? root : ".") + "/tools/sample-resources/manifest.txt", *data, error);
    ASSERT_TRUE(text.has_value()) << error;
    AnimObjectSet set;
    AnimObject* top = set.LoadText(*text, nullptr);
    ASSERT_NE(top, nullptr);
    std::vector<AnimObject*> tree;
    top->CollectTree(tree);
    AnimObject* banner = nullptr;
    for (AnimObject* o : tree) {
        banner = o->name == "Banner" ? o : banner;
        o->texturePath.clear(); // no engine here: the places are what counts
    }
    ASSERT_NE(banner, nullptr);
    top->Init(true);
    ASSERT_TRUE(top->Play("FadeIn", true, false));

    // The banner's ink inside the part of the sheet it is cut from.
    const Picture parts = DrawShipped("Resource/BMP/Result/result_parts.png");
    int ink_l = INT_MAX, ink_t = INT_MAX, ink_r = -1, ink_b = -1;
    for (int y = banner->srcY; y < banner->srcY + banner->srcHeight; ++y)
        for (int x = banner->srcX; x < banner->srcX + banner->srcWidth; ++x) {
            const uint32_t p = parts.canvas.pixels[size_t(y) * parts.canvas.width + size_t(x)];
            if ((p >> 24) == 0 || p == samples::kColourKey)
                continue;
            ink_l = std::min(ink_l, x - banner->srcX);
            ink_r = std::max(ink_r, x - banner->srcX + 1);
            ink_t = std::min(ink_t, y - banner->srcY);
            ink_b = std::max(ink_b, y - banner->srcY + 1);
        }
    ASSERT_GE(ink_r, 0) << "the banner's part of the sheet is empty";
    for (int frame = 1; frame <= 130; ++frame) {
        set.Update(1.0f);
        const AnimValues& v = banner->composed;
        if (v.alpha <= 0)
            continue;
        const float left = v.x + float(ink_l - banner->centreX) * v.scaleX;
        const float top_y = v.y + float(ink_t - banner->centreY) * v.scaleY;
        const float bottom = v.y + float(ink_b - banner->centreY) * v.scaleY;
        EXPECT_GE(top_y, 96.0f) << "frame " << frame << ": under the players' panels";
        EXPECT_LE(bottom, 168.0f) << "frame " << frame << ": over the screen's lines";
        EXPECT_GE(left, 234.0f) << "frame " << frame << ": over \"[Result]\"";
        EXPECT_GT(640.0f, left) << "frame " << frame;
    }
}

} // namespace

// The map editor writes its status line in small white text at (0, 460), about 500 pixels long,
// over the field's foreground (its lower half, drawn from the screen's top when the camera is
// level): the foreground is solid and dark under it on every stage.
TEST_F(ScreenLayout, TheMapEditorsStatusLineReadsOnTheForeground)
{
    for (int stage = 0; stage <= 8; ++stage) {
        char path[64];
        std::snprintf(path, sizeof path, "resource\\MAPDATA\\stage%02d\\field00_00.png", stage);
        const Picture field = DrawShipped(path);
        ASSERT_EQ(field.cell.h, 960u) << path;
        int light = 0;
        for (uint32_t y = 480 + 458; y < 480 + 472; ++y)
            for (uint32_t x = 0; x < 520; ++x)
                light += !field.Shown(0, x, y) || Brightness(field.At(0, x, y)) >= 0x50 ? 1 : 0;
        EXPECT_EQ(light, 0) << path;
    }
}

// As the new-character scene ends it writes "Now Loading...." in white at (200, 448), size 20
// glyphs, over the save screen's lower card (drawn at (27, 250)) and the backdrop beside it:
// the card leaves that corner clear, and the backdrop is dark there.
TEST_F(ScreenLayout, TheNewCharactersLoadingLineSitsClearOfTheCard)
{
    constexpr int kCardX = 27, kCardY = 250, kTextX = 200, kTextY = 448, kTextRight = 360, kTextBottom = 472;
    const Picture card = DrawShipped("resource\\BMP\\newchar\\newcher4.bmp");
    ASSERT_EQ(card.cell.h, 230u);
    int covered = 0;
    for (int y = kTextY - 2; y < std::min(kTextBottom, kCardY + int(card.cell.h)); ++y)
        for (int x = kTextX - 4; x < std::min(kTextRight, kCardX + int(card.cell.w)); ++x)
            covered += card.Shown(1, uint32_t(x - kCardX), uint32_t(y - kCardY)) ? 1 : 0;
    EXPECT_EQ(covered, 0);
    // The card's figure (drawn at (55, 51) on it) stands on the card, not over the cleared corner.
    const Picture figures = DrawShipped("resource\\BMP\\newchar\\newcher5.bmp");
    ASSERT_GT(figures.CellCount(), 0u);
    for (uint32_t cell = 0; cell < figures.CellCount(); ++cell)
        for (uint32_t y = 0; y < figures.cell.h; ++y)
            for (uint32_t x = 0; x < figures.cell.w; ++x) {
                const int cx = 55 + int(x), cy = 51 + int(y);
                const bool on_card = cy < int(card.cell.h) && card.Shown(1, uint32_t(cx), uint32_t(cy));
                ASSERT_TRUE(!figures.Shown(cell, x, y) || on_card) << "figure " << cell << " at " << x << "," << y;
            }
    const Picture backdrop = DrawShipped("resource\\BMP\\newchar\\newcher0.bmp");
    int light = 0;
    for (int y = kTextY; y < kTextBottom; ++y)
        for (int x = kTextX; x < kTextRight; ++x)
            light += Brightness(backdrop.At(0, uint32_t(x), uint32_t(y))) >= 0x50 ? 1 : 0;
    EXPECT_EQ(light, 0);
}
