// The ring menu's status page (ring_status01.bmp): the interface's frame with the words the page's
// numbers stand beside. The game draws ten digit places from a column's pen, the last centred
// (places - 1) x (digit width - 4) on, on rows 13 pixels apart from 13 down: each stat's value
// from 4, the points its next raise costs from 30, the matching combat value from 110, and the
// unspent status points in a row of their own at 94; the raise arrow sits at 63 and the row
// cursor at 69. The digit width is the digit sheet's cell (digit-w).
#include <array>

#include "game/frontend/character_card_layout.h"
#include "tools/sample-resources/art/art_lettering.h"
#include "tools/sample-resources/art/art_registry.h"
#include "tools/sample-resources/art/icon_art.h"
#include "tools/sample-resources/art/ui_frame.h"

namespace art {
namespace {

    constexpr double kFirstRow = 13, kRowPitch = 13, kStatusPointRow = 94;
    constexpr int32_t kCombatColumn = 110;

    void DrawRingStatusPage(ArtSheet& sheet, const SheetJob& job)
    {
        const auto digit_w = static_cast<int32_t>(NumberParam(job, "digit-w", 10));
        // The combat values run to four digits: their names end before the widest.
        const double combat_end = CardLastDigitX(kCombatColumn, digit_w) - 4 * digit_w;
        sheet.DrawCell(0, [&](cairo_t* cr) {
            const double w = sheet.cell_w(), h = sheet.cell_h();
            DrawFrame(cr, 0, 0, w, h);
            // A faint band under every other row, so the eye follows a row across the page.
            for (int r = 0; r < 6; r += 2) {
                cairo_rectangle(cr, 5, kFirstRow - kRowPitch / 2 + r * kRowPitch, w - 10, kRowPitch);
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
                const double baseline = kFirstRow + double(r) * kRowPitch + 4.5;
                Letter(cr, { 9, baseline }, kStats[r], label);
                Letter(cr, { combat_end, baseline }, kCombat[r], label, Align::Right);
            }
            // The divider between the stats and the values they drive.
            const double divider = combat_end - 32.5;
            cairo_move_to(cr, divider, kFirstRow - 5);
            cairo_line_to(cr, divider, kFirstRow + 5 * kRowPitch);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            // The points left to spend.
            cairo_rectangle(cr, 5, kStatusPointRow - 9, w - 10, 18);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.22);
            cairo_fill(cr);
            Letter(cr, { combat_end + 2, kStatusPointRow + 4.5 }, "STATUS POINT", label, Align::Right);
            // The new character's figure stands over the page's lower left (from x 0 to 119,
            // from y 83 down), so the hint keeps to the right-hand corner.
            TextStyle hint { .size = 9, .fill = Hex(0xb8c8e0), .outline = Hex(0x10121c), .outline_width = 1.6 };
            Letter(cr, { w - 8, h - 14 }, u8"▲の付いた能力を上げられます", hint, Align::Right);
        });
    }

} // namespace

void RegisterRingStatusArt(ArtRegistry& registry) { registry.Add("ring-status-page", DrawRingStatusPage); }

} // namespace art
