// Pick-ups lying on the field: the items (potions by colour and size, the quest tokens) and
// money from a single coin up to a heavy bag.
#include <array>
#include <cmath>

#include "tools/sample-resources/art/art_shadow.h"
#include "tools/sample-resources/art/art_shapes.h"
#include "tools/sample-resources/art/creature_parts.h"
#include "tools/sample-resources/art/item_shapes.h"
#include "tools/sample-resources/art/pickup_art.h"

namespace art {
namespace {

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
        Coin(cr, cx, bottom - size * 0.55, size * 0.26, 0xe8c040);
    }

    // Cell 0 of a pick-up sheet: the field draws it under every pick-up of the sheet, at the
    // pick-up's own place, as its shadow; the pick-ups rest on the cell's foot.
    void PickupShadow(cairo_t* cr, double w, double h) { KeyedShadow(cr, { w / 2, h - 5 }, 15, 4.5); }

    // item.bmp: cell = item type - 79 (80, 81 the quest tokens; 82-85 the draughts); cells 7-12
    // mark the quest targets of the later stages; 0 the shadow.
    void DrawItems(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        const double w = sheet.cell_w(), h = sheet.cell_h();
        constexpr std::array<uint32_t, 14> kGem = { 0, 0x50b8f0, 0x60d070, 0, 0, 0, 0, 0xd04040, 0x8050d0, 0xf09030,
            0x60a0e0, 0xd0d050, 0x303048, 0xf0f0f0 };
        for (uint32_t i = 0; i < sheet.cols() * sheet.rows(); ++i) {
            sheet.DrawCell(i, [&](cairo_t* cr) {
                switch (i) {
                case 0:
                    PickupShadow(cr, w, h);
                    break;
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

    // money.bmp: cell = money type - 1199: nine values, from one copper coin to a bulging bag of
    // gold; 0 the shadow.
    void DrawMoney(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        const double w = sheet.cell_w(), h = sheet.cell_h();
        constexpr std::array<uint32_t, 3> kMetal = { 0xc07840, 0xc8ccd8, 0xe8c040 };
        for (uint32_t i = 0; i < sheet.cols() * sheet.rows(); ++i) {
            sheet.DrawCell(i, [&](cairo_t* cr) {
                const uint32_t value = i - 1;
                if (i == 0) {
                    PickupShadow(cr, w, h);
                } else if (value < 3) {
                    Coin(cr, w / 2, h - 20, 12, kMetal[value]);
                } else if (value < 6) {
                    // A stack, then a little heap.
                    const uint32_t metal = kMetal[value - 3];
                    for (int k = 0; k < 4; ++k)
                        Coin(cr, w / 2 - 8 + (k % 2) * 2, h - 12 - k * 5.0, 11, metal);
                    Coin(cr, w / 2 + 12, h - 14, 10, metal);
                } else {
                    constexpr std::array<double, 3> kSize = { 17, 22, 26 };
                    constexpr std::array<uint32_t, 3> kCloth = { 0xa88858, 0x6a4a8a, 0xa03838 };
                    Bag(cr, w, h, kSize[(value - 6) % 3], kCloth[(value - 6) % 3]);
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
