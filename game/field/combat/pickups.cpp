/*
 * Moves the items dropped on the field and hands them to the party. SpawnPickup places one in the
 * first free PickupObjects entry. UpdatePickups steps each pick-up by a frame: it bounces with
 * damped speeds, is held inside the field, and from its thirtieth frame has its box passed to
 * ResolveHit. CollectPickup, called from hit resolution with that box, tests each party member and
 * applies the item: healing, SP, quest tokens, weapons by job, or money. A taken pick-up has
 * active set to 2, is killed at the end of that same update, and then has its entry freed.
 */
#include "game/field/combat/pickups.h"

#include <algorithm>
#include <cstdlib>

#include "game/field/combat/hit_resolution.h"
#include "game/field/interface/healing.h"
#include "game/field/interface/hud.h"
#include "game/field/records/char_status.h"
#include "game/field/records/hit_box.h"
#include "game/field/records/item_database.h"
#include "game/field/records/item_record.h"
#include "game/field/records/object_tables.h"
#include "game/field/records/player_sprite_set.h"
#include "game/field/stage/field_state.h"
#include "game/field/stage/field_tables.h"
#include "game/field/stage/quest_state.h"
#include "game/framework/se_bank.h"

namespace {

// Value written to active when a pick-up is taken. UpdatePickup kills any object carrying it
// before that frame ends.
constexpr int32_t kCollected = 2;
// Number of frames (moveTime) a pick-up must have lived before it is offered to hit resolution.
constexpr int32_t kCollectAfter = 30;
// Once moveTime passes this while the pick-up is on the ground, its speeds and height are zeroed.
constexpr int32_t kSettleAfter = 180;
// Margin kept from both side edges of the field, in x units; a tile is 32 of them.
constexpr int32_t kEdge = 20;
// Allowed depth band. A pick-up pushed outside it is clamped and loses its depth speed.
constexpr int32_t kDepthNear = 222;
constexpr int32_t kDepthFar = 478;
constexpr int32_t kResting = 5;
constexpr int32_t kPopupSp = 2;
constexpr int32_t kLastEquipmentPickup = 319;

// Truncates toward zero, so small speeds die out: 3 becomes 2, then 1, then 0 by the third
// landing, and -3 goes the same way.
int32_t Damp(int32_t v) { return static_cast<int32_t>(v * 0.7); }

bool CanCollect(const GameObject* t)
{
    // A member may collect only while it is active, not bound for an exit (exitTarget negative),
    // not blinking (blinkTimer 0 to 999) and with hp above zero.
    return t != nullptr && t->active != 0 && t->exitTarget < 0 && t->blinkTimer >= 0 && t->blinkTimer < 1000
        && t->stats.hp > 0;
}

HitBox BodyBox(const GameObject& t)
{
    // Column 1 of the player box table is used while the member rests and column 0 otherwise. An
    // unknown type gets an empty box, so only the pick-up's own half extents count.
    const size_t resting = t.moveState == kResting ? 1 : 0;
    if (t.type >= 0 && t.type < static_cast<int32_t>(PlayerHitBoxTable.size()))
        return PlayerHitBoxTable[size_t(t.type)][resting];
    return HitBox {};
}

bool Touches(const GameObject& t, const GameObject& p, int32_t halfWidth, int32_t halfHeight, int32_t halfDepth)
{
    const HitBox box = BodyBox(t);
    // Players have no lift of their own: their box centre is compared with the pick-up's.
    const int64_t dy = std::llabs((int64_t(t.height) - box.halfHeight) - (int64_t(p.height) - halfHeight));
    // The comparisons are strict. With a body half width of 17 and the pick-up's 20, centres 36
    // apart touch and centres 37 apart do not.
    return std::llabs(int64_t(t.x) - p.x) < int64_t(box.halfWidth) + halfWidth
        && std::llabs(int64_t(t.depth) - p.depth) < int64_t(box.halfDepth) + halfDepth
        && dy < int64_t(box.halfHeight) + halfHeight;
}

void CountForQuest(const GameObject& p)
{
    // Counting needs a running quest and a stage index inside the quest table; otherwise nothing
    // changes.
    if (CurrentQuestState < kQuestRunning || CurrentStage < 0 || CurrentStage >= kStageCount)
        return;
    const QuestRow& row = QuestTable[size_t(CurrentStage)];
    if (row.kind != kQuestCollect || p.type != row.target)
        return;
    // Only the row's collect target counts. The state advances when the counter equals the row's
    // count exactly, so later tokens only raise the counter.
    QuestCounter += 1;
    if (QuestCounter == row.count)
        SetQuestState(CurrentStage, 4);
}

void RestoreSp(GameObject* t, int32_t amount)
{
    SeBank::Play(38);
    SpawnPopup(t, amount, kPopupSp);
    // The popup shows the full amount, but SP stops at the maximum: with a maximum of 1000 and sp
    // at 995, a restore of 150 leaves 1000.
    t->stats.sp = std::min(t->stats.sp + amount, t->GetMaxSp());
}

// Equipment goes to the player whose job may use it; a full weapon list still takes the pick-up
// off the ground. A type with no weapon record stays where it lies.
void TakeEquipment(GameObject* p, GameObject* t)
{
    // The weapon id is the pick-up type's offset from the first equipment type. The member's type
    // is read as a job index and kept under 32, so the shift into jobMask stays defined.
    const int32_t id = p->type - kFirstEquipmentPickup;
    const ItemRecord* weapon = FindItem(id, ItemKindWeapon);
    if (weapon == nullptr || t->type < 0 || t->type >= 32 || ((uint32_t(weapon->jobMask) >> t->type) & 1u) == 0)
        return;
    if (CharStatus* status = GetCharStatus(t))
        status->AddItem(ItemKindWeapon, uint32_t(id));
    p->active = kCollected;
    SeBank::Play(40);
}

void TakeMoney(GameObject* p, GameObject* t)
{
    // The caller has already checked that the type lies in the money range, so the offset stays
    // inside MoneyValues; type 1205 reads entry 5, worth 100.
    const int32_t value = MoneyValues[size_t(p->type - kFirstMoneyPickup)];
    p->active = kCollected;
    if (CharStatus* status = GetCharStatus(t))
        status->AddMoney(value);
    SeBank::Play(42);
    SpawnPopup(t, value, kPopupMoney);
}

} // namespace

