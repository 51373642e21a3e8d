// Drawn art of the character cards (the file select's and the new-character scene's) and of the
// new-character points page: the interface's frame with the name of every number the scene
// writes over it, each lettered beside the place its number lands.
#include <cairo.h>

#include <array>
#include <optional>

#include "game/frontend/character_card_layout.h"
#include "tools/sample-resources/art/ui_frame.h"
#include "tools/sample-resources/art/ui_parts.h"
#include "tools/sample-resources/manifest_reader.h"

namespace art {
namespace {

    const TextStyle kLabel {
        .size = 10, .fill = Hex(0xF0E6C8), .outline = Hex(0x10121C), .outline_width = 2, .bold = true
    };

    // A faint band under every other row, so the eye follows a row from its name to its number.
    void RowBands(cairo_t* cr, double x, double right, double first, double pitch, int rows, double height)
    {
        for (int r = 0; r < rows; r += 2) {
            cairo_rectangle(cr, x, first - height / 2 + r * pitch, right - x, height);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.08);
            cairo_fill(cr);
        }
    }

    // art=character-card digit-w=PX: cell 0 the card of a seat nobody has taken, cell 1 the card
    // of a character: its rows named on the left of each column of numbers. The digits are
    // `digit-w` wide (the digit sheet's cell), which fixes where each column's numbers end.
    void DrawCharacterCard(ArtSheet& sheet, const SheetJob& job)
    {
        const double w = sheet.cell_w(), h = sheet.cell_h();
        const auto digit_w = static_cast<int32_t>(NumberParam(job, "digit-w", 10));
        sheet.DrawCell(0, [&](cairo_t* cr) { DrawFrame(cr, 0, 0, w, h); });
        // notch=XxY: the card's lower right corner from (X, Y) is left clear, for a text the scene
        // writes there over the card's place (the new-character scene's loading line).
        const std::optional<samples::Size2> notch = samples::ParseSize(job.entry.param("notch").value_or(""));
        sheet.DrawCell(1, [&](cairo_t* cr) {
            if (notch)
                DrawNotchedFrame(cr, 0, 0, w, h, notch->w, notch->h);
            else
                DrawFrame(cr, 0, 0, w, h);
            // The face sits at (24, 14): the bands start right of it.
            RowBands(cr, 66, w - 6, kCardFirstRow, kCardRowPitch, 6, kCardRowPitch);
            constexpr std::array<const char*, 4> kFirst = { "Lv", "HP", "SP", "EXP" };
            constexpr std::array<const char*, 6> kStats = { "STR", "VIT", "AGI", "INT", "DEX", "LUK" };
            constexpr std::array<const char*, 6> kCombat = { "ATK", "DEF", "MATK", "MDEF", "CRI", "SPD" };
            // Each label ends just left of the widest number of its column: two digits of a
            // stat, four of a combat value.
            const auto label_end = [&](int32_t column, int32_t digits) {
                return CardLastDigitX(column, digit_w) - (digits - 1) * (digit_w + kCardDigitSpacing) - digit_w / 2 - 2;
            };
            const double stat_end = label_end(kCardStatColumn, 2);
            const double combat_end = label_end(kCardCombatColumn, 4);
            for (size_t r = 0; r < kStats.size(); ++r) {
                const double baseline = kCardFirstRow + double(r) * kCardRowPitch + 4;
                if (r < kFirst.size())
                    Letter(cr, { 68, baseline }, kFirst[r], kLabel);
                Letter(cr, { stat_end, baseline }, kStats[r], kLabel, Align::Right);
                Letter(cr, { combat_end, baseline }, kCombat[r], kLabel, Align::Right);
            }
        });
    }

    // art=points-page: the new-character points page, drawn at (150, 61). Each stat's row holds
    // its raise cost and its value, the page's foot the points left, and under the page the
    // scene's "done" entry, where its cursor lands.
    void DrawPointsPage(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        sheet.DrawCell(0, [&](cairo_t* cr) {
            const double w = sheet.cell_w(), h = sheet.cell_h();
            DrawFrame(cr, 0, 0, w, h);
            // The texts' half-width characters are half the size wide: the cost takes the first
            // two places of the row, the value the ninth and tenth.
            const double half = kPointsTextSize / 2.0, row_x = kPointsRowX - kPointsPageX;
            const double cost_mid = row_x + half, value_mid = row_x + 9 * half;
            const double row0 = kPointsFirstRowY - kPointsPageY + kPointsTextSize / 2.0;
            RowBands(cr, 8, w - 8, row0, kPointsRowPitch, 6, kPointsRowPitch - 4);
            TextStyle head = kLabel;
            head.size = 12;
            head.fill = Hex(0xB8C8E0);
            Letter(cr, { cost_mid, row0 - 22 }, "COST", head, Align::Centre);
            Letter(cr, { value_mid, row0 - 22 }, "VALUE", head, Align::Centre);
            TextStyle name = kLabel;
            name.size = 17;
            constexpr std::array<const char*, 6> kStats = { "STR", "VIT", "AGI", "INT", "DEX", "LUK" };
            for (size_t r = 0; r < kStats.size(); ++r)
                Letter(cr, { 22, row0 + double(r) * kPointsRowPitch + 6 }, kStats[r], name);
            // The points left, in a row of their own under a rule.
            const double left_y = kPointsLeftY - kPointsPageY;
            cairo_rectangle(cr, 12, left_y - 8, w - 24, 1);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
            cairo_fill(cr);
            TextStyle points = kLabel;
            points.size = 13;
            Letter(cr, { kPointsLeftX - kPointsPageX - 10.0, left_y + 15 }, "POINTS LEFT", points, Align::Right);
            // The done entry inside the box its cursor draws (the value box, 32 high).
            const double done_x = kPointsDoneX - kPointsPageX, done_y = kPointsDoneY - kPointsPageY;
            if (done_y + 32 <= h)
                Letter(cr, { done_x + kValueBoxX + kValueBoxW / 2, done_y + 22 }, MenuWord("OK"), MenuStyle(18, false),
                    Align::Centre);
        });
    }

} // namespace

void RegisterCardArt(ArtRegistry& registry)
{
    registry.Add("character-card", DrawCharacterCard);
    registry.Add("points-page", DrawPointsPage);
}

} // namespace art
