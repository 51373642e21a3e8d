// Drawn art of the people: the jobs' sheets and the players' shadow, and the hook that
// registers their drawers.
#include <array>
#include <cmath>
#include <string>

#include "tools/sample-resources/art/art_player_rows.h"
#include "tools/sample-resources/art/art_registry.h"
#include "tools/sample-resources/art/art_shadow.h"
#include "tools/sample-resources/art/cast.h"
#include "tools/sample-resources/art/portrait_art.h"
#include "tools/sample-resources/art/townsfolk_art.h"

namespace art {
namespace {

    // The players' shadow: a blended PNG, so it keeps its soft rim.
    void DrawPlayerShadow(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        sheet.finish = Finish::Alpha;
        sheet.DrawCell(0, [](cairo_t* cr) { SoftShadow(cr, { kPlayerCentreX, kPlayerGroundY }, 30, 8, 0.6); });
    }

    // art=player job=NAME sheet=0|1: one of a job's two sheets.
    void DrawPlayer(ArtSheet& sheet, const SheetJob& job)
    {
        const std::string name = job.entry.param("job").value_or("");
        const int index = job.entry.param("sheet").value_or("0") == "1" ? 1 : 0;
        if (const JobArt* j = FindJob(name))
            DrawPlayerSheet(sheet, j->job, index, j->look(), j->pose);
    }

    // art=faces: 4 x 7 portraits, a row per job (in the jobs' order) and a column per variant:
    // head and shoulders of the job's figure, large, on a backing in the job's colour.
    void DrawFaces(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        const double w = sheet.cell_w(), h = sheet.cell_h();
        const double scale = h / 46.0; // the head about half the cell high
        for (const JobArt& j : Jobs()) {
            for (int v = 0; v < kPictureVariants; ++v) {
                const auto cell = static_cast<uint32_t>(v + kPictureVariants * j.job);
                if (cell >= sheet.cols() * sheet.rows())
                    continue;
                Look look = JobLook(j.job, v);
                look.item_front = nullptr;
                look.item_back = nullptr;
                look.back_gear = nullptr;
                look.cloak_len = 0;
                Pose pose;
                pose.head = -4;
                pose.arm_front = 4;
                pose.arm_back = -4;
                sheet.DrawCell(cell, [&](cairo_t* cr) {
                    RoundedBox(cr, 1, 1, w - 2, h - 2, 4, Dimmed(look.top, 0.55), 1.5);
                    RoundedBoxPath(cr, 2, 2, w - 4, h - 4, 3.5);
                    cairo_clip(cr);
                    // The head in the middle, the shoulders at the foot.
                    const Joints at = Solve(look, pose, 0, 0);
                    cairo_translate(cr, w * 0.47, h * 0.5);
                    cairo_scale(cr, scale, scale);
                    cairo_translate(cr, -at.head.x, -at.head.y);
                    DrawFigure(cr, look, pose, 0, 0);
                });
            }
        }
    }

} // namespace

void RegisterPeopleArt(ArtRegistry& registry)
{
    registry.Add("player", DrawPlayer);
    registry.Add("player-shadow", DrawPlayerShadow);
    registry.Add("townsfolk", DrawTownsfolk);
    registry.Add("faces", DrawFaces);
    registry.Add("figures", DrawFigureCards);
    registry.Add("speaker", DrawSpeaker);
    registry.Add("cut-in", DrawCutIn);
    registry.Add("title-figure", DrawTitleFigure);
}

} // namespace art
