// Drawn art of the front end's full-screen backdrops (the file select, the new character, the
// save keeper's room, the configuration) and the file select's covers for seats not taken. Each
// backdrop leaves its texts' places plain, so the words the scene writes over it stay legible.
#include <cairo.h>

#include <cmath>
#include <string>

#include "tools/sample-resources/art/art_shadow.h"
#include "tools/sample-resources/art/art_shapes.h"
#include "tools/sample-resources/art/art_texture.h"
#include "tools/sample-resources/art/ui_frame.h"
#include "tools/sample-resources/art/ui_parts.h"

namespace art {
namespace {

    constexpr double kPi = 3.14159265358979323846;

    // The hall the front end's menus stand in: a deep blue wall with a faint lattice, lit from
    // above, and a gold trim band under the heading.
    void Hall(cairo_t* cr, double w, double h, const char* seed)
    {
        VerticalGradient(cr, 0, 0, w, h, Hex(0x26305A), Hex(0x0C1020));
        cairo_save(cr);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_clip(cr);
        Stripes(cr, 0, 0, w, h, 32, 1, 45, Hex(0x4A5A9A), 0.18);
        Stripes(cr, 0, 0, w, h, 32, 1, -45, Hex(0x4A5A9A), 0.18);
        Noise(cr, 0, 0, w, h, 48, Hex(0x000000), 0.25, SeedOf(seed));
        cairo_restore(cr);
        SoftGlow(cr, { w * 0.5, -60 }, w * 0.6, Hex(0x8AA0E0), 0.25);
    }

    void Heading(cairo_t* cr, double x, double baseline, const char8_t* text, double size)
    {
        Letter(cr, { x, baseline }, text, MenuStyle(size, true));
    }

    void TrimBand(cairo_t* cr, double y, double w)
    {
        cairo_rectangle(cr, 0, y, w, 3);
        SetColour(cr, Hex(0xC8A458));
        cairo_fill(cr);
        cairo_rectangle(cr, 0, y + 3, w, 1);
        SetColour(cr, Hex(0x4A3A1A));
        cairo_fill(cr);
    }

    // art=file-select-backdrop: the hall behind the four players' cards.
    void DrawFileSelectBackdrop(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        sheet.finish = Finish::Opaque;
        cairo_t* cr = sheet.cr();
        const double w = sheet.width(), h = sheet.height();
        Hall(cr, w, h, "file select hall");
        TrimBand(cr, 31, w);
        Heading(cr, 27, 24, u8"File Select", 18);
        // The foot stays plain: the scene writes "Now Loading...." across it as it ends.
        VerticalGradient(cr, 0, 448, w, h - 448, Hex(0x0C1020), Hex(0x06080F));
    }

    // art=seat-cover: cell = player; the card of a seat nobody has taken yet, at the card's place
    // in the player's quarter of the screen, with the player's tag in the player's colour. The
    // scene writes its "push a button" line across the middle.
    void DrawSeatCovers(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        for (uint32_t p = 0; p < 4 && p < sheet.cols() * sheet.rows(); ++p)
            sheet.DrawCell(p, [&](cairo_t* cr) {
                // The cards stand at (27, 36), (320, 36), (27, 246), (320, 246), 293 x 200.
                const double x = p % 2 == 0 ? 27 : 0, y = p / 2 == 0 ? 36 : 6, cw = 293, ch = 200;
                DrawFrame(cr, x, y, cw, ch, FrameLook::Trough);
                const Rgb colour = PlayerColour(static_cast<int>(p));
                TextStyle tag = MenuStyle(44, false);
                tag.fill = Shade(colour, 1.3);
                tag.outline_width = 4;
                Letter(cr, { x + cw / 2, y + 88 }, std::to_string(p + 1) + "P", tag, Align::Centre);
                TextStyle note = MenuStyle(14, false);
                note.fill = Hex(0xB8C0D8);
                Letter(cr, { x + cw / 2, y + 160 }, u8"Waiting for a player", note, Align::Centre);
            });
    }

