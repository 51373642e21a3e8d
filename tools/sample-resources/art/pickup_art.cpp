// Pick-ups lying on the field: the items (potions by colour and size, the quest tokens) and
// money from a single coin up to a heavy bag.
#include <array>
#include <cmath>

#include "tools/sample-resources/art/art_shadow.h"
#include "tools/sample-resources/art/art_shapes.h"
#include "tools/sample-resources/art/creature_parts.h"
#include "tools/sample-resources/art/pickup_art.h"

namespace art {
namespace {

    // A corked flask: round-bodied for the small, tall and faceted for the strong.
    void Potion(cairo_t* cr, double w, double h, uint32_t liquid, bool large, bool ornate)
    {
        const double cx = w / 2, bottom = h - 8;
        const double r = large ? 17 : 13;
        const Pt body { cx, bottom - r };
        const Ramp glass = MakeRamp(0xc8e0e8), fill = MakeRamp(liquid);
        // Neck and cork.
        RoundedBox(cr, cx - 5, body.y - r - 12, 10, 16, 2, glass, 1.6);
        RoundedBox(cr, cx - 6, body.y - r - 18, 12, 8, 3, MakeRamp(0xa87848), 1.6);
        Ellipse(cr, body, r, r, 0, glass, 2.0);
        cairo_save(cr);
        EllipsePath(cr, body, r - 2, r - 2);
        cairo_clip(cr);
        cairo_rectangle(cr, 0, body.y - r * 0.35, w, h);
        PaintShaded(cr, fill, 0, body, r);
        cairo_restore(cr);
        Gloss(cr, body + Pt { -r * 0.45, -r * 0.45 }, r * 0.28, r * 0.2, 0.9);
        if (ornate) {
            // A golden collar and a star on the glass: the stronger draught.
            RoundedBox(cr, cx - 7, body.y - r - 4, 14, 4, 1.5, MakeRamp(0xe8c040), 1.2);
            EllipsePath(cr, body + Pt { 0, r * 0.3 }, 3.5, 3.5);
            PaintFlat(cr, Hex(0xfff0a0), Hex(0x805010), 1.0);
        }
    }

    // A quest token: a gem in a gold setting, or a medallion stamped with a mark.
    void Token(cairo_t* cr, double w, double h, uint32_t gem, int points)
    {
        const Pt c { w / 2, h / 2 + 2 };
        std::array<Pt, 12> rim {};
        for (int i = 0; i < 2 * points && i < 12; ++i) {
            const double a = (i * 180.0 / points - 90) * M_PI / 180.0;
            const double r = i % 2 == 0 ? 24 : 17;
            rim[size_t(i)] = c + Pt { std::cos(a) * r, std::sin(a) * r };
        }
        Polygon(cr, std::span<const Pt>(rim.data(), size_t(2 * points)), MakeRamp(0xd8a838), 2.0);
        Ellipse(cr, c, 11, 11, 0, MakeRamp(gem), 1.8);
        Gloss(cr, c + Pt { -4, -4 }, 4, 3, 0.9);
    }

    void Coin(cairo_t* cr, Pt c, double r, uint32_t metal)
    {
        const Ramp m = MakeRamp(metal);
        Ellipse(cr, c + Pt { 0, 2 }, r, r * 0.92, 0, Dimmed(m), 1.6);
        Ellipse(cr, c, r, r * 0.92, 0, m, 1.6);
        Ellipse(cr, c, r * 0.62, r * 0.56, 0, Dimmed(m, 0.9), 1.0);
        Gloss(cr, c + Pt { -r * 0.35, -r * 0.35 }, r * 0.25, r * 0.18, 0.8);
    }

    void Bag(cairo_t* cr, double w, double h, double size, uint32_t cloth)
    {
        const double cx = w / 2, bottom = h - 6;
        const Ramp c = MakeRamp(cloth);
        const std::array<Pt, 8> sack = { { { cx - size * 0.35, bottom - size * 1.25 },
            { cx - size * 0.95, bottom - size * 0.5 }, { cx - size * 0.85, bottom }, { cx + size * 0.85, bottom },
            { cx + size * 0.95, bottom - size * 0.5 }, { cx + size * 0.35, bottom - size * 1.25 },
            { cx + size * 0.5, bottom - size * 1.55 }, { cx - size * 0.5, bottom - size * 1.55 } } };
        Polygon(cr, sack, c, 2.0, true);
        RoundedBox(cr, cx - size * 0.42, bottom - size * 1.32, size * 0.84, size * 0.14, 2, MakeRamp(0xc09040), 1.4);
        // The coin mark on the cloth.
        Coin(cr, { cx, bottom - size * 0.55 }, size * 0.26, 0xe8c040);
    }

    // item.bmp: cell = item type - 79 (80, 81 the quest tokens; 82-85 the draughts); cells 7-12
    // mark the quest targets of the later stages; 0 the town's own.
    void DrawItems(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        const double w = sheet.cell_w(), h = sheet.cell_h();
        constexpr std::array<uint32_t, 14> kGem = { 0xe0e0f0, 0x50b8f0, 0x60d070, 0, 0, 0, 0, 0xd04040, 0x8050d0,
            0xf09030, 0x60a0e0, 0xd0d050, 0x303048, 0xf0f0f0 };
        for (uint32_t i = 0; i < sheet.cols() * sheet.rows(); ++i) {
            sheet.DrawCell(i, [&](cairo_t* cr) {
                switch (i) {
                case 3: // 回復薬: a small red draught
                    Potion(cr, w, h, 0xe03838, false, false);
                    break;
                case 4: // 上回復薬: the large red one
                    Potion(cr, w, h, 0xe03838, true, true);
                    break;
                case 5: // 魔力の霊薬: the large blue elixir
                    Potion(cr, w, h, 0x3870e8, true, true);
                    break;
                case 6: // 魔力薬: a small blue draught
                    Potion(cr, w, h, 0x3870e8, false, false);
                    break;
                default:
                    Token(cr, w, h, kGem[i % kGem.size()], i < 7 ? 6 : 5);
                    break;
                }
            });
        }
    }

    // money.bmp: ten values, from one copper coin to a bulging bag of gold.
    void DrawMoney(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        const double w = sheet.cell_w(), h = sheet.cell_h();
        constexpr std::array<uint32_t, 3> kMetal = { 0xc07840, 0xc8ccd8, 0xe8c040 };
        for (uint32_t i = 0; i < sheet.cols() * sheet.rows(); ++i) {
            sheet.DrawCell(i, [&](cairo_t* cr) {
                if (i < 3) {
                    Coin(cr, { w / 2, h - 20 }, 12, kMetal[i]);
                } else if (i < 6) {
                    // A stack, then a little heap.
                    const uint32_t metal = kMetal[i - 3];
                    for (int k = 0; k < 4; ++k)
                        Coin(cr, { w / 2 - 8 + (k % 2) * 2, h - 12 - k * 5.0 }, 11, metal);
                    Coin(cr, { w / 2 + 12, h - 14 }, 10, metal);
                } else {
                    constexpr std::array<double, 4> kSize = { 15, 19, 23, 26 };
                    constexpr std::array<uint32_t, 4> kCloth = { 0xa88858, 0x8a6a48, 0x6a4a8a, 0xa03838 };
                    Bag(cr, w, h, kSize[i - 6], kCloth[i - 6]);
                }
            });
        }
    }

} // namespace

void RegisterPickupArt(ArtRegistry& registry)
{
    registry.Add("items", DrawItems);
    registry.Add("money", DrawMoney);
}

} // namespace art
