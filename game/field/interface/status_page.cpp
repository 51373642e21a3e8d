/*
 * Draws a character's status panel: the background, then six rows, each with a stat's effective
 * value, the cost of raising it, and a combat value. A row also gets a mark when the remaining
 * status points cover its cost. The points left follow, and when quest[0] is set, a row cursor
 * taken from the character's pad. Effective and combat values come from the GameObject getters
 * using the given CharStatus, or the object's own record when none is given.
 */
#include <algorithm>

#include "game/field/interface/ring_menu.h"
#include "game/field/records/char_status.h"
#include "game/field/records/game_object.h"
#include "game/field/records/object_tables.h"
#include "game/field/records/ring_images.h"
#include "game/field/records/ring_menu_state.h"

namespace {

// All numbers on the page go through this one DrawNumber call, so they share its layout.
void DrawValue(int32_t x, int32_t y, int32_t value)
{
    RingPictures.statusParts.DrawNumber(x, y, value, -4, false, 10, 0, 1.0f, 1.0f);
}

} // namespace

void DrawStatusPage(int32_t x, int32_t y, GameObject* object, CharStatus* status)
{
    // A null object draws nothing, and a null status falls back to the object's own.
    if (object == nullptr)
        return;
    if (status == nullptr)
        status = GetCharStatus(object);
    // Character creation shows the page before any field has loaded the ring's pictures.
    if (RingPictures.status.GetTexture() == nullptr || RingPictures.statusParts.GetTexture() == nullptr)
        LoadRingImages();
    // The top is clamped to 0, and every row is placed from that clamped top.
    const int32_t y0 = std::max(y, 0);
    RingPictures.status.Draw(x, y0, nullptr, false, 0);

    const StatBlock& stats = object->stats;
    // Rows Str, Vit, Agi, Int, Dex, Luk; the temporary changes keep the block's order Agi, Luk,
    // Vit, Int, Str, Dex.
    const std::array<int32_t, 6> bases = { stats.str, stats.vit, stats.agi, stats.int_, stats.dex, stats.luk };
    const std::array<int32_t, 6> changes = { stats.statChange[4], stats.statChange[2], stats.statChange[0],
        stats.statChange[3], stats.statChange[5], stats.statChange[1] };
    const std::array<int32_t, 6> effective = { object->GetStr(status), object->GetVit(status), object->GetAgi(status),
        object->GetInt(status), object->GetDex(status), object->GetLuk(status) };
    const std::array<int32_t, 6> combat
        = { object->GetAttack(false, status), object->GetDefence(status), object->GetMagicAttack(false, status),
              object->GetMagicDefence(status), object->GetCriticalRate(status), object->GetAgiValue(status) };
    for (size_t r = 0; r < bases.size(); ++r) {
        // Rows are 13 px apart starting at y0+13: row 0 at y0+13, row 5 at y0+78.
        const int32_t rowY = y0 + 13 + 13 * static_cast<int32_t>(r);
        // The cost depends on the base value and its temporary change, not on the effective value
        // shown beside it.
        const int32_t cost = StatRaiseCost(bases[r], changes[r]);
        if (cost <= stats.statusPoints)
            RingPictures.statusParts.DrawCell(x + 63, rowY - 5, 10, false, 0);
        DrawValue(x + 4, rowY, effective[r]);
        DrawValue(x + 30, rowY, cost);
        DrawValue(x + 110, rowY, combat[r]);
    }
    DrawValue(x + 110, y0 + 94, stats.statusPoints);
    // RingCursors is indexed by pad, so the pad must lie in 0..kPartySlots-1. The cursor steps 13
    // px per row, like the values.
    if (stats.quest[0] != 0 && object->pad >= 0 && object->pad < kPartySlots) {
        const int32_t cursor = RingCursors[static_cast<size_t>(object->pad)][kStatusCursor];
        RingPictures.statusParts.DrawCell(x + 69, y0 + 13 * (cursor + 1), 11, false, 0);
    }
}
