// Drawn art of the scenes' smaller parts: the result screen's panel, banner and prompt; the
// option overlay's gauges; the save scene's emblems; the new character's prompts, cursors and
// name grid window.
#include <cairo.h>

#include <algorithm>
#include <string>

#include "tools/sample-resources/art/art_shapes.h"
#include "tools/sample-resources/art/ui_frame.h"
#include "tools/sample-resources/art/ui_parts.h"

namespace art {
namespace {

    void Clear(cairo_t* cr, double x, double y, double w, double h, double radius)
    {
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        RoundedBoxPath(cr, x, y, w, h, radius);
        cairo_fill(cr);
        cairo_restore(cr);
    }

    // A highlight that lets what is under it show: the selected frame's rim around a thin wash
    // of light (the picture is blended, so the wash stays see-through).
    void Highlight(cairo_t* cr, double x, double y, double w, double h)
    {
        DrawFrame(cr, x, y, w, h, FrameLook::Selected);
        const double in = std::min(w, h) >= 24 ? 3 : 2;
        Clear(cr, x + in, y + in, w - 2 * in, h - 2 * in, FrameRadius(w, h) / 2);
        RoundedBoxPath(cr, x + in, y + in, w - 2 * in, h - 2 * in, FrameRadius(w, h) / 2);
        SetColour(cr, Hex(0x7FA8FF), 0.45);
        cairo_fill(cr);
    }

    // The width of the result banner's picture: the result animation loads that much of cell 1.
    constexpr double kBannerWidth = 384;

    // art=result-parts: cell 0 the panel behind the figures (the screen stretches it five times
    // in height, so it is drawn as a band with no corners to stretch), 1 the banner over it,
    // 2 the prompt under it that pulses while the screen waits for the button.
    void DrawResultParts(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        sheet.finish = Finish::Alpha;
        const double w = sheet.cell_w(), h = sheet.cell_h();
        sheet.DrawCell(0, [&](cairo_t* cr) {
            // The middle of a tall frame: its side rims and its fill, top and bottom cut off.
            DrawFrame(cr, 0, -h * 2, w, h * 5);
            for (const auto& [y, colour] : { std::pair { 0.0, Hex(0x0A0C18) }, std::pair { h - 1, Hex(0x0A0C18) } }) {
                cairo_rectangle(cr, 0, y, w, 1);
                SetColour(cr, colour);
                cairo_fill(cr);
            }
        });
        sheet.DrawCell(1, [&](cairo_t* cr) {
            // A ribbon: a gold band with folded tails, in the cell's left kBannerWidth pixels (the
            // part the animation loads). It stands on the heading's row beside "[Result]", below
            // the players' panels.
            const double bw = std::min(w, kBannerWidth);
            const Pt tail_l[] = { { 12, 14 }, { 62, 14 }, { 62, 56 }, { 12, 56 }, { 28, 35 } };
            const Pt tail_r[] = { { bw - 12, 14 }, { bw - 62, 14 }, { bw - 62, 56 }, { bw - 12, 56 }, { bw - 28, 35 } };
            Polygon(cr, tail_l, MakeRamp(0xA8782A), 2);
            Polygon(cr, tail_r, MakeRamp(0xA8782A), 2);
            DrawFrame(cr, 44, 6, bw - 88, 48, FrameLook::Selected);
            Letter(cr, { bw / 2, 41 }, u8"Quest Clear!", MenuStyle(30, true), Align::Centre);
        });
        sheet.DrawCell(2, [&](cairo_t* cr) {
            DrawFrame(cr, w / 2 - 130, 14, 260, 36);
            Letter(cr, { w / 2 - 10, 39 }, u8"Press OK", MenuStyle(20, false), Align::Centre);
            Pointer(cr, w / 2 + 70, 32, 1, 0, 14, 14, Hex(0xF2C84B));
        });
    }

