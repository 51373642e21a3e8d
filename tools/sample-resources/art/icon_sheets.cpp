// The ring menu's icon sheets: weapons, armour, accessories and skills (16 x 16 cells of 32 x 32,
// icon = id + 16), and ring_icon.bmp, the ring's own categories and the draughts.
#include <array>
#include <cmath>
#include <string>

#include "tools/sample-resources/art/art_shapes.h"
#include "tools/sample-resources/art/creature_parts.h"
#include "tools/sample-resources/art/icon_art.h"
#include "tools/sample-resources/art/icon_drawing.h"
#include "tools/sample-resources/art/item_shapes.h"

namespace art {
namespace {

    // art=item-icons sheet=weapon|armour|accessory|skill: every item or skill the game names, in
    // its cell; the cells no item uses stay empty. Blended PNGs, so the small icons keep soft
    // edges.
    void DrawItemIcons(ArtSheet& sheet, const SheetJob& job)
    {
        sheet.finish = Finish::Alpha;
        const std::string which = job.entry.param("sheet").value_or("");
        const double scale = sheet.cell_w() / 32.0;
        const uint32_t cells = sheet.cols() * sheet.rows();
        auto in_cell = [&](int32_t id, const auto& draw) {
            const int32_t cell = id + kIconCellOffset;
            if (cell < 0 || uint32_t(cell) >= cells)
                return;
            sheet.DrawCell(uint32_t(cell), [&](cairo_t* cr) {
                cairo_scale(cr, scale, scale);
                draw(cr);
            });
        };
        if (which == "skill") {
            for (const SkillIcon& icon : SkillIcons())
                in_cell(int32_t(icon.id), [&](cairo_t* cr) { DrawSkillIcon(cr, icon); });
            return;
        }
        const int32_t kind = which == "weapon" ? 0 : which == "armour" ? 1 : which == "accessory" ? 2 : -1;
        for (const GearIcon& icon : GearIcons()) {
            if (icon.kind == kind)
                in_cell(icon.id, [&](cairo_t* cr) { DrawGearIcon(cr, icon); });
        }
    }

    // A closed tome with a star on its cover: the skills.
    void SkillBook(cairo_t* cr)
    {
        RoundedBox(cr, 7, 6, 19, 23, 2, MakeRamp(0x5040a0), kIconLine);
        RoundedBox(cr, 23, 7.5, 4, 20, 1, MakeRamp(0xf0e8d0), 0.8);
        RoundedBox(cr, 7, 6, 4, 23, 1.5, MakeRamp(0x382878), 0.8);
        std::array<Pt, 10> star {};
        for (int k = 0; k < 10; ++k) {
            const double a = -M_PI / 2 + k * M_PI / 5;
            const double r = k % 2 == 0 ? 6 : 2.6;
            star[size_t(k)] = Pt { 17 + std::cos(a) * r, 17.5 + std::sin(a) * r };
        }
        Polygon(cr, star, MakeRamp(0xf0d050), 0.8);
    }

    // A head and shoulders: the character's status.
    void Bust(cairo_t* cr)
    {
        const std::array<Pt, 5> body = { { { 5, 30 }, { 8, 21 }, { 16, 18 }, { 24, 21 }, { 27, 30 } } };
        Polygon(cr, body, MakeRamp(0x4878c0), kIconLine, true);
        Ellipse(cr, { 16, 12 }, 6, 6.5, 0, MakeRamp(0xf0c8a0), kIconLine);
        cairo_move_to(cr, 10, 11);
        cairo_curve_to(cr, 10, 4, 22, 4, 22, 11);
        cairo_curve_to(cr, 19, 8, 13, 8, 10, 11);
        PaintShaded(cr, MakeRamp(0x7a4a28), 0.8);
    }

    // A sheet of parchment with three bars on it: the numbers of the status page.
    void StatusSheet(cairo_t* cr)
    {
        RoundedBox(cr, 6, 4, 20, 25, 2, MakeRamp(0xf0e4c0), kIconLine);
        constexpr std::array<uint32_t, 3> kBar = { 0xd84040, 0x4080e0, 0x50b050 };
        constexpr std::array<double, 3> kLen = { 13, 9, 11 };
        for (int k = 0; k < 3; ++k) {
            RoundedBox(cr, 9, 9 + k * 6.5, 14, 3.4, 1.2, MakeRamp(0x8a7a60), 0.6);
            RoundedBox(cr, 9, 9 + k * 6.5, kLen[size_t(k)], 3.4, 1.2, MakeRamp(kBar[size_t(k)]), 0.6);
        }
    }

