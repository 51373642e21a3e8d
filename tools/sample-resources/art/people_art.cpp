// Drawn art of the people: the jobs' sheets and the players' shadow, and the hook that
// registers their drawers.
#include <array>
#include <string>

#include "tools/sample-resources/art/art_player_rows.h"
#include "tools/sample-resources/art/art_registry.h"
#include "tools/sample-resources/art/art_shadow.h"
#include "tools/sample-resources/art/sordman_look.h"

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

    constexpr std::array<JobArt, 1> kJobs = { {
        { "sordman", 0, SordmanLook, SordmanPose },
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

} // namespace

void RegisterPeopleArt(ArtRegistry& registry)
{
    registry.Add("player", DrawPlayer);
    registry.Add("player-shadow", DrawPlayerShadow);
}

} // namespace art