    // art=option-gauges: cells 0-3 the bars a gauge is cut from (x 2-109, y 3-7 of the cell):
    // volume, HP, SP, experience; cells 4-7 the wells they lie in.
    void DrawOptionGauges(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        const uint32_t colours[] = { 0x6ED05A, 0xE0403A, 0x3A7CE8, 0xE8B830 };
        const double w = sheet.cell_w(), h = sheet.cell_h();
        for (uint32_t cell = 0; cell < 4 && cell < sheet.rows(); ++cell)
            sheet.DrawCell(cell, [&](cairo_t* cr) {
                const Rgb c = Hex(colours[cell]);
                cairo_pattern_t* p = cairo_pattern_create_linear(0, 3, 0, 7);
                cairo_pattern_add_color_stop_rgb(p, 0, Shade(c, 1.4).r, Shade(c, 1.4).g, Shade(c, 1.4).b);
                cairo_pattern_add_color_stop_rgb(p, 1, Shade(c, 0.7).r, Shade(c, 0.7).g, Shade(c, 0.7).b);
                cairo_rectangle(cr, 2, 3, w - 4, 4);
                cairo_set_source(cr, p);
                cairo_fill(cr);
                cairo_pattern_destroy(p);
            });
        for (uint32_t cell = 4; cell < 8 && cell < sheet.rows(); ++cell)
            sheet.DrawCell(cell, [&](cairo_t* cr) { DrawFrame(cr, 0, 0, w, h, FrameLook::Trough); });
    }

    // art=save-emblems: the save scene's emblems of its choices, each on a framed medallion:
    // 0 the book (save), 1 the map (the quest board), 2 the gate (the title), 3 the seal (done).
    void DrawSaveEmblems(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        const double w = sheet.cell_w(), h = sheet.cell_h();
        for (uint32_t cell = 0; cell < 4 && cell < sheet.cols() * sheet.rows(); ++cell)
            sheet.DrawCell(cell, [&](cairo_t* cr) {
                DrawFrame(cr, 2, 2, w - 4, h - 4);
                const double cx = w / 2, cy = h / 2;
                if (cell == 0) {
                    const Pt l[] = { { cx - 20, cy + 12 }, { cx, cy + 16 }, { cx, cy - 12 }, { cx - 18, cy - 16 } };
                    const Pt r[] = { { cx, cy + 16 }, { cx + 20, cy + 12 }, { cx + 18, cy - 16 }, { cx, cy - 12 } };
                    Polygon(cr, l, MakeRamp(0xF4ECD4), 1.5);
                    Polygon(cr, r, MakeRamp(0xF4ECD4), 1.5);
                    Capsule(cr, { cx + 4, cy + 8 }, { cx + 16, cy - 18 }, 1, 3, MakeRamp(0xE8E8F0), 1.2);
                } else if (cell == 1) {
                    const Pt map[]
                        = { { cx - 18, cy - 14 }, { cx + 18, cy - 14 }, { cx + 18, cy + 14 }, { cx - 18, cy + 14 } };
                    Polygon(cr, map, MakeRamp(0xE8D8A8), 1.5);
                    Ellipse(cr, { cx - 4, cy }, 10, 7, -20, MakeRamp(0x7AAA5A), 1);
                    Ellipse(cr, { cx + 8, cy + 4 }, 2.5, 2.5, 0, MakeRamp(0xC83A2A), 0.8);
                } else if (cell == 2) {
                    RoundedBox(cr, cx - 15, cy - 18, 30, 34, 12, MakeRamp(0x8A6A4A), 1.5);
                    RoundedBox(cr, cx - 9, cy - 10, 18, 26, 8, MakeRamp(0x3A2A1A), 1);
                } else {
                    Ellipse(cr, { cx, cy }, 17, 17, 0, MakeRamp(0xC83A3A), 1.5);
                    cairo_move_to(cr, cx - 8, cy);
                    cairo_line_to(cr, cx - 2, cy + 7);
                    cairo_line_to(cr, cx + 9, cy - 7);
                    cairo_set_line_width(cr, 3.5);
                    SetColour(cr, Hex(0xFFF0D0));
                    cairo_stroke(cr);
                }
            });
    }

