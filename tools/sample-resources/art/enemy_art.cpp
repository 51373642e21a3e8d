// The enemy sheets: which design and variant draws each type, and the drawer that poses every
// cell the type's animation rows show.
#include <algorithm>
#include <array>
#include <string>

#include "tools/sample-resources/art/creature_parts.h"
#include "tools/sample-resources/art/enemy_art.h"
#include "tools/sample-resources/art/enemy_designs.h"
#include "tools/sample-resources/manifest_reader.h"

namespace art {
namespace {

    struct EnemyLook {
        int type;
        void (*design)(const CreatureCell&);
        Variant variant;
        double shadow; // half width of the ground shadow at scale 1
    };

    // Types that share a way of moving share a design; a stronger one is bigger, darker or
    // hotter in colour and carries more detail.
    constexpr auto kLooks = std::to_array<EnemyLook>({
        { 32, DrawSlime, { 0x68c048, 1.1, 0, 0xe8c040 }, 30 },
        { 42, DrawSlime, { 0x4a8ee0, 1.22, 1, 0xd8e4f0 }, 30 },
        { 43, DrawSlime, { 0xd0503c, 1.3, 1, 0xf0d070 }, 30 },
        { 59, DrawSlime, { 0x8a4cc8, 1.38, 2, 0xf0c040 }, 30 },
        { 64, DrawSlime, { 0x3c3c58, 1.45, 2, 0xf08030 }, 30 },
        { 33, DrawHare, { 0xc89a60, 1.25, 0, 0xf0e0b0 }, 22 },
        { 34, DrawHare, { 0x8a8a9a, 1.4, 1, 0xe8d8a0 }, 22 },
        { 35, DrawBat, { 0x7a5a8a, 1.3, 0, 0xe0c060 }, 16 },
        { 48, DrawBat, { 0xa03a3a, 1.45, 1, 0xe8d8a0 }, 16 },
        { 37, DrawGoblin, { 0x78a844, 1.1, 0, 0xe8c040 }, 20 },
        { 38, DrawGoblin, { 0x5a9a8a, 1.2, 1, 0xd8d0b0 }, 22 },
        { 39, DrawGoblin, { 0xb04a3a, 1.32, 2, 0xe8d8b0 }, 24 },
        { 45, DrawSpearman, { 0x8a94a4, 1.0, 0, 0xb03030 }, 24 },
        { 54, DrawSpearman, { 0xa87a3a, 1.08, 1, 0x2a6ab0 }, 25 },
        { 55, DrawSpearman, { 0x5a5a74, 1.16, 2, 0xd8a838 }, 26 },
        { 44, DrawWasp, { 0xe8b830, 1.1, 0, 0xe8c040 }, 16 },
        { 60, DrawWasp, { 0xd8581c, 1.3, 1, 0xf0d070 }, 18 },
        { 49, DrawFloater, { 0x8a6ad0, 1.12, 0, 0xf08cc8 }, 18 },
        { 47, DrawConjurer, { 0x5a4a8a, 1.1, 0, 0x60d8ff }, 20 },
        { 50, DrawBolt, { 0x60d8ff, 1.0, 0, 0xffffff }, 18 },
        { 65, DrawDoll, { 0xb89a6a, 1.0, 0, 0xc83a30 }, 26 },
        { 46, DrawCharger, { 0x8a5a3a, 1.0, 0, 0xf0e6cc }, 30 },
        { 57, DrawCharger, { 0x565468, 1.08, 1, 0xe8dcc0 }, 30 },
        { 56, DrawCharger, { 0x8a3a2a, 1.95, 2, 0xf0c040 }, 30 },
        { 52, DrawCharger, { 0x3a3048, 2.12, 3, 0xff8a30 }, 30 },
        { 40, DrawTurret, { 0x5a9a3a, 1.25, 0, 0xe05a70 }, 26 },
        { 62, DrawTurret, { 0x6a2a5a, 1.95, 2, 0xf0a030 }, 26 },
        { 41, DrawRoot, { 0x7a5a36, 1.0, 0, 0xb8d070 }, 16 },
        { 63, DrawRoot, { 0x4a2a40, 1.3, 2, 0xe04060 }, 16 },
        { 58, DrawJumper, { 0x5aa048, 1.4, 1, 0xe8c040 }, 24 },
        { 61, DrawJumper, { 0x4a5a34, 2.9, 2, 0xf07030 }, 24 },
        { 51, DrawBurrower, { 0xb07858, 1.15, 1, 0xf4ecd8 }, 40 },
    });

    const EnemyLook* LookOf(int type)
    {
        for (const EnemyLook& l : kLooks) {
            if (l.type == type)
                return &l;
        }
        return nullptr;
    }

    // art=enemy type=N: the type's sheet, cell 0 its shadow. A type whose cells run on into a
    // second sheet names that sheet's first cell: art=enemy type=N first=16.
    void DrawEnemy(ArtSheet& sheet, const SheetJob& job)
    {
        const auto type = samples::ParseInt(job.entry.param("type").value_or(""));
        const EnemyLook* look = type ? LookOf(int(*type)) : nullptr;
        if (look == nullptr)
            return;
        const int first = int(samples::ParseInt(job.entry.param("first").value_or("0")).value_or(0));
        const int cells = int(sheet.cols() * sheet.rows());
        const double w = sheet.cell_w(), h = sheet.cell_h();
        if (first == 0) {
            sheet.DrawCell(0, [&](cairo_t* cr) {
                const double rx = look->shadow * look->variant.scale;
                KeyedShadow(cr, { w / 2, EnemyGroundY(h) - 3 }, rx, rx * 0.28);
            });
        }
        const std::vector<CellRole> roles = EnemyCellRoles(int(*type), first + cells);
        for (int i = std::max(first, 1); i < first + cells; ++i) {
            const CellRole& role = roles[size_t(i)];
            if (role.row < 0)
                continue;
            sheet.DrawCell(uint32_t(i - first), [&](cairo_t* cr) {
                look->design({ cr, w, h, role, ActOf(role), look->variant });
            });
        }
    }

} // namespace

bool HasEnemyArt(int type) { return LookOf(type) != nullptr; }

void RegisterEnemyArt(ArtRegistry& registry) { registry.Add("enemy", DrawEnemy); }

} // namespace art
