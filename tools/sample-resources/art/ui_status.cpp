// Drawn art of the field's status panel and markers: the panel's base, its gauges, labels and
// digits, the enemies' small gauge, and the players' pointers and target cursors.
#include <cairo.h>

#include <string>

#include "tools/sample-resources/art/art_shapes.h"
#include "tools/sample-resources/art/ui_frame.h"
#include "tools/sample-resources/art/ui_parts.h"

namespace art {
namespace {

    // Where the panel's pieces land on the base (pixels of stebase): the face, the HP and SP
    // wells the gauges fill from x 36, and the experience well along its middle.
    constexpr double kFaceX = 1, kFaceY = 1, kFaceSize = 40;
    // The chosen weapon's and skill's icons (16 x 16, drawn at half size) land at (112, 48) and
    // (135, 48) of the base; each sits in a well two pixels wider all round.
    constexpr double kWeaponWellX = 110, kSkillWellX = 133, kWellY = 46, kWellSize = 20;
    // The label cell drawn over the weapon's icon lands at (112, 48) of the base.
    constexpr double kWeaponCellX = 112, kWeaponCellY = 48;

    void ClearRect(cairo_t* cr, double x, double y, double w, double h)
    {
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_rectangle(cr, x, y, w, h);
        cairo_fill(cr);
        cairo_restore(cr);
    }

    // art=status-base: the panel every player's status sits on, with a window for the face.
    void DrawStatusBase(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        sheet.DrawCell(0, [&](cairo_t* cr) {
            const double w = sheet.cell_w(), h = sheet.cell_h();
            DrawFrame(cr, 0, 0, w, h);
            // The face's window: a gold-rimmed trough the face is drawn into from under.
            DrawFrame(cr, kFaceX - 1, kFaceY - 1, kFaceSize + 2, kFaceSize + 2, FrameLook::Trough);
            ClearRect(cr, kFaceX + 1, kFaceY + 1, kFaceSize - 2, kFaceSize - 2);
            DrawFrame(cr, 34, 2, 118, 13, FrameLook::Trough);
            DrawFrame(cr, 34, 19, 118, 12, FrameLook::Trough);
            DrawFrame(cr, 3, 35, w - 6, 11, FrameLook::Trough);
            // The chosen weapon's and skill's wells.
            DrawFrame(cr, kWeaponWellX, kWellY, kWellSize, kWellSize, FrameLook::Trough);
            DrawFrame(cr, kSkillWellX, kWellY, kWellSize, kWellSize, FrameLook::Trough);
        });
    }

    // A gauge's fill: bright along its top, deeper below, a light streak for gloss.
    void GaugeFill(cairo_t* cr, double x, double y, double w, double h, Rgb colour)
    {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
        const Rgb top = Shade(colour, 1.35), bottom = Shade(colour, 0.6);
        cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
        cairo_pattern_add_color_stop_rgb(p, 0.45, colour.r, colour.g, colour.b);
        cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
        cairo_rectangle(cr, x, y, w, h);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        if (h >= 5) {
            cairo_rectangle(cr, x, y + 1, w, 1);
            SetColour(cr, Hex(0xFFFFFF), 0.45);
            cairo_fill(cr);
        }
    }

    // The gauges' colours, told apart at a glance: HP red, SP blue, experience gold.
    const Rgb kHp = Hex(0xE0403A), kSp = Hex(0x3A7CE8), kExp = Hex(0xE8B830);

    // art=status-bars: cell 0 the HP gauge (x 33 on), 1 the SP gauge, 2 the experience gauge.
    void DrawStatusBars(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        const Rgb colours[] = { kHp, kSp, kExp };
        const double heights[] = { 11, 10, 9 };
        for (uint32_t cell = 0; cell < 3 && cell < sheet.rows(); ++cell)
            sheet.DrawCell(cell, [&](cairo_t* cr) {
                const double x = cell == 2 ? 0 : 33;
                GaugeFill(cr, x, 0, sheet.cell_w() - x, heights[cell], colours[cell]);
            });
    }

    // art=enemy-gauge: the small HP gauge over an enemy (look=trough for its well).
    void DrawEnemyGauge(ArtSheet& sheet, const SheetJob& job)
    {
        const bool well = job.entry.param("look").value_or("") == "trough";
        sheet.DrawCell(0, [&](cairo_t* cr) {
            if (well)
                DrawFrame(cr, 0, 0, sheet.cell_w() - 1, sheet.cell_h() - 1, FrameLook::Trough);
            else
                GaugeFill(cr, 0, 0, sheet.cell_w(), sheet.cell_h(), Hex(0xE85A3A));
        });
    }