    // art=prompt kind=create|overwrite: the new character's question at (194, 170). The
    // overwrite question's choices sit where its cursor lands: yes 55, no 80 pixels down, each
    // 25 high, beside the cursor's 24 pixels from x 16. The game asks it of an empty file too
    // (the panel below shows what the file holds), so it asks to save, not to overwrite.
    void DrawPrompt(ArtSheet& sheet, const SheetJob& job)
    {
        const bool overwrite = job.entry.param("kind").value_or("create") == "overwrite";
        const double w = sheet.width(), h = sheet.height();
        cairo_t* cr = sheet.cr();
        DrawFrame(cr, 0, 0, w, h);
        if (overwrite) {
            Letter(cr, { w / 2, 34 }, u8"Save to this file?", MenuStyle(20, true), Align::Centre);
            Letter(cr, { 48, 74 }, u8"Yes", MenuStyle(18, false));
            Letter(cr, { 48, 99 }, u8"No", MenuStyle(18, false));
        } else {
            Letter(cr, { w / 2, 34 }, u8"Create this character?", MenuStyle(20, true), Align::Centre);
            TextStyle note = MenuStyle(14, false);
            note.fill = Hex(0xC8D0E8);
            Letter(cr, { w / 2, 62 }, u8"OK: choose a file    Cancel: back", note, Align::Centre);
        }
    }

    // art=new-character-cursors: the new character's four cursors, blended over what they mark:
    // 0 the menu entry's highlight (over the entry at its own place), 1 the mark beside the menu
    // while the job is chosen, 2 the box about a status value (its arrows either side), 3 the box
    // about a key of the name grid (the key 19 pixels right of the cursor's place, 25 square).
    void DrawNewCharacterCursors(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        sheet.finish = Finish::Alpha;
        const double w = sheet.cell_w(), h = sheet.cell_h();
        sheet.DrawCell(0, [&](cairo_t* cr) { Highlight(cr, 0, 0, w, h); });
        sheet.DrawCell(1, [&](cairo_t* cr) { Pointer(cr, 4, h / 2, -1, 0, 20, 18, Hex(0xF2C84B)); });
        sheet.DrawCell(2, [&](cairo_t* cr) { Highlight(cr, kValueBoxX, 1, kValueBoxW, h - 2); });
        sheet.DrawCell(3, [&](cairo_t* cr) { Highlight(cr, 16, 0, 31, 31); });
    }

    // art=name-grid-window: the window of the name entry and of the save-slot list: a key per
    // cell of the character grid, where the scene writes the page's characters (rows of 25
    // pixels from y 12, columns of 25 from x 10 with a gap of 12 after the fifth). The keys are
    // quiet, so the slot list drawn in the same window reads over them.
    void DrawNameGridWindow(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        cairo_t* cr = sheet.cr();
        const double w = sheet.width(), h = sheet.height();
        DrawFrame(cr, 0, 0, w, h);
        constexpr int kRows = 16, kColumns = 10;
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column) {
                const double x = 10 + 25 * column + 12 * (column / 5), y = 12 + 25 * row;
                if (x + 25 > w - 4 || y + 25 > h - 4)
                    continue;
                RoundedBoxPath(cr, x + 0.5, y + 0.5, 24, 24, 4);
                SetColour(cr, Hex(0x5C7FD0), 0.16);
                cairo_fill_preserve(cr);
                SetColour(cr, Hex(0x8EA6DA), 0.25);
                cairo_set_line_width(cr, 1);
                cairo_stroke(cr);
            }
    }

} // namespace

void RegisterSceneParts(ArtRegistry& registry)
{
    registry.Add("result-parts", DrawResultParts);
    registry.Add("option-gauges", DrawOptionGauges);
    registry.Add("save-emblems", DrawSaveEmblems);
    registry.Add("prompt", DrawPrompt);
    registry.Add("new-character-cursors", DrawNewCharacterCursors);
    registry.Add("name-grid-window", DrawNameGridWindow);
}

} // namespace art
