/*
 * Paints the town street's backdrop. DrawTownFronts lays down the house walls first, then each
 * shop front at a fixed x, then lamp posts, so each layer overdraws the one before. Houses stand
 * on kGroundTop + 4. Their upper windows are lit or dark by draws from one Rng seeded from a fixed
 * name, and each window takes one draw in drawing order. Adding a house or changing a width
 * therefore shifts which windows are lit further along. Each shop front carries a sign board whose
 * picture comes from Sign; Sign::None leaves the board blank.
 */
#include "tools/sample-resources/art/town_fronts.h"

#include <array>

#include "tools/sample-resources/art/art_shadow.h"
#include "tools/sample-resources/art/art_shapes.h"
#include "tools/sample-resources/art/art_texture.h"
#include "tools/sample-resources/art/stage_art.h"

namespace art {
namespace {

    enum class Sign { Potion, Book, Sword, Ring, Shield, None };

    // `c` is the board's centre: the board spans c.x±18 and c.y-20 to c.y+16, and it hangs from a
    // bracket 26 above c running from c.x-26 to c.x+4.
    void DrawSign(cairo_t* cr, Pt c, Sign sign)
    {
        const Ramp board = MakeRamp(0x8A5A32);
        // The bracket and the board.
        SetColour(cr, Hex(0x2A2020));
        cairo_set_line_width(cr, 2.5);
        cairo_move_to(cr, c.x - 26, c.y - 26);
        cairo_line_to(cr, c.x + 4, c.y - 26);
        cairo_stroke(cr);
        RoundedBox(cr, c.x - 18, c.y - 20, 36, 36, 4, board, 2);
        switch (sign) {
        case Sign::Potion:
            Ellipse(cr, { c.x, c.y + 4 }, 9, 9, 0, MakeRamp(0xD83A4A), 1.5);
            RoundedBox(cr, c.x - 3, c.y - 12, 6, 8, 1, MakeRamp(0xC8D8E8), 1.5);
            break;
        case Sign::Book:
            RoundedBox(cr, c.x - 11, c.y - 10, 22, 24, 2, MakeRamp(0x3A5AB8), 1.5);
            SetColour(cr, Hex(0xF0D060));
            cairo_rectangle(cr, c.x - 3, c.y - 6, 6, 16);
            cairo_fill(cr);
            break;
        case Sign::Sword: {
            const Pt blade[4]
                = { { c.x - 2, c.y + 4 }, { c.x - 2, c.y - 14 }, { c.x, c.y - 17 }, { c.x + 2, c.y - 14 } };
            Polygon(cr, blade, MakeRamp(0xD8DCE8), 1.2);
            cairo_new_path(cr);
            const Pt blade2[4]
                = { { c.x + 2, c.y - 14 }, { c.x + 2, c.y + 4 }, { c.x - 2, c.y + 4 }, { c.x - 2, c.y - 14 } };
            Polygon(cr, blade2, MakeRamp(0xD8DCE8), 1.2);
            RoundedBox(cr, c.x - 9, c.y + 4, 18, 4, 1, MakeRamp(0xC8A040), 1.2);
            RoundedBox(cr, c.x - 2, c.y + 8, 4, 7, 1, MakeRamp(0x6A3A20), 1.2);
            break;
        }
        case Sign::Ring:
            // The ring is a full band around a point 3 below centre, with a stone set on its top.
            ArcBand(cr, { c.x, c.y + 3 }, 9, 0, 360, 4, MakeRamp(0xE8C040), 1.2);
            Ellipse(cr, { c.x, c.y - 7 }, 4, 4, 0, MakeRamp(0x4AC8E8), 1.2);
            break;
        case Sign::Shield: {
            const Pt s[5] = { { c.x - 11, c.y - 12 }, { c.x + 11, c.y - 12 }, { c.x + 11, c.y }, { c.x, c.y + 14 },
                { c.x - 11, c.y } };
            Polygon(cr, s, MakeRamp(0x4A6AB0), 1.5);
            SetColour(cr, Hex(0xE8D070));
            cairo_rectangle(cr, c.x - 1.5, c.y - 10, 3, 20);
            cairo_rectangle(cr, c.x - 8, c.y - 5, 16, 3);
            cairo_fill(cr);
            break;
        }
        case Sign::None:
            break;
        }
    }

