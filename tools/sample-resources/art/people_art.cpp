// Drawn art of the people: the jobs' sheets and the players' shadow, and the hook that
// registers their drawers.
#include <array>
#include <cmath>
#include <string>

#include "tools/sample-resources/art/art_player_rows.h"
#include "tools/sample-resources/art/art_registry.h"
#include "tools/sample-resources/art/art_shadow.h"
#include "tools/sample-resources/art/job_looks.h"
#include "tools/sample-resources/art/sordman_look.h"
#include "tools/sample-resources/art/townsfolk_art.h"

namespace art {
namespace {

    // The players' shadow: a blended PNG, so it keeps its soft rim.
    void DrawPlayerShadow(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        sheet.finish = Finish::Alpha;
        sheet.DrawCell(0, [](cairo_t* cr) { SoftShadow(cr, { kPlayerCentreX, kPlayerGroundY }, 30, 8, 0.6); });
    }

    struct JobArt {
        const char* key; // the job's name in sheet names and on manifest lines (job=...)
        int job; // the job's number in the animation table
        Look (*look)();
        std::optional<Pose> (*pose)(const CellRole& role);
    };

    constexpr std::array<JobArt, 7> kJobs = { {
        { "sordman", 0, SordmanLook, SordmanPose },
        { "acolyte", 1, AcolyteLook, AcolytePose },
        { "thief", 2, ThiefLook, ThiefPose },
        { "archer", 3, ArcherLook, ArcherPose },
        { "merchant", 4, MerchantLook, MerchantPose },
        { "magician", 5, MagicianLook, MagicianPose },
        { "novice", 6, NoviceLook, NovicePose },
    } };

    // art=player job=NAME sheet=0|1: one of a job's two sheets.
    void DrawPlayer(ArtSheet& sheet, const SheetJob& job)
    {
        const std::string name = job.entry.param("job").value_or("");
        const int index = job.entry.param("sheet").value_or("0") == "1" ? 1 : 0;
        for (const JobArt& j : kJobs) {
            if (name == j.key)
                DrawPlayerSheet(sheet, j.job, index, j.look(), j.pose);
        }
    }

    // The four appearance variants a new character picks from: hair and skin of their own, the
    // job's clothes kept so the row still reads as the job.
    struct Variant {
        uint32_t hair, skin;
    };
    constexpr std::array<Variant, 4> kVariants = { {
        { 0, 0 }, // the job's own
        { 0x2A2420, 0xE8B890 },
        { 0xE0C068, 0xF6D8B8 },
        { 0xA83A2A, 0xC88A60 },
    } };

    // art=faces: 4 x 7 portraits, a row per job (in the jobs' order) and a column per variant:
    // head and shoulders of the job's figure, large, on a backing in the job's colour.
    void DrawFaces(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        const double w = sheet.cell_w(), h = sheet.cell_h();
        const double scale = h / 46.0; // the head about half the cell high
        for (const JobArt& j : kJobs) {
            for (uint32_t v = 0; v < kVariants.size(); ++v) {
                const uint32_t cell = v + 4 * static_cast<uint32_t>(j.job);
                if (cell >= sheet.cols() * sheet.rows())
                    continue;
                Look look = j.look();
                if (kVariants[v].hair != 0) {
                    look.hair = MakeRamp(kVariants[v].hair);
                    look.skin = MakeRamp(kVariants[v].skin);
                }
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
}

} // namespace art