    // A shield with a sword across it: the equipment.
    void SwordAndShield(cairo_t* cr)
    {
        const std::array<Pt, 6> shield = { { { 5, 8 }, { 14, 5 }, { 23, 8 }, { 21, 21 }, { 14, 28 }, { 7, 21 } } };
        Polygon(cr, shield, MakeRamp(0xb04040), kIconLine, true);
        const std::array<Pt, 6> boss = { { { 9, 10 }, { 14, 8.5 }, { 19, 10 }, { 18, 19 }, { 14, 23.5 }, { 10, 19 } } };
        Polygon(cr, boss, MakeRamp(0xe0c050), 0.8, true);
        const GearIcon sword { 0, 0, "", Gear::Sword, 3, Virtue::None };
        cairo_save(cr);
        cairo_translate(cr, 4, 1);
        DrawWeaponIcon(cr, sword);
        cairo_restore(cr);
    }

    // A tied pouch with a draught beside it: the items.
    void Pouch(cairo_t* cr)
    {
        const std::array<Pt, 7> bag
            = { { { 9, 9 }, { 4, 18 }, { 5, 28 }, { 21, 28 }, { 22, 18 }, { 17, 9 }, { 13, 7 } } };
        Polygon(cr, bag, MakeRamp(0xa87848), kIconLine, true);
        RoundedBox(cr, 8, 8, 10, 3, 1.2, MakeRamp(0xe0c060), 0.7);
        cairo_save(cr);
        cairo_translate(cr, 14, 8);
        cairo_scale(cr, 0.36, 0.36);
        Potion(cr, 64, 64, 0xe03838, false, false);
        cairo_restore(cr);
    }

    // ring_icon.bmp: drawn in the cell's upper-left 34 x 34, where the ring centres its label
    // (16 pixels in) and puts an item's count (28 right, 20 down). The ring's small letters carry
    // their own black rim, so nothing backs them here; the rest of the cell stays clear, as the
    // shop draws the draughts' cells 40 pixels apart along its goods grid.
    void DrawRingIcons(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        constexpr double kScale = 34.0 / 32.0;
        auto cell = [&](uint32_t index, const auto& draw) {
            if (index >= sheet.cols() * sheet.rows())
                return;
            sheet.DrawCell(index, [&](cairo_t* cr) {
                cairo_scale(cr, kScale, kScale);
                draw(cr);
            });
        };
        cell(0, Bust);
        cell(1, SkillBook);
        cell(2, StatusSheet);
        cell(3, SwordAndShield);
        // The skill labels of the ring table, one per skill.
        for (const SkillIcon& icon : SkillIcons())
            cell(uint32_t(icon.label - 4), [&](cairo_t* cr) { DrawSkillIcon(cr, icon); });
        cell(23, Pouch);
        cell(24, [](cairo_t* cr) { DrawGearIcon(cr, { 0, 0, "", Gear::Sword, 2, Virtue::None }); });
        cell(25, [](cairo_t* cr) { DrawGearIcon(cr, { 1, 0, "", Gear::PlateMail, 4, Virtue::None }); });
        cell(26, [](cairo_t* cr) { DrawGearIcon(cr, { 2, 0, "", Gear::Ring, 2, Virtue::Wisdom }); });
        // The draughts, cell = item id - 42: the small and large red, the large and small blue.
        struct Draught {
            uint32_t cell, liquid;
            bool large;
        };
        for (const Draught d : { Draught { 40, 0xe03838, false }, Draught { 41, 0xe03838, true },
                 Draught { 42, 0x3870e8, true }, Draught { 43, 0x3870e8, false } }) {
            cell(d.cell, [&](cairo_t* cr) {
                cairo_scale(cr, 0.5, 0.5);
                Potion(cr, 64, 64, d.liquid, d.large, d.large);
            });
        }
    }

} // namespace

void RegisterIconArt(ArtRegistry& registry)
{
    registry.Add("item-icons", DrawItemIcons);
    registry.Add("ring-icons", DrawRingIcons);
}

} // namespace art
