/*
 * Each test finds the shipped manifest line drawn by a given drawer, draws it, and cuts the canvas
 * into cells, then checks the cells against the game's own item names, skill texts and ring icon
 * table. Sheet turns a cell into pixels where anything the game hides becomes 0, Shown counts the
 * clearly visible pixels of a cell, and Differing counts the places where two cells disagree. With
 * these, the tests check three things: every named thing has a drawn picture under the right name,
 * no unnamed cell is drawn, and pictures that should differ really do.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/field/interface/ring_menu.h"
#include "game/field/records/item_names.h"
#include "game/field/records/skill_texts.h"
#include "tools/sample-resources/art/art_lettering.h"
#include "tools/sample-resources/art/art_test_drawing.h"
#include "tools/sample-resources/art/icon_art.h"
#include "tools/sample-resources/art/item_icon_table.h"
#include "tools/sample-resources/manifest_reader.h"
#include "tools/sample-resources/placeholder_picture.h"

namespace {

using samples::ManifestEntry;

// A shipped picture drawn by its drawer, cut into its cells.
struct Sheet : art::DrawnLine {
    // The cell's pixels, with everything the game does not show (the key, full transparency)
    // made one value, so that two cells compare by what a player sees.
    std::vector<uint32_t> Cell(uint32_t i) const
    {
        std::vector<uint32_t> out;
        // Cells are numbered row by row: cell i sits at column i % cells.w and row i / cells.w, so
        // with 16 columns of 32-pixel cells, cell 17 starts at x 32, y 32.
        const uint32_t x0 = i % cells.w * cell.w, y0 = i / cells.w * cell.h;
        for (uint32_t y = y0; y < y0 + cell.h; ++y)
            for (uint32_t x = x0; x < x0 + cell.w; ++x) {
                const uint32_t p = canvas.pixels[size_t(y) * canvas.width + x];
                // The colour key and any pixel whose top byte is 0 both become 0, so a keyed
                // background and a transparent one compare as equal.
                out.push_back(p == samples::kColourKey || (p >> 24) == 0 ? 0 : p);
            }
        return out;
    }
    size_t Shown(uint32_t i) const
    {
        size_t n = 0;
        for (const uint32_t p : Cell(i))
            n += p != 0 && (p >> 24) >= 128;
        return n;
    }
};

size_t Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    size_t n = 0;
    // Only the shorter length is compared; cells of one sheet always have the same size, so in
    // practice every pixel is.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        n += a[i] != b[i];
    return n;
}

// The shipped manifest's line that draws with `drawer` (and sheet=`which` when given).
Sheet DrawShipped(const std::string& drawer, const std::string& which = "")
{
    // The first matching line wins; with `which` empty, that is the first line drawn by `drawer`.
    for (const ManifestEntry* e : art::ShippedLinesDrawnBy(drawer))
        if (which.empty() || e->param("sheet") == which)
            return art::DrawLineAs<Sheet>(*e);
    // A non-fatal failure is recorded and a default Sheet returned, so the calling test carries on
    // to its own asserts.
    ADD_FAILURE() << "no manifest line draws with art=" << drawer << " " << which;
    return {};
}

constexpr size_t kDrawnIcon = 80; // pixels of 32 x 32 an icon covers at least (a thin bow covers ~110)

TEST(IconSheets, EveryItemTheGameNamesHasItsOwnPictureAndNoOtherCellIsDrawn)
{
    const std::map<int32_t, std::string> sheets = { { 0, "weapon" }, { 1, "armour" }, { 2, "accessory" } };
    for (const auto& [kind, which] : sheets) {
        const Sheet s = DrawShipped("item-icons", which);
        ASSERT_EQ(s.CellCount(), 256u) << which;
        std::set<uint32_t> named;
        // Ids stop where id + kIconCellOffset reaches 256, so each id maps to a cell inside the
        // 256-cell sheet; an empty name means the game has no item there.
        for (int32_t id = 0; id + art::kIconCellOffset < 256; ++id) {
            const char* name = ItemName(kind, id);
            if (*name == '\0')
                continue;
            const uint32_t cell = uint32_t(id + art::kIconCellOffset);
            named.insert(cell);
            // The picture is chosen by the item's name in the drawer's table, not by its number.
            const art::GearIcon* icon = nullptr;
            // If the table held two entries for one item, the last one would be the one checked.
            for (const art::GearIcon& g : art::GearIcons())
                if (g.kind == kind && g.id == id)
                    icon = &g;
            ASSERT_NE(icon, nullptr) << which << " " << id << " has no entry in the icon table";
            EXPECT_STREQ(icon->name, name) << which << " " << id << ": the icon table names another item";
            EXPECT_GT(s.Shown(cell), kDrawnIcon) << which << " " << id;
        }
        EXPECT_FALSE(named.empty());
        // Every cell no named item claims must be blank, and that includes cells below
        // kIconCellOffset.
        for (uint32_t cell = 0; cell < s.CellCount(); ++cell) {
            if (!named.contains(cell)) {
                EXPECT_EQ(s.Shown(cell), 0u) << which << " cell " << cell << " belongs to no item";
            }
        }
    }
    // This is the reverse check: each table entry must still match a name the game gives.
    for (const art::GearIcon& g : art::GearIcons())
        EXPECT_STREQ(ItemName(g.kind, g.id), g.name) << "the icon table keeps an item the game no longer has";
}

TEST(IconSheets, EverySkillHasItsSignInBothSheetsUnderItsOwnName)
{
    const Sheet skills = DrawShipped("item-icons", "skill");
    const Sheet ring = DrawShipped("ring-icons");
    ASSERT_EQ(skills.CellCount(), 256u);
    ASSERT_EQ(ring.CellCount(), 100u);
    int count = 0;
    for (uint32_t id = 0; id + art::kIconCellOffset < 256; ++id) {
        const char* name = SkillNameText(id);
        if (*name == '\0')
            continue;
        ++count;
        const art::SkillIcon* icon = nullptr;
        for (const art::SkillIcon& s : art::SkillIcons())
            if (s.id == id)
                icon = &s;
        ASSERT_NE(icon, nullptr) << "skill " << id;
        EXPECT_STREQ(icon->name, name) << "skill " << id;
        EXPECT_STREQ(RingLabelText(icon->label), name) << "skill " << id << " sits under another ring label";
        EXPECT_GT(skills.Shown(id + art::kIconCellOffset), kDrawnIcon) << "skill " << id;
        // A skill's ring icon sits at its ring label minus 4, so label 10 would be cell 6.
        EXPECT_GT(ring.Shown(uint32_t(icon->label - 4)), kDrawnIcon) << "skill " << id << " in the ring icons";
    }
    // Each named skill was found in the table above, so an equal count means the table has no
    // entries for skills the game lacks.
    EXPECT_EQ(count, int(art::SkillIcons().size()));
}

TEST(IconSheets, DifferentThingsLookDifferent)
{
    // Any two icons of a sheet differ, and things of different kinds differ a great deal: a
    // sword is not a bow with another tint.
    for (const char* which : { "weapon", "armour", "accessory", "skill" }) {
        const Sheet s = DrawShipped("item-icons", which);
        std::vector<uint32_t> drawn;
        for (uint32_t cell = 0; cell < s.CellCount(); ++cell)
            if (s.Shown(cell) > 0)
                drawn.push_back(cell);
        // Every pair of drawn cells is compared, so the work grows with the square of the icon
        // count; 40 pixels is the least difference allowed.
        for (size_t i = 0; i < drawn.size(); ++i)
            for (size_t j = i + 1; j < drawn.size(); ++j)
                EXPECT_GT(Differing(s.Cell(drawn[i]), s.Cell(drawn[j])), 40u)
                    << which << " cells " << drawn[i] << " and " << drawn[j] << " look alike";
    }
    const Sheet weapons = DrawShipped("item-icons", "weapon");
    auto cell_of = [](int32_t id) { return uint32_t(id + art::kIconCellOffset); };
    struct Pair {
        int32_t a, b;
        const char* what;
    };
    for (const Pair p : { Pair { 0, 96, "short sword and short bow" }, Pair { 0, 64, "short sword and knife" },
             Pair { 32, 128, "mace and hand axe" }, Pair { 160, 96, "rod and short bow" } })
        EXPECT_GT(Differing(weapons.Cell(cell_of(p.a)), weapons.Cell(cell_of(p.b))), 150u) << p.what;
    // Drawing the sheets may have filled the font caches used for lettering, and this frees them.
    art::ReleaseFontCaches();
}

TEST(RingIcons, EveryCellTheRingMenuShowsIsDrawn)
{
    const Sheet ring = DrawShipped("ring-icons");
    std::set<uint32_t> used;
    for (const RingIcon& icon : RingIcons)
        if (*icon.text != '\0')
            used.insert(icon.cell);
    // The item ring and the shop show a draught as cell id - 42.
    for (const uint32_t id : { 82u, 83u, 84u, 85u })
        used.insert(id - 42);
    for (const uint32_t cell : used)
        EXPECT_GT(ring.Shown(cell), 120u) << "ring icon cell " << cell;
    for (uint32_t cell = 0; cell < ring.CellCount(); ++cell) {
        if (!used.contains(cell)) {
            EXPECT_EQ(ring.Shown(cell), 0u) << "ring icon cell " << cell << " is used by nothing";
        }
    }
    // The category icons of the top ring are four different pictures.
    for (uint32_t a : { 1u, 2u, 3u, 23u })
        for (uint32_t b : { 1u, 2u, 3u, 23u })
            if (a < b) {
                EXPECT_GT(Differing(ring.Cell(a), ring.Cell(b)), 200u) << a << " and " << b;
            }
}

TEST(FieldObjects, BreakablesCrackThenBurstAndTheTreasureBoxOpens)
{
    const Sheet b = DrawShipped("breakables");
    ASSERT_EQ(b.CellCount(), 20u);
    EXPECT_GT(b.Shown(0), 60u) << "cell 0 is the shadow under every breakable";
    for (uint32_t row = 0; row < 4; ++row) {
        // For row 0 this only restates cell 0, which holds the shadow; in the other rows column 0
        // must be empty.
        EXPECT_EQ(b.Shown(row * 5), row == 0 ? b.Shown(0) : 0u) << "row " << row << " column 0 is never shown";
        for (uint32_t col = 1; col < 5; ++col)
            EXPECT_GT(b.Shown(row * 5 + col), 1500u) << "row " << row << " column " << col;
        // Each stage of the break shows something new.
        for (uint32_t col = 2; col < 5; ++col)
            EXPECT_GT(Differing(b.Cell(row * 5 + col - 1), b.Cell(row * 5 + col)), 40u) << "row " << row;
        if (row > 0) {
            // Each row's first stage must differ from row 0's first stage by more than 1000
            // pixels, so no row is a tinted copy of another.
            EXPECT_GT(Differing(b.Cell(row * 5 + 1), b.Cell(1)), 1000u) << "row " << row << " is a thing of its own";
        }
    }
    const Sheet t = DrawShipped("treasure-box");
    ASSERT_EQ(t.CellCount(), 16u);
    for (uint32_t cell = 0; cell < 16; ++cell)
        EXPECT_GT(t.Shown(cell), 1500u) << "box cell " << cell;
    // The box has 4 rows of 4 frames, and each frame must differ from the one before it by more
    // than 100 pixels.
    for (uint32_t row = 0; row < 4; ++row)
        for (uint32_t col = 1; col < 4; ++col)
            EXPECT_GT(Differing(t.Cell(row * 4 + col - 1), t.Cell(row * 4 + col)), 100u) << row << "," << col;
}

} // namespace
