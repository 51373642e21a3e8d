// Drawn art of the menus and windows: lettered menu entries, framed panels and windows, menu
// cursors and arrows, digits, and the stage markers of the quest map.
#include <cairo.h>

#include <cmath>
#include <string>

#include "tools/sample-resources/art/art_shapes.h"
#include "tools/sample-resources/art/ui_frame.h"
#include "tools/sample-resources/art/ui_parts.h"

namespace art {
namespace {

    FrameLook LookParam(const SheetJob& job)
    {
        const std::string look = job.entry.param("look").value_or("normal");
        return look == "selected" ? FrameLook::Selected : look == "trough" ? FrameLook::Trough : FrameLook::Normal;
    }

    // art=menu-text [plate=frame|none] [look=normal|selected] [align=left|centre] [text-size=PX]
    // [text-x=PX] [text-y=BASELINE]: each cell lettered with its cells-text entry, on a framed plate unless
    // the scene draws the entries over a window of their own (plate=none).
    void DrawMenuText(ArtSheet& sheet, const SheetJob& job)
    {
        const bool plate = job.entry.param("plate").value_or("frame") == "frame";
        const FrameLook look = LookParam(job);
        const bool selected = look == FrameLook::Selected;
        const bool left = job.entry.param("align").value_or("centre") == "left";
        const double h = sheet.cell_h(), w = sheet.cell_w();
        const double size = NumberParam(job, "text-size", std::round(std::min(h * 0.55, 22.0)));
        const double x = NumberParam(job, "text-x", left ? 10 : w / 2);
        const double baseline = NumberParam(job, "text-y", std::round(h / 2 + size * 0.36));
        for (uint32_t cell = 0; cell < sheet.cols() * sheet.rows() && cell < job.cell_texts.size(); ++cell) {
            const std::string& text = job.cell_texts[cell];
            if (!IsLetteredText(text))
                continue;
            sheet.DrawCell(cell, [&](cairo_t* cr) {
                if (plate)
                    DrawFrame(cr, 0, 0, w, h, look);
                Letter(
                    cr, { x, baseline }, MenuWord(text), MenuStyle(size, selected), left ? Align::Left : Align::Centre);
            });
        }
    }

    // art=frame [look=normal|selected|trough] [hollow=1]: every cell one framed panel; hollow
    // panels keep their inside clear (a frame around a picture the scene draws under it).
    void DrawFramePanels(ArtSheet& sheet, const SheetJob& job)
    {
        const FrameLook look = LookParam(job);
        const bool hollow = job.entry.has("hollow");
        for (uint32_t cell = 0; cell < sheet.cols() * sheet.rows(); ++cell) {
            sheet.DrawCell(cell, [&](cairo_t* cr) {
                const double w = sheet.cell_w(), h = sheet.cell_h();
                DrawFrame(cr, 0, 0, w, h, look);
                if (hollow) {
                    const double in = 6;
                    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
                    RoundedBoxPath(cr, in, in, w - 2 * in, h - 2 * in, FrameRadius(w, h) / 2);
                    cairo_fill(cr);
                    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
                }
            });
        }
    }

    // art=menu-cursor [dir=right|down]: a gold pointer at the cell's left (right) or centre
    // (down), beside the entry it points at.
    void DrawMenuCursor(ArtSheet& sheet, const SheetJob& job)
    {
        const bool down = job.entry.param("dir").value_or("right") == "down";
        const double cy = NumberParam(job, "cy", sheet.cell_h() / 2.0);
        sheet.DrawCell(0, [&](cairo_t* cr) {
            const double w = sheet.cell_w(), h = sheet.cell_h();
            if (down)
                Pointer(cr, w / 2, h - 2, 0, 1, h * 0.6, w * 0.7, Hex(0xF2C84B));
            else
                Pointer(cr, w - 4, cy, 1, 0, w * 0.55, std::min(h * 0.6, w * 0.6), Hex(0xF2C84B));
        });
    }