    // art=new-character-backdrop: a dressing room: drapes at the sides, a spotlight on the dais
    // where the chosen job's figure stands.
    void DrawNewCharacterBackdrop(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        sheet.finish = Finish::Opaque;
        cairo_t* cr = sheet.cr();
        const double w = sheet.width(), h = sheet.height();
        Hall(cr, w, h, "new character hall");
        // The floor.
        VerticalGradient(cr, 0, 360, w, h - 360, Hex(0x3A2A22), Hex(0x160E0A));
        Stripes(cr, 0, 360, w, h - 360, 40, 1.5, 90, Hex(0x0A0604), 0.5);
        cairo_rectangle(cr, 0, 358, w, 3);
        SetColour(cr, Hex(0x6A4A30));
        cairo_fill(cr);
        // The spotlight from above onto the dais (the figure stands at x 289, its feet near 383).
        const double cx = 289, floor = 386;
        cairo_move_to(cr, cx - 40, 0);
        cairo_line_to(cr, cx + 40, 0);
        cairo_line_to(cr, cx + 110, floor);
        cairo_line_to(cr, cx - 110, floor);
        cairo_close_path(cr);
        cairo_pattern_t* beam = cairo_pattern_create_linear(0, 0, 0, floor);
        cairo_pattern_add_color_stop_rgba(beam, 0, 1, 0.96, 0.8, 0.0);
        cairo_pattern_add_color_stop_rgba(beam, 1, 1, 0.96, 0.8, 0.22);
        cairo_set_source(cr, beam);
        cairo_fill(cr);
        cairo_pattern_destroy(beam);
        Ellipse(cr, { cx, floor + 4 }, 100, 20, 0, MakeRamp(0x8A7A6A), 2);
        Ellipse(cr, { cx, floor }, 92, 16, 0, MakeRamp(0xB8A890), 1.5);
        SoftGlow(cr, { cx, floor }, 90, Hex(0xFFF0C0), 0.35);
        // Drapes at either side.
        for (const double side : { 0.0, 1.0 }) {
            const double x0 = side == 0 ? 0 : w - 46;
            cairo_rectangle(cr, x0, 0, 46, h);
            cairo_pattern_t* folds = cairo_pattern_create_linear(x0, 0, x0 + 46, 0);
            for (int k = 0; k <= 6; ++k) {
                const double v = k % 2 == 0 ? 0.55 : 0.3;
                cairo_pattern_add_color_stop_rgb(folds, k / 6.0, v, 0.08, 0.1);
            }
            cairo_set_source(cr, folds);
            cairo_fill(cr);
            cairo_pattern_destroy(folds);
        }
        VerticalGradient(cr, 0, 0, w, 10, Hex(0x8A6A2A), Hex(0x4A3A1A));
    }

