// The ring menu's status page (ring_status01.bmp): the interface's frame with the words the page's
// numbers stand beside. The game draws the numbers over it in rows 13 pixels apart from 13 down:
// each stat's value ends at 84, the points its next raise costs at 114, the matching combat
// value at 194, and the unspent status points in a last row at 107; the raise arrow sits at 63
// and the row cursor at 69.
#include <array>

#include "tools/sample-resources/art/art_lettering.h"
#include "tools/sample-resources/art/icon_art.h"
#include "tools/sample-resources/art/ui_frame.h"

namespace art {
namespace {

    constexpr double kFirstRow = 13, kRowPitch = 13;

    void DrawRingStatusPage(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        sheet.DrawCell(0, [&](cairo_t* cr) {
            const double w = sheet.cell_w(), h = sheet.cell_h();
            DrawFrame(cr, 0, 0, w, h);
            // A faint band under every other row, so the eye follows a row across the page.
            for (int r = 0; r < 6; r += 2) {
                cairo_rectangle(cr, 5, kFirstRow - 1 + r * kRowPitch, w - 10, kRowPitch);
                cairo_set_source_rgba(cr, 1, 1, 1, 0.08);
                cairo_fill(cr);
            }
            // The stats on the left, the combat values they drive on the right.
            constexpr std::array<const char*, 6> kStats = { "STR", "VIT", "AGI", "INT", "DEX", "LUK" };
            constexpr std::array<const char*, 6> kCombat = { "ATK", "DEF", "MATK", "MDEF", "CRI", "SPD" };
            TextStyle label {
                .size = 10, .fill = Hex(0xf0e6c8), .outline = Hex(0x10121c), .outline_width = 2, .bold = true
            };
            for (size_t r = 0; r < kStats.size(); ++r) {
                const double baseline = kFirstRow + double(r) * kRowPitch + 11;
                Letter(cr, { 9, baseline }, kStats[r], label);
                Letter(cr, { 122, baseline }, kCombat[r], label);
            }
            // The raise costs' column and the page's divider.
            TextStyle small { .size = 8, .fill = Hex(0xa8c0e0), .outline = Hex(0x10121c), .outline_width = 1.6 };
            Letter(cr, { 104, kFirstRow - 2 }, "NEXT", small, Align::Centre);
            cairo_move_to(cr, 117.5, kFirstRow);
            cairo_line_to(cr, 117.5, kFirstRow + 6 * kRowPitch);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            // The points left to spend.
            cairo_rectangle(cr, 5, 92, w - 10, 20);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.22);
            cairo_fill(cr);
            Letter(cr, { 160, 106 }, "STATUS POINT", label, Align::Right);
            TextStyle hint { .size = 9, .fill = Hex(0xb8c8e0), .outline = Hex(0x10121c), .outline_width = 1.6 };
            Letter(cr, { w / 2, h - 14 }, u8"▲の付いた能力を上げられます", hint, Align::Centre);
        });
    }

} // namespace

void RegisterRingStatusArt(ArtRegistry& registry) { registry.Add("ring-status-page", DrawRingStatusPage); }

} // namespace art