    // art=arrows: cells alternate a left and a right arrow (scroll or change marks).
    void DrawArrows(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        for (uint32_t cell = 0; cell < sheet.cols() * sheet.rows(); ++cell) {
            sheet.DrawCell(cell, [&](cairo_t* cr) {
                const double w = sheet.cell_w(), h = sheet.cell_h();
                const bool right = cell % 2 == 1;
                Pointer(cr, right ? w - 2 : 2, h / 2, right ? 1 : -1, 0, w * 0.6, h * 0.75, Hex(0xF2C84B));
            });
        }
    }

    // art=digits [squeeze=F]: cells 0-9 the digits; then a "can raise" mark, a pointer and a
    // "chosen" badge. Squeezed digits are drawn narrower than high, for numbers whose places
    // overlap their cells.
    void DrawDigits(ArtSheet& sheet, const SheetJob& job)
    {
        const double w = sheet.cell_w(), h = sheet.cell_h();
        const double squeeze = NumberParam(job, "squeeze", 1);
        for (uint32_t cell = 0; cell < sheet.cols() * sheet.rows() && cell < 13; ++cell) {
            sheet.DrawCell(cell, [&](cairo_t* cr) {
                if (cell < 10) {
                    const std::string digit(1, static_cast<char>('0' + cell));
                    TextStyle style = MenuStyle(h * 0.85, false);
                    style.outline_width = 2;
                    cairo_translate(cr, w / 2, 0);
                    cairo_scale(cr, squeeze, 1);
                    Letter(cr, { 0, h * 0.82 }, digit, style, Align::Centre);
                } else if (cell == 10) {
                    Pointer(cr, w / 2, 1, 0, -1, h - 3, w - 2, Hex(0x6EE070));
                } else if (cell == 11) {
                    Pointer(cr, w - 1, h / 2, 1, 0, w - 2, h * 0.7, Hex(0xF2C84B));
                } else {
                    // The "chosen" badge sits on an icon's corner: a gold round with an E.
                    Ellipse(cr, { w / 2, h / 2 }, w / 2 - 1, w / 2 - 1, 0, MakeRamp(0xD8A830), 1);
                    TextStyle style = MenuStyle(w * 0.75, false);
                    style.outline_width = 0;
                    style.fill = Hex(0x301800);
                    Letter(cr, { w / 2, h / 2 + w * 0.27 }, "E", style, Align::Centre);
                }
            });
        }
    }

    // art=stage-marker: the quest map's stage medallions, lettered with cells-text (locked, open).
    void DrawStageMarkers(ArtSheet& sheet, const SheetJob& job)
    {
        const double w = sheet.cell_w(), h = sheet.cell_h();
        for (uint32_t cell = 0; cell < sheet.cols() * sheet.rows() && cell < job.cell_texts.size(); ++cell) {
            if (!IsLetteredText(job.cell_texts[cell]))
                continue;
            const bool open = cell % 2 == 1;
            sheet.DrawCell(cell, [&](cairo_t* cr) {
                Ellipse(cr, { w / 2, h / 2 }, w / 2 - 1, h / 2 - 1, 0, MakeRamp(open ? 0xD8A830 : 0x6A6E7A), 1.5);
                Ellipse(cr, { w / 2, h / 2 }, w / 2 - 5, h / 2 - 5, 0, MakeRamp(open ? 0xB02828 : 0x3A3E4A), 1);
                Letter(cr, { w / 2, h / 2 + 4 }, MenuWord(job.cell_texts[cell]), MenuStyle(11, open), Align::Centre);
            });
        }
    }

} // namespace

void RegisterMenuArt(ArtRegistry& registry)
{
    registry.Add("menu-text", DrawMenuText);
    registry.Add("frame", DrawFramePanels);
    registry.Add("menu-cursor", DrawMenuCursor);
    registry.Add("arrows", DrawArrows);
    registry.Add("digits", DrawDigits);
    registry.Add("stage-marker", DrawStageMarkers);
}

} // namespace art
