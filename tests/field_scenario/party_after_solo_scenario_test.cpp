// A party that enters the field after one player's session: every member it brings stands in the
// field alive. The first session's field (the town's people, stage 1's quest giver and enemies)
// leaves its enemy table full; the party's set-up clears the object pool and places its players in
// the records those people had, so a table still pointing at them must not be emptied onto the
// players.
#include "tests/support/scenario.h"

#include "game/field/records/object_tables.h"
#include "game/field/stage/field_state.h"
#include "game/framework/scene_globals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr uint64_t kSolo = 5; // one player enters after this frame
constexpr uint64_t kParty = 90; // the party after this one
constexpr uint64_t kFrames = 180;
constexpr int32_t kTown = 0;

// Whether the slot holds a live player of the job: 1, else 0.
int64_t LivePlayer(size_t slot, int32_t job)
{
    const GameObject* p = PartyObjects[slot];
    return p != nullptr && p->active != 0 && p->stats.hp > 0 && p->type == job ? 1 : 0;
}

TEST(PartyAfterSolo, EveryMemberStandsInTheFieldAfterOnePlayersSession)
{
    const std::vector<int32_t> jobs = { 0, 1, 2, 3 };
    const struct {
        int32_t soloStage, members, partyStage;
    } cases[] = {
        { kTown, 2, 1 },
        { kTown, 4, kTown },
        { 1, 2, kTown },
        { 1, 4, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
            << "solo on stage " << c.soloStage << ", then " << c.members << " on stage " << c.partyStage);
        scenario::Script script;
        script.frame_limit = kFrames;
        script.enter_field(kSolo, scenario::FieldParty { c.soloStage, -1, { scenario::PartyMember {} } });
        scenario::FieldParty party { c.partyStage, -1, {} };
        for (int32_t slot = 0; slot < c.members; ++slot) {
            scenario::PartyMember member;
            member.job = jobs[size_t(slot)];
            member.name = "P" + std::to_string(slot);
            party.members.push_back(member);
        }
        script.enter_field(kParty, party);
        script.watch("scene", [] { return int64_t(CurrentScene); });
        script.watch("state", [] { return int64_t(FieldSubState); });
        script.watch("enemies", [] {
            return int64_t(
                std::count_if(EnemyObjects.begin(), EnemyObjects.end(), [](auto* e) { return e != nullptr; }));
        });
        for (size_t slot = 0; slot < 4; ++slot)
            script.watch("slot " + std::to_string(slot), [slot, &jobs] { return LivePlayer(slot, jobs[slot]); });
        scenario::Scenario game(script);
        const scenario::Result& result = game.run();

        // The first session was under way with its field full before the party came.
        EXPECT_EQ(result.watch("state")[kParty - 2], kFieldPlay);
        EXPECT_GT(result.watch("enemies")[kParty - 2], 0);
        EXPECT_EQ(result.watch("scene").back(), kSceneField);
        EXPECT_EQ(result.watch("state").back(), kFieldPlay);
        for (size_t slot = 0; slot < 4; ++slot) {
            const int64_t expected = int32_t(slot) < c.members ? 1 : 0;
            EXPECT_EQ(result.watch("slot " + std::to_string(slot)).back(), expected) << "slot " << slot;
        }
    }
}

} // namespace
