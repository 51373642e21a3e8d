// Drawn art of the shops: each shop's backdrop (its sign, the buy / sell / leave choice and the
// goods grid), the highlight and price panels, and the yes / no panel.
#include <cairo.h>

#include <array>

#include "tools/sample-resources/art/art_shapes.h"
#include "tools/sample-resources/art/art_texture.h"
#include "tools/sample-resources/art/ui_frame.h"
#include "tools/sample-resources/art/ui_parts.h"

namespace art {
namespace {

    struct ShopLook {
        const char8_t* sign;
        uint32_t wall; // the wall's tone behind the counter
    };
    // Shop kinds in the game's order: weapons, armour, accessories, items.
    constexpr std::array<ShopLook, 4> kShops = { {
        { u8"Weapons", 0x6A3A2A },
        { u8"Armour", 0x3A4A5E },
        { u8"Accessories", 0x5A3A62 },
        { u8"Items", 0x3A5A3A },
    } };

    // The choices sit where the game's highlight lands: (choice + 1) x 128 for the choices 1-3
    // (buy, sell, leave), so x 256, 384 and 512, at y 256, 128 x 48.
    constexpr double kChoiceY = 256, kChoiceW = 128, kChoiceH = 48;
    // The goods grid: 16 columns of 40 pixels, 4 rows of 32 from y 305 (icons are 32 x 32).
    constexpr int kColumns = 16, kRows = 4;
    constexpr double kGridY = 305, kColumnW = 40, kRowH = 32;
    // The party's shelf along the top (under the field's player panels) and the sign below it.
    constexpr double kShelfH = 104, kSignY = 138;

    // art=shop-backdrop kind=0..3: a shop's full-screen backdrop.
    void DrawShopBackdrop(ArtSheet& sheet, const SheetJob& job)
    {
        int kind = 0;
        const std::string k = job.entry.param("kind").value_or("0");
        if (k.size() == 1 && k[0] >= '0' && k[0] <= '3')
            kind = k[0] - '0';
        const ShopLook& shop = kShops[static_cast<size_t>(kind)];
        sheet.finish = Finish::Opaque;
        cairo_t* cr = sheet.cr();
        const double w = sheet.width(), h = sheet.height();

        // The wall: boards in the shop's tone, darker towards the floor.
        const Rgb wall = Hex(shop.wall);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgb(p, 0, Shade(wall, 1.2).r, Shade(wall, 1.2).g, Shade(wall, 1.2).b);
        cairo_pattern_add_color_stop_rgb(p, 1, Shade(wall, 0.45).r, Shade(wall, 0.45).g, Shade(wall, 0.45).b);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_save(cr);
        cairo_rectangle(cr, 0, 0, w, 240);
        cairo_clip(cr);
        Stripes(cr, 0, 0, w, 240, 48, 2, 90, Shade(wall, 0.5), 0.6);
        Noise(cr, 0, 0, w, 240, 24, Shade(wall, 0.7), 0.25, SeedOf("shop wall", static_cast<uint64_t>(kind)));
        cairo_restore(cr);
        // The counter's top edge.
        cairo_rectangle(cr, 0, 236, w, 8);
        SetColour(cr, Hex(0x8A5A2E));
        cairo_fill(cr);
        cairo_rectangle(cr, 0, 236, w, 2);
        SetColour(cr, Hex(0xC89060));
        cairo_fill(cr);

        // The party's shelf: the field keeps writing each player's name, HP, SP, level and chain
        // over the shop, in four seats 160 pixels apart from the top down to y 95, so they stand
        // on a dark strip of their own instead of the wall.
        cairo_rectangle(cr, 0, 0, w, kShelfH);
        SetColour(cr, Hex(0x161A24));
        cairo_fill(cr);
        for (int seat = 1; seat < 4; ++seat) {
            cairo_rectangle(cr, 160 * seat - 1, 8, 1, kShelfH - 16);
            SetColour(cr, Hex(0x2E3444));
            cairo_fill(cr);
        }
        cairo_rectangle(cr, 0, kShelfH - 3, w, 3);
        SetColour(cr, Hex(0x8A5A2E));
        cairo_fill(cr);

        // The sign, below the shelf.
        DrawFrame(cr, 180, kSignY, 280, 64);
        Letter(cr, { w / 2, kSignY + 42 }, shop.sign, MenuStyle(30, true), Align::Centre);

        // The choice, lettered on plates the highlight frames.
        const char8_t* choices[] = { u8"Buy", u8"Sell", u8"Leave" };
        for (int i = 0; i < 3; ++i) {
            const double x = kChoiceW * (i + 2);
            DrawFrame(cr, x + 6, kChoiceY + 6, kChoiceW - 12, kChoiceH - 12);
            Letter(cr, { x + kChoiceW / 2, kChoiceY + 32 }, choices[i], MenuStyle(18, false), Align::Centre);
        }

        // The goods grid: a well per good.
        DrawFrame(cr, 0, kGridY - 6, w, kRowH * kRows + 12);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                DrawFrame(cr, kColumnW * c + 1, kGridY + kRowH * r + 1, 34, kRowH - 2, FrameLook::Trough);
    }

    // art=shop-panels: cell 0 the choice's highlight, 1 the buying price panel, 2 the selling
    // price panel, 3 the yes / no panel.
    void DrawShopPanels(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        const double w = sheet.cell_w(), h = sheet.cell_h();
        sheet.DrawCell(0, [&](cairo_t* cr) {
            DrawFrame(cr, 0, 0, w, h, FrameLook::Selected);
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            RoundedBoxPath(cr, 5, 5, w - 10, h - 10, 3);
            cairo_fill(cr);
        });
        for (uint32_t cell = 1; cell <= 2; ++cell)
            sheet.DrawCell(cell, [&](cairo_t* cr) {
                DrawFrame(cr, 0, 0, w, h);
                // A coin beside the price: gold to pay, silver to be paid.
                Ellipse(cr, { 15, h / 2 }, 9, 9, 0, MakeRamp(cell == 1 ? 0xE0B030 : 0xB8C0C8), 1.5);
            });
        sheet.DrawCell(3, [&](cairo_t* cr) {
            DrawFrame(cr, 0, 0, w, h);
            Letter(cr, { 36, 31 }, u8"Yes", MenuStyle(17, false), Align::Centre);
            Letter(cr, { 98, 31 }, u8"No", MenuStyle(17, false), Align::Centre);
        });
    }

} // namespace

void RegisterShopArt(ArtRegistry& registry)
{
    registry.Add("shop-backdrop", DrawShopBackdrop);
    registry.Add("shop-panels", DrawShopPanels);
}

} // namespace art