    // art=status-labels [well=CELL]: the gauges' small labels, lettered from cells-text; the
    // well cell is drawn over the base under the weapon's icon, which covers most of it: it
    // repeats the base's icon well there, so the icon sits in its socket.
    void DrawStatusLabels(ArtSheet& sheet, const SheetJob& job)
    {
        const double well = NumberParam(job, "well", -1);
        if (well >= 0)
            sheet.DrawCell(static_cast<uint32_t>(well), [&](cairo_t* cr) {
                DrawFrame(
                    cr, kWeaponWellX - kWeaponCellX, kWellY - kWeaponCellY, kWellSize, kWellSize, FrameLook::Trough);
            });
        for (uint32_t cell = 0; cell < sheet.rows() && cell < job.cell_texts.size(); ++cell) {
            if (!IsLetteredText(job.cell_texts[cell]))
                continue;
            sheet.DrawCell(cell, [&](cairo_t* cr) {
                TextStyle style = MenuStyle(11, false);
                style.outline_width = 2.5;
                Letter(cr, { 2, sheet.cell_h() - 5.0 }, MenuWord(job.cell_texts[cell]), style);
            });
        }
    }

    // art=player-pointer: cell = player; a pointer down in the player's colour under a "1P" tag.
    void DrawPlayerPointers(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        for (uint32_t cell = 0; cell < sheet.cols() * sheet.rows() && cell < 4; ++cell)
            sheet.DrawCell(cell, [&](cairo_t* cr) {
                const double w = sheet.cell_w(), h = sheet.cell_h();
                Pointer(cr, w / 2, h - 1, 0, 1, h * 0.45, w * 0.55, PlayerColour(static_cast<int>(cell)));
                TextStyle style = MenuStyle(11, false);
                style.fill = Shade(PlayerColour(static_cast<int>(cell)), 1.5);
                style.outline_width = 2.5;
                Letter(cr, { w / 2, h * 0.45 }, std::to_string(cell + 1) + "P", style, Align::Centre);
            });
    }

    // art=target-cursor: cell = player; four corner brackets in the player's colour around the
    // marked ally.
    void DrawTargetCursors(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        for (uint32_t cell = 0; cell < sheet.cols() * sheet.rows() && cell < 4; ++cell)
            sheet.DrawCell(cell, [&](cairo_t* cr) {
                const double s = sheet.cell_w(), in = 3, arm = s * 0.32;
                const Rgb colour = PlayerColour(static_cast<int>(cell));
                for (int corner = 0; corner < 4; ++corner) {
                    const double x = corner % 2 == 0 ? in : s - in, y = corner / 2 == 0 ? in : s - in;
                    const double dx = corner % 2 == 0 ? 1 : -1, dy = corner / 2 == 0 ? 1 : -1;
                    cairo_move_to(cr, x + dx * arm, y);
                    cairo_line_to(cr, x, y);
                    cairo_line_to(cr, x, y + dy * arm);
                }
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                cairo_path_t* path = cairo_copy_path(cr);
                cairo_set_line_width(cr, 5);
                SetColour(cr, Hex(0x0A0C18));
                cairo_stroke(cr);
                cairo_append_path(cr, path);
                cairo_path_destroy(path);
                cairo_set_line_width(cr, 2.5);
                SetColour(cr, Shade(colour, 1.2));
                cairo_stroke(cr);
            });
    }

    // art=player-cursor: cell = player; a pointer to the right in the player's colour.
    void DrawPlayerCursors(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        for (uint32_t cell = 0; cell < sheet.cols() * sheet.rows() && cell < 4; ++cell)
            sheet.DrawCell(cell, [&](cairo_t* cr) {
                const double w = sheet.cell_w(), h = sheet.cell_h();
                Pointer(cr, w - 3, h / 2, 1, 0, w * 0.6, h * 0.6, PlayerColour(static_cast<int>(cell)));
            });
    }

} // namespace

void RegisterStatusArt(ArtRegistry& registry)
{
    registry.Add("status-base", DrawStatusBase);
    registry.Add("status-bars", DrawStatusBars);
    registry.Add("enemy-gauge", DrawEnemyGauge);
    registry.Add("status-labels", DrawStatusLabels);
    registry.Add("player-pointer", DrawPlayerPointers);
    registry.Add("target-cursor", DrawTargetCursors);
    registry.Add("player-cursor", DrawPlayerCursors);
}

} // namespace art