    // art=save-room: the save keeper's room: a lectern with the great book and a candle on the
    // left, a sheet of paper on the right for the scene's black words.
    void DrawSaveRoom(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        sheet.finish = Finish::Opaque;
        cairo_t* cr = sheet.cr();
        const double w = sheet.width(), h = sheet.height();
        // Plank wall and floor.
        VerticalGradient(cr, 0, 0, w, 400, Hex(0x6A4A32), Hex(0x3A2818));
        Stripes(cr, 0, 0, w, 400, 36, 2, 90, Hex(0x2A1A10), 0.55);
        Noise(cr, 0, 0, w, 400, 20, Hex(0x2A1A10), 0.25, SeedOf("save room wall"));
        VerticalGradient(cr, 0, 400, w, h - 400, Hex(0x4A3020), Hex(0x1E140C));
        Stripes(cr, 0, 400, w, h - 400, 20, 1.5, 0, Hex(0x140C08), 0.6);
        cairo_rectangle(cr, 0, 396, w, 6);
        SetColour(cr, Hex(0x2A1A10));
        cairo_fill(cr);
        // A round window on the night.
        const Pt win { 150, 120 };
        cairo_arc(cr, win.x, win.y, 56, 0, 2 * kPi);
        SetColour(cr, Hex(0x2A1A10));
        cairo_fill(cr);
        cairo_arc(cr, win.x, win.y, 50, 0, 2 * kPi);
        cairo_pattern_t* night = cairo_pattern_create_linear(0, win.y - 50, 0, win.y + 50);
        cairo_pattern_add_color_stop_rgb(night, 0, 0.06, 0.08, 0.22);
        cairo_pattern_add_color_stop_rgb(night, 1, 0.22, 0.2, 0.42);
        cairo_set_source(cr, night);
        cairo_fill(cr);
        cairo_pattern_destroy(night);
        cairo_save(cr);
        cairo_arc(cr, win.x, win.y, 50, 0, 2 * kPi);
        cairo_clip(cr);
        Speckle(cr, win.x - 50, win.y - 50, 100, 100, 40, 0.6, 1.3, Hex(0xFFFFFF), 0.9, SeedOf("save room stars"));
        Ellipse(cr, { win.x + 18, win.y - 18 }, 11, 11, 0, MakeRamp(0xF8F0C8), 0);
        cairo_restore(cr);
        cairo_set_line_width(cr, 5);
        SetColour(cr, Hex(0x5A3A22));
        cairo_move_to(cr, win.x - 50, win.y);
        cairo_line_to(cr, win.x + 50, win.y);
        cairo_move_to(cr, win.x, win.y - 50);
        cairo_line_to(cr, win.x, win.y + 50);
        cairo_stroke(cr);
        // The lectern and the great book of the adventurers' names.
        SoftShadow(cr, { 165, 402 }, 80, 10, 0.5);
        const Pt stand[] = { { 140, 400 }, { 190, 400 }, { 178, 290 }, { 152, 290 } };
        Polygon(cr, stand, MakeRamp(0x7A4A2A), 2);
        const Pt desk[] = { { 80, 300 }, { 250, 300 }, { 232, 262 }, { 98, 262 } };
        Polygon(cr, desk, MakeRamp(0x8A5A32), 2);
        const Pt left[] = { { 100, 278 }, { 165, 284 }, { 165, 244 }, { 108, 238 } };
        const Pt right[] = { { 165, 284 }, { 230, 278 }, { 222, 238 }, { 165, 244 } };
        Polygon(cr, left, MakeRamp(0xF4ECD4), 1.5);
        Polygon(cr, right, MakeRamp(0xF4ECD4), 1.5);
        cairo_set_line_width(cr, 1);
        SetColour(cr, Hex(0x8A7A6A), 0.8);
        for (int k = 0; k < 5; ++k) {
            const double y = 249 + k * 6;
            cairo_move_to(cr, 114, y - 1 + k * 0.3);
            cairo_line_to(cr, 158, y + 2 + k * 0.3);
            cairo_move_to(cr, 172, y + 2 + k * 0.3);
            cairo_line_to(cr, 216, y - 1 + k * 0.3);
        }
        cairo_stroke(cr);
        // A quill in its pot and a candle, lit.
        RoundedBox(cr, 226, 272, 14, 16, 3, MakeRamp(0x3A3A4A), 1.5);
        Capsule(cr, { 233, 274 }, { 250, 226 }, 1.2, 3.5, MakeRamp(0xF0F0F0), 1.2);
        RoundedBox(cr, 88, 246, 12, 30, 2, MakeRamp(0xF0E8D0), 1.5);
        SoftGlow(cr, { 94, 236 }, 90, Hex(0xFFC860), 0.45);
        Ellipse(cr, { 94, 238 }, 3.5, 7, 0, MakeRamp(0xFFD870), 0);
        // The paper the scene writes on: its heading at (345, 100), its choices from (345, 220).
        DrawFrame(cr, 322, 72, 300, 252, FrameLook::Paper);
        cairo_rectangle(cr, 340, 134, 262, 2);
        SetColour(cr, Hex(0xC8A458), 0.8);
        cairo_fill(cr);
    }

    // art=config-backdrop: the configuration's hall: a panel per pad where the scene lists its
    // buttons (pads 0 and 1 above, 2 and 3 below), and a band for the help line at the foot.
    void DrawConfigBackdrop(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        sheet.finish = Finish::Opaque;
        cairo_t* cr = sheet.cr();
        const double w = sheet.width(), h = sheet.height();
        Hall(cr, w, h, "config hall");
        Heading(cr, 24, 32, u8"Config", 22);
        TrimBand(cr, 40, w);
        for (int p = 0; p < 4; ++p) {
            const double x = p % 2 == 0 ? 58 : 366, y = (p / 2) * 185 + 52;
            DrawFrame(cr, x, y, p % 2 == 0 ? 302 : 266, 136);
            TextStyle tag = MenuStyle(13, false);
            tag.fill = Shade(PlayerColour(p), 1.3);
            Letter(cr, { x + (p % 2 == 0 ? 302 : 266) - 10, y + 130 }, std::to_string(p + 1) + "P", tag, Align::Right);
        }
        // The help line's band (the scene writes it at y 450).
        cairo_rectangle(cr, 0, 440, w, 34);
        SetColour(cr, Hex(0x05070E), 0.75);
        cairo_fill(cr);
        TrimBand(cr, 438, w);
    }

} // namespace

void RegisterScreenArt(ArtRegistry& registry)
{
    registry.Add("file-select-backdrop", DrawFileSelectBackdrop);
    registry.Add("seat-cover", DrawSeatCovers);
    registry.Add("new-character-backdrop", DrawNewCharacterBackdrop);
    registry.Add("save-room", DrawSaveRoom);
    registry.Add("config-backdrop", DrawConfigBackdrop);
}

} // namespace art