    // `top` is the wall's top; the roof rises 36 above it and overhangs 10 past each side, and the
    // wall runs down to kGroundTop + 4.
    void House(cairo_t* cr, double x, double w, double top, Rgb wall_colour, Rgb roof_colour, Rng& rng)
    {
        const Ramp wall = MakeRamp(wall_colour);
        const Ramp roof = MakeRamp(roof_colour);
        const double bottom = kGroundTop + 4;
        RoundedBox(cr, x, top, w, bottom - top, 0, wall, 2);
        // Timber frame.
        SetColour(cr, Shade(wall_colour, 0.55));
        cairo_set_line_width(cr, 3);
        // The beam sits 45% of the way down the wall.
        cairo_move_to(cr, x, top + (bottom - top) * 0.45);
        cairo_line_to(cr, x + w, top + (bottom - top) * 0.45);
        cairo_stroke(cr);
        const Pt r[4]
            = { { x - 10, top + 2 }, { x + w * 0.2, top - 36 }, { x + w * 0.8, top - 36 }, { x + w + 10, top + 2 } };
        Polygon(cr, r, roof, 2);
        SetColour(cr, roof.outline, 0.4);
        cairo_set_line_width(cr, 1);
        // Shingle lines every 8 px from top - 30 down to just above the wall, stroked together
        // once the loop ends.
        for (double y = top - 30; y < top; y += 8) {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + w, y);
        }
        cairo_stroke(cr);
        // Upper windows.
        for (double wx = x + 14; wx + 18 < x + w; wx += 34) {
            const bool lit = rng.Uniform() < 0.5;
            RoundedBox(cr, wx, top + 14, 18, 22, 2, MakeRamp(lit ? 0xF0D078 : 0x4A5A78), 1.5);
            SetColour(cr, Hex(0x3A2A20));
            cairo_rectangle(cr, wx + 8, top + 14, 2, 22);
            cairo_fill(cr);
        }
    }

    // `cx` is the door's centre. The windows sit at cx-70 and cx+30, and the awning's eight
    // 20-wide stripes span cx-80 to cx+80, alternating between cream and the awning colour. The
    // sign hangs at cx+86, just past the awning's right end.
    void ShopFront(cairo_t* cr, double cx, Sign sign, Rgb awning)
    {
        const double bottom = kGroundTop + 4;
        // Door and a counter window under a striped awning.
        RoundedBox(cr, cx - 20, bottom - 52, 40, 52, 3, MakeRamp(0x6A4028), 2);
        SetColour(cr, Hex(0xE8C050));
        cairo_arc(cr, cx + 12, bottom - 26, 2.5, 0, 6.2832);
        cairo_fill(cr);
        RoundedBox(cr, cx - 70, bottom - 50, 40, 30, 2, MakeRamp(0xF0D890), 2);
        RoundedBox(cr, cx + 30, bottom - 50, 40, 30, 2, MakeRamp(0xF0D890), 2);
        const Ramp stripe = MakeRamp(awning);
        for (int i = 0; i < 8; ++i) {
            const double x = cx - 80 + i * 20;
            const Pt p[4]
                = { { x, bottom - 78 }, { x + 20, bottom - 78 }, { x + 22, bottom - 58 }, { x + 2, bottom - 58 } };
            Polygon(cr, p, i % 2 ? MakeRamp(0xF4EEE0) : stripe, 1.2);
        }
        DrawSign(cr, { cx + 86, bottom - 92 }, sign);
    }

} // namespace

void DrawTownFronts(cairo_t* cr, const StageLook& look, double width)
{
    // A fixed seed, so the window lights come out the same on every call.
    Rng rng(SeedOf("town fronts"));
    // Plain houses at the street's ends, the shops' fronts between.
    const std::array<uint32_t, 5> walls = { 0xE8D8B8, 0xD8C0A0, 0xE0D0C8, 0xC8B898, 0xE8E0C8 };
    const std::array<uint32_t, 5> roofs = { 0xB8483A, 0x5A6A8A, 0x8A4A3A, 0x4A7A5A, 0xA8603A };
    struct Shop {
        double x;
        Sign sign;
        uint32_t awning;
    };
    // Door centres 200 apart, from 300 to 1100.
    const std::array<Shop, 5> shops = { { { 300, Sign::Potion, 0x3A9A5A }, { 500, Sign::Book, 0x4A5AB8 },
        { 700, Sign::Sword, 0xC83A3A }, { 900, Sign::Ring, 0x9A4AB8 }, { 1100, Sign::Shield, 0x3A7AB8 } } };
    // Both end houses use the fifth wall colour and the third roof colour.
    House(cr, -10, 120, 70, Hex(walls[4]), Hex(roofs[2]), rng);
    for (size_t i = 0; i < shops.size(); ++i) {
        // Each shop's house is 186 wide starting 93 left of the door, so it is centred on the door
        // and leaves 14 px between neighbours.
        const double x = shops[i].x - 95;
        // House tops alternate between 56 and 76, so neighbouring roofs stand at different
        // heights.
        House(cr, x + 2, 186, 56 + (i % 2) * 20, Hex(walls[i]), Hex(roofs[i]), rng);
    }
    House(cr, 1198, 92, 70, Hex(walls[4]), Hex(roofs[2]), rng);
    for (const Shop& s : shops)
        ShopFront(cr, s.x, s.sign, Hex(s.awning));
    // Lamps between the shops.
    for (double x = 400; x < width - 100; x += 200) {
        SetColour(cr, Hex(0x2A2426));
        cairo_rectangle(cr, x - 2, kGroundTop - 86, 4, 90);
        cairo_fill(cr);
        // The glow takes the stage's accent colour and is drawn before the lamp box, so the box
        // sits on top of it.
        SoftGlow(cr, { x, kGroundTop - 92 }, 16, look.accent, 0.3);
        RoundedBox(cr, x - 7, kGroundTop - 100, 14, 16, 3, MakeRamp(0xF8E080), 1.5);
    }
}

} // namespace art