GameObject* SpawnPickup(
    int32_t type, int32_t x, int32_t height, int32_t depth, int32_t vx, int32_t vheight, int32_t facing, int32_t pad)
{
    for (GameObject*& entry : PickupObjects) {
        if (entry != nullptr)
            continue;
        // The spawn velocities are passed on to CreateObject. If the pool has no object left, the
        // loop tries the next empty entry, so null comes back only after every entry has been
        // tried.
        GameObject* p = CreateObject(type, 0, 10, x, height, depth, vx, vheight, facing, pad, -1);
        if (p == nullptr)
            continue;
        entry = p;
        p->vx = vx;
        // Depth speed is derived from vx as vx*3/2, truncated: vx 3 gives 4 and vx -3 gives -4.
        p->vdepth = vx * 3 / 2;
        p->moveTime = 0;
        return p;
    }
    return nullptr;
}

void UpdatePickup(GameObject* p)
{
    if (p == nullptr)
        return;
    // Gravity adds 1 per frame, but the height moves by only half the speed, truncated. A negative
    // height is above the ground.
    p->vheight += 1;
    p->x += p->vx;
    p->depth += p->vdepth;
    p->height += p->vheight / 2;
    // On landing the vertical speed flips and keeps 70 percent of its size (10 becomes -7), and
    // both ground speeds are damped. At rest, the 1 that gravity adds truncates back to 0 here on
    // every frame, so the settle check keeps running.
    if (p->height >= 0) {
        p->vheight = static_cast<int32_t>(p->vheight * -0.7);
        p->vdepth = Damp(p->vdepth);
        p->vx = Damp(p->vx);
        if (p->moveTime > kSettleAfter) {
            p->vx = 0;
            p->vheight = 0;
            p->vdepth = 0;
            p->height = 0;
        }
    }
    // From frame 30 on, the pick-up's half box of 20 by 18 by 16 goes to hit resolution, which is
    // where party members can take it.
    if (p->moveTime >= kCollectAfter)
        ResolveHit(p, 0, 0, 20, 18, 16, 1, 1, 0, 0);
    // max before min: a field narrower than two edges holds its pick-ups at the left one.
    p->x = std::max(kEdge, std::min(p->x, MapWidthTiles * 32 - kEdge));
    if (p->depth < kDepthNear || p->depth > kDepthFar) {
        p->depth = std::clamp(p->depth, kDepthNear, kDepthFar);
        p->vdepth = 0;
    }
    // A take inside ResolveHit marks kCollected. The object is killed here, still within this
    // frame, and UpdatePickups then clears the entry.
    if (p->active == kCollected)
        KillObject(p);
    p->moveTime += 1;
}

void UpdatePickups()
{
    for (GameObject*& p : PickupObjects) {
        if (p == nullptr)
            continue;
        UpdatePickup(p);
        // An entry is freed only when its object's active reads 0 after the update.
        if (p->active == 0)
            p = nullptr;
    }
}

void ClearPickups()
{
    for (GameObject*& p : PickupObjects) {
        // Every entry, empty ones included, is passed to KillObject and then nulled.
        KillObject(p);
        p = nullptr;
    }
}

void CollectPickup(GameObject* p, int32_t halfWidth, int32_t halfHeight, int32_t halfDepth)
{
    if (p == nullptr)
        return;
    // Members are tried in PartyObjects order. Tokens and potions go to the first member that
    // touches and then return. Equipment and money fall through to the next member, so two players
    // standing on one coin are both paid.
    for (GameObject* t : PartyObjects) {
        if (!CanCollect(t) || !Touches(*t, *p, halfWidth, halfHeight, halfDepth))
            continue;
        // Runs before the type switch, once for each member that passes the touch test.
        CountForQuest(*p);
        switch (p->type) {
        case 80:
        case 81:
            SeBank::Play(40);
            p->active = kCollected;
            return;
        case 82:
        case 83:
            // Type 82 heals 50 and type 83 heals 250.
            HealObject(t, p->type == 82 ? 50 : 250, 0);
            p->active = kCollected;
            return;
        case 84:
        case 85:
            // Type 84 restores 150 SP and type 85 restores 30.
            RestoreSp(t, p->type == 84 ? 150 : 30);
            p->active = kCollected;
            return;
        default:
            break;
        }
        if (p->type >= kFirstEquipmentPickup && p->type <= kLastEquipmentPickup)
            TakeEquipment(p, t);
        else if (p->type >= kFirstMoneyPickup && p->type < kFirstMoneyPickup + kMoneyKinds)
            TakeMoney(p, t);
    }
}
