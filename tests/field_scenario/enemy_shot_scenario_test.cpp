// A shooter (type 47) stands 250 to the right of a sordman who does nothing: it turns to him and
// fires its straight shot, which flies through his place, costs him HP once and leaves the table
// when it has left the view.
#include "tests/support/scenario.h"

#include "game/field/actors/enemies.h"
#include "game/field/records/object_tables.h"
#include "game/field/stage/field_state.h"
#include "game/field/stage/map_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

constexpr uint64_t kEnter = 5;
constexpr uint64_t kPlace = kEnter + 2;
constexpr uint64_t kFrames = 300;
constexpr int32_t kEnemyShot = 50;

// The first type-50 shot of the run, followed until it leaves the table (its pool record may
// serve a later shot after that).
struct FirstShot {
    const GameObject* shot = nullptr;
    bool ended = false;

    // Its x while it flies, -1 before and after.
    int64_t Follow()
    {
        if (ended)
            return -1;
        if (shot == nullptr) {
            const auto found = std::find_if(ShotObjects.begin(), ShotObjects.end(),
                [](const GameObject* s) { return s != nullptr && s->type == kEnemyShot; });
            if (found == ShotObjects.end())
                return -1;
            shot = *found;
        }
        if (std::find(ShotObjects.begin(), ShotObjects.end(), shot) == ShotObjects.end()) {
            ended = true;
            return -1;
        }
        return shot->x;
    }
};

TEST(EnemyShotScenario, TheShootersShotHitsTheSordmanOnceAndFliesOn)
{
    scenario::Script script;
    script.frame_limit = kFrames;
    script.before_start([](const std::filesystem::path&) {
        // Nothing on the field but the party.
        scenario::KeepOnlyParts(1, 0, 0, {});
    });
    script.enter_field(kEnter, scenario::FieldParty { 1, kQuestRunning, { scenario::PartyMember {} } });
    script.on_frame(kPlace, [](const scenario::FrameView&) {
        const GameObject& player = *PartyObjects[0];
        SpawnEnemy(47, player.x + 250, 0, player.depth, 1, 0);
    });
    FirstShot tracked;
    script.watch("x", [&tracked] { return tracked.Follow(); });
    script.watch("hp", [] { return scenario::PlayerStat(0, &StatBlock::hp); });
    scenario::Scenario game(script);
    const scenario::Result& result = game.run();

    const auto& x = result.watch("x");
    const auto& hp = result.watch("hp");
    ASSERT_EQ(x.size(), kFrames);
    const auto fired = std::find_if(x.begin(), x.end(), [](int64_t v) { return v >= 0; });
    ASSERT_NE(fired, x.end()) << "the shooter fires";
    const size_t first = size_t(fired - x.begin());
    const auto gone = std::find(fired, x.end(), -1);
    ASSERT_NE(gone, x.end()) << "the shot ends";
    const size_t last = size_t(gone - x.begin()) - 1;
    // It flies left at 10 a frame until it is past the left edge of the view.
    for (size_t f = first + 1; f <= last; ++f)
        EXPECT_EQ(x[f - 1] - x[f], 10) << f + 1;
    EXPECT_LT(x[last], 0);
    // While it was out he was hit once, and the hit did not end it.
    int drops = 0;
    size_t hitFrame = 0;
    for (size_t f = first; f <= last; ++f) {
        if (hp[f] < hp[f - 1]) {
            ++drops;
            hitFrame = f;
        }
    }
    EXPECT_EQ(drops, 1);
    EXPECT_LT(hitFrame + 10, last);
}

} // namespace
