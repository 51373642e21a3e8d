// A sordman on stage 1 breaks the coin box the field's part file puts beside him: six coins of
// the stage fly out with whatever the money rolls add, bounce and settle; walking over them once
// they may be taken adds exactly their values to his purse, with the coin sound and a money popup
// for each.
#include "tests/support/golden.h"
#include "tests/support/scenario.h"

#include "game/field/combat/pickups.h"
#include "game/field/interface/hud.h"
#include "game/field/records/object_tables.h"
#include "game/field/stage/field_state.h"
#include "game/field/stage/map_parts.h"
#include "game/framework/option_file.h"
#include "game/framework/se_bank.h"

#include "platform/input/dik_codes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>

namespace {

using namespace plat::input::dik;

constexpr uint64_t kEnter = 5;
constexpr uint64_t kFrames = 300;
constexpr int32_t kBreakable = 1000;
constexpr uint64_t kCoinsLying = 138; // all settled, one already taken where he stopped

bool IsCoin(const GameObject* p)
{
    return p != nullptr && p->type >= kFirstMoneyPickup && p->type < kFirstMoneyPickup + kMoneyKinds;
}

int64_t CoinsLying() { return std::count_if(PickupObjects.begin(), PickupObjects.end(), IsCoin); }

int64_t ValueLying()
{
    int64_t sum = 0;
    for (const GameObject* p : PickupObjects) {
        if (IsCoin(p))
            sum += MoneyValues[size_t(p->type - kFirstMoneyPickup)];
    }
    return sum;
}

int64_t BoxesStanding()
{
    return std::count_if(EnemyObjects.begin(), EnemyObjects.end(),
        [](const GameObject* e) { return e != nullptr && e->type == kBreakable && e->active != 0; });
}

int64_t MoneyPopups()
{
    return std::count_if(
        PopupRing.begin(), PopupRing.end(), [](const NumberPopup& p) { return p.life > 0 && p.kind == kPopupMoney; });
}

TEST(CoinScenario, BreakingTheCoinBoxFillsThePurse)
{
    scenario::Script script;
    script.frame_limit = kFrames;
    script.before_start([](const std::filesystem::path&) {
        OptinoData options;
        options.autoFire = 1;
        scenario::WriteOptions(options);
        // The first field of stage 1 with nothing on it but one coin box just ahead of the
        // sordman's arrival (x 120, depth 360).
        scenario::KeepOnlyParts(1, 0, 0, { MapPart { kBreakable, 180, 0, 360 } });
    });
    script.enter_field(kEnter, scenario::FieldParty { 1, kQuestRunning, { scenario::PartyMember {} } });
    // Hack at the box, then walk a round over where the coins came to rest.
    script.hold(kEnter + 5, kEnter + 60, DIK_Z);
    script.hold(140, 152, DIK_DOWN);
    script.hold(155, 175, DIK_LEFT);
    script.hold(178, 204, DIK_UP);
    script.hold(207, 237, DIK_LEFT);
    script.hold(240, 275, DIK_UP);
    script.capture(kCoinsLying);
    script.watch("boxes", BoxesStanding);
    script.watch("coins", CoinsLying);
    script.watch("value", ValueLying);
    script.watch("money", [] { return int64_t(PartyStatus[0].money); });
    script.watch("coinSound", [] { return int64_t(SeBank::PlayCount(42)); });
    script.watch("popups", MoneyPopups);
    scenario::Scenario game(script);
    const scenario::Result& result = game.run();

    const auto& boxes = result.watch("boxes");
    const auto& coins = result.watch("coins");
    const auto& value = result.watch("value");
    const auto& money = result.watch("money");
    const auto& sound = result.watch("coinSound");
    const auto& popups = result.watch("popups");
    ASSERT_EQ(coins.size(), kFrames);
    EXPECT_EQ(boxes[kEnter + 2], 1);
    EXPECT_EQ(boxes.back(), 0) << "the box breaks";

    // The box throws its six stage-1 coins (5 each) at once, plus what the money rolls add.
    const auto dropped = std::find_if(coins.begin(), coins.end(), [](int64_t n) { return n > 0; });
    ASSERT_NE(dropped, coins.end());
    const size_t dropFrame = size_t(dropped - coins.begin());
    EXPECT_GE(*dropped, 6);
    const int64_t total = value[dropFrame];
    EXPECT_GE(total, 30);

    // Nothing is taken in the first 30 frames; from then on every coin taken moves its exact
    // value into the purse, with one coin sound and one money popup.
    for (size_t f = dropFrame; f < dropFrame + 30; ++f)
        EXPECT_EQ(money[f], 0) << f + 1;
    int64_t taken = 0;
    for (size_t f = dropFrame; f < kFrames; ++f) {
        EXPECT_EQ(money[f] + value[f], total) << f + 1;
        const int64_t now = coins[f - 1] - coins[f];
        if (f > dropFrame && now > 0) {
            taken += now;
            EXPECT_EQ(sound[f] - sound[f - 1], now) << f + 1;
            EXPECT_GT(popups[f], popups[f - 1]) << f + 1;
        }
    }
    EXPECT_GE(taken, 4) << "the round passes over most of them";
    EXPECT_EQ(sound.back(), taken);
    EXPECT_EQ(coins.back(), *dropped - taken);

    const scenario::Image* image = result.frame(kCoinsLying);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(scenario::MatchesGolden(*image, "coins-lying"));
}

} // namespace
