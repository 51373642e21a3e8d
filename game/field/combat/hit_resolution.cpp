/*
 * Resolves one attack box against the opposing side and settles what each landed hit causes.
 * ResolveHit chooses targets: party members for enemy-side attackers, enemy slots otherwise. It
 * skips those that cannot be hit, tests box overlap, and records the attacker's key in each new
 * target's hit list. It then applies ComputeDamage, knock-back, the hurt or block reaction, combo
 * and bounce bookkeeping, and kills. A kill rolls drops, advances the kill chain and a running
 * defeat quest, and splits the enemy's experience by the damage each living player dealt, as
 * accumulated in DamageDealt; that experience feeds LevelUpByExp and LevelUp. UpdateRegeneration
 * is a separate per-frame HP and SP recovery that reads the same stat getters.
 */
#include "game/field/combat/hit_resolution.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/field/combat/drop_roll.h"
#include "game/field/combat/pickups.h"
#include "game/field/interface/hud.h"
#include "game/field/interface/outline_lines.h"
#include "game/field/interface/particles.h"
#include "game/field/records/animation_step.h"
#include "game/field/records/char_status.h"
#include "game/field/records/enemy_data.h"
#include "game/field/records/exp_table.h"
#include "game/field/records/hit_list.h"
#include "game/field/records/object_tables.h"
#include "game/field/records/player_sprite_set.h"
#include "game/field/stage/field_state.h"
#include "game/field/stage/field_tables.h"
#include "game/field/stage/quest_state.h"
#include "game/framework/option_switches.h"
#include "game/framework/se_bank.h"
#include "platform/rand/rand.h"

namespace {

// kGuard and kHurt are action values, kResting a move state, and kThief and kArcher job types, all
// compared against below.
constexpr int32_t kGuard = 12;
constexpr int32_t kHurt = 13;
constexpr int32_t kResting = 5;
constexpr int32_t kThief = 2;
constexpr int32_t kArcher = 3;
constexpr HitBox kDefaultEnemyBox { 17, 54, 10, 30 };
// Percent growth per job used by LevelUp; a job outside the table uses row 0.
constexpr std::array<int32_t, kJobCount> kHpGrowth = { 90, 50, 80, 75, 70, 55, 65 };
constexpr std::array<int32_t, kJobCount> kSpGrowth = { 30, 65, 35, 55, 40, 65, 30 };

// A draw 0..n - 1 scaled from the run-time generator, so seeded runs repeat.
int32_t Random(int32_t n) { return static_cast<int32_t>((static_cast<int64_t>(plat::rand::rand()) * n) >> 15); }

// These types take the magic path in ComputeDamage with kind equal to the type, so only 10 and 13
// get the power scaling. They also break a frontal guard at ResolveHit.
bool IsMagicShot(int32_t type) { return type == 9 || type == 10 || type == 11 || type == 13; }

// Types inside the player table read it directly, others ask the enemy data, and the fixed box is
// the last resort. The resting move state selects the second box in both sources.
HitBox BodyBoxOf(const GameObject& object)
{
    const size_t resting = object.moveState == kResting ? 1 : 0;
    if (object.type >= 0 && object.type < static_cast<int32_t>(PlayerHitBoxTable.size()))
        return PlayerHitBoxTable[size_t(object.type)][resting];
    if (const HitBox* found = GetEnemyData().FindHitBox(object.type, int32_t(resting)))
        return *found;
    return kDefaultEnemyBox;
}

// Key 0 is never recorded, so an attacker whose key is 0 is never stopped by the hit list.
bool AlreadyHit(const GameObject& target, uint32_t key)
{
    return key != 0 && std::find(target.hitBy.begin(), target.hitBy.end(), key) != target.hitBy.end();
}

void RecordHit(GameObject* target, uint32_t key)
{
    if (key == 0)
        return;
    // The key goes into the first zero entry; when every entry is taken it is dropped, and
    // AlreadyHit will not stop this attacker's later hits.
    auto empty = std::find(target->hitBy.begin(), target->hitBy.end(), 0u);
    if (empty != target->hitBy.end())
        *empty = key;
}

// Returns -1 for an object not in the table, which makes Kill skip the experience share.
int32_t SlotOf(const std::array<GameObject*, kEnemySlots>& table, const GameObject* object)
{
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i] == object)
            return int32_t(i);
    }
    return -1;
}

// Draws the attack box in screen space as two rectangles at its near and far depth, the near one
// narrowed to 0.8 of the width, plus a one-pixel line at the attack's x. All are lifted 30 pixels.
void OutlineAttackBox(const GameObject& a, int32_t x, int32_t halfWidth, int32_t halfHeight, int32_t halfDepth)
{
    const float near = float(a.height + a.depth - halfDepth - CameraY);
    const float far = float(a.height + a.depth + halfDepth - CameraY);
    const float left1 = float(x) - 0.8f * float(halfWidth) - float(CameraX);
    PushRectOutline(
        left1, near - 30, left1 + 1.6f * float(halfWidth), near - 2.0f * float(halfHeight) - 30, 1, 0xFF640000u);
    const float left2 = float(x - halfWidth - CameraX);
    PushRectOutline(
        left2, far - 30, left2 + 2.0f * float(halfWidth), far - 2.0f * float(halfHeight) - 30, 1, 0xFFFF0000u);
    PushRectOutline(float(x - CameraX), float(a.height + a.depth - CameraY - 30), float(x - CameraX + 1),
        float(a.depth - CameraY - 29), 0, 0xFFFFFF00u);
}

// Keeps move state 3, or sets it when height is negative, and otherwise resets to 0. Adding 100 to
// blinkTimer counts toward the 1000 at which ResolveHit stops striking the target.
void HurtReaction(GameObject* t)
{
    t->action = kHurt;
    if (t->moveState != 3)
        t->moveState = 0;
    if (t->height < 0)
        t->moveState = 3;
    t->blinkTimer += 100;
    t->moveTime = 0;
    t->actionTime = 0;
    t->frameIndex = 0;
    if (t->effect != nullptr)
        t->effect->active = 0;
    t->animRow = 13;
    // Steps once so the hurt row shows at once instead of the next frame.
    StepAnimation(t, &t->actionTime);
}

int32_t HitSound(int32_t type)
{
    switch (type) {
    case 0:
    case 2:
        return 9;
    case 1:
    case 4:
    case 5:
    case 8:
        return 10;
    case 7:
        return 12;
    case 9:
        return 36;
    default:
        return 8;
    }
}

// Only the thief's action 14 drains. A quarter of each effective stat (Str 41 loses 10) comes off
// the base value and is logged in statChange slots 4, 5 and 2 for 590 frames.
void DrainStats(const GameObject& a, GameObject* t)
{
    if (a.type != kThief || a.action != 14)
        return;
    StatBlock& s = t->stats;
    const int32_t str = t->GetStr() / 4;
    const int32_t dex = t->GetDex() / 4;
    const int32_t vit = t->GetVit() / 4;
    s.str -= str;
    s.dex -= dex;
    s.vit -= vit;
    s.statChange[4] -= str;
    s.statChange[5] -= dex;
    s.statChange[2] -= vit;
    s.changeTimer = 590;
}

// Shots credit combo and chain to their shooter's sprite set.
PlayerSpriteSet* CounterSetOf(const GameObject& a) { return a.shooter != nullptr ? a.shooter->spriteSet : a.spriteSet; }

void CountCombo(GameObject* a, GameObject* t)
{
    if (PlayerSpriteSet* s = CounterSetOf(*a)) {
        // The combo grows only while the 60-frame timer from the previous hit still runs;
        // otherwise it restarts at 1.
        s->combo = s->comboTimer > 0 ? s->combo + 1 : 1;
        s->maxCombo = std::max(s->maxCombo, s->combo);
        s->comboTimer = 60;
    }
    if (a->spriteSet != nullptr) {
        // Attacker types in kFirstPlayerShot..31 cause no hit stop on their own sprite set.
        if (a->type < kFirstPlayerShot || a->type >= 32)
            a->spriteSet->hitStop = 5;
        if (a->action == 18)
            a->spriteSet->hover = 1;
    }
    if (t->spriteSet != nullptr)
        t->spriteSet->hitStop = 5;
}

// Applies only to jobs other than the archer that have a sprite set. Each bounce is weaker than
// the last: action 20 goes from 0 earlier bounces to -150 / 6 = -25, then the fifth gives -150 /
// 10 = -15.
void BounceOrConsume(GameObject* a)
{
    PlayerSpriteSet* s = a->spriteSet;
    if (a->type < kJobCount && a->type != kArcher && s != nullptr) {
        if (a->action == 20) {
            a->moveTime = 0;
            a->actionTime = 0;
            a->frameIndex = 0;
            a->action = 10;
            a->animRow = 3;
            s->airBounces += 1;
            a->vheight = -150 / (s->airBounces + 5);
            s->hover = 0;
        } else if (a->action == 27 || (a->action == 19 && CountMapFlags(a) == 0)) {
            s->airBounces += 1;
            a->vheight = -120 / (s->airBounces + 5);
            s->hover = 0;
        }
    }
    // These shot types are spent by any landed hit but keep striking other targets in the same
    // call.
    if (a->type == 14 || a->type == 15 || a->type == 17 || a->type == 18)
        a->active = 2;
}

// Only living players count toward the total. Each contributor gets the truncated fraction of the
// enemy's exp, so dealt 1 and 2 of 100 exp give 33 and 66, and one point is lost. Only the paid
// entries are reset; a dead player's damage stays.
void ShareExperience(int32_t slot, const GameObject& enemy)
{
    auto& dealt = DamageDealt[size_t(slot)];
    double total = 0;
    for (size_t p = 0; p < kPartySlots; ++p) {
        const GameObject* player = PartyObjects[p];
        if (player != nullptr && player->stats.hp > 0)
            total += dealt[p];
    }
    for (size_t p = 0; p < kPartySlots; ++p) {
        GameObject* player = PartyObjects[p];
        if (player == nullptr || player->stats.hp <= 0 || dealt[p] == 0)
            continue;
        const double share = std::trunc(double(dealt[p]) / total * double(enemy.stats.exp));
        player->stats.AddEXP(static_cast<int32_t>(std::clamp(share, -2147483648.0, 2147483647.0)));
        dealt[p] = 0;
        LevelUpByExp(player);
    }
}

void Kill(GameObject* a, GameObject* t, int32_t slot)
{
    RollEnemyDrops(t, a);
    if (PlayerSpriteSet* s = CounterSetOf(*a)) {
        // The chain counts consecutive kills of one type and restarts at 1 on another type.
        if (s->lastKilledType == t->type) {
            s->chain += 1;
        } else {
            s->lastKilledType = t->type;
            s->chain = 1;
        }
        s->maxChain = std::max(s->maxChain, s->chain);
    }
    // Counts only while the stage's quest state is 3 or more. Every kill of the target type from
    // the required count on sets state 4 again.
    if (CurrentQuestState >= 3 && CurrentStage >= 0 && CurrentStage < kStageCount) {
        const QuestRow& row = QuestTable[size_t(CurrentStage)];
        if (row.kind == kQuestDefeat && t->type == row.target) {
            QuestCounter += 1;
            if (QuestCounter >= row.count)
                SetQuestState(CurrentStage, 4);
        }
    }
    if (slot >= 0)
        ShareExperience(slot, *t);
}

void Sparks(const GameObject& a, const GameObject& t, bool enemySide)
{
    // Sparks start 32 pixels ahead of the attacker's x in the direction of its facing.
    const float x = float(a.x + 32 - 64 * a.facing);
    const float y = float(a.height + t.height - 64);
    const float z = float(t.depth);
    SpawnParticle(2, 32, x, y, z, 0, 0, 0, 0, 0, 0, 1, a.facing);
    for (int i = 0; i < 15; ++i) {
        const int32_t life = 16 + Random(4);
        // Horizontal speed spans -25..24 quarters, about -6.25 to 6.
        const float vx = float(Random(50) - 25) / 4.0f;
        const float vy = float(Random(90) - 35) / 4.0f;
        const int32_t param1 = 5 + Random(10);
        SpawnParticle(enemySide ? 1 : 0, life, x, y, z, vx, vy, 0, 0, param1, 0, 1, a.facing);
    }
}

} // namespace

float ComputeDamage(GameObject* a, GameObject* t, int32_t* critical, int32_t kind, int32_t power)
{
    // A shot's damage uses its shooter's stats; the power multiplier still comes from the shot
    // itself.
    const GameObject* src = a->shooter != nullptr ? a->shooter : a;
    double max = 0;
    double k = 0;
    // min is k percent of max. With Dex 32, k is 24.667 for a weapon and 55.333 for magic; the
    // fraction is kept.
    if (kind == 0) {
        max = src->GetAttack(false);
        k = src->GetDex() / 3.0 + 14;
    } else {
        max = src->GetMagicAttack(false);
        k = 2.0 * src->GetDex() / 3.0 + 34;
    }
    double min = max * k / 100.0;
    if (a->power != 1.0f) {
        max *= a->power;
        min *= a->power;
    }
    CharStatus* status = GetCharStatus(a);
    // With a weapon record the draw spans the whole band, 0..999 thousandths; bare-handed it is
    // 601..1000, the top 40 percent.
    const int32_t r = status != nullptr && status->weaponRecord != nullptr ? Random(1000) : 1000 - Random(400);
    double damage = min + (max - min) * r / 1000.0;

    double defence = t->GetVit();
    if (CharStatus* targetStatus = GetCharStatus(t)) {
        targetStatus->RefreshEquipment();
        defence += t->GetDefence(targetStatus);
    }
    int32_t crit = 0;
    // std::max guards the case where a high Dex makes min exceed max.
    if (Random(100) < src->GetCriticalRate()) {
        crit = 1;
        damage = std::max(min, max) * 1.5;
        defence *= 0.5;
    }
    if (critical != nullptr)
        *critical = crit;
    // Weapon hits lose 0.8 percent per defence point, then twice the defence: 74.304 * 0.92 - 20 =
    // 48.36. Magic kinds ignore defence. Power 3 scales kind 10 by 18 * 3 / 15 = 3.6 and kind 13
    // by 0.9.
    if (kind == 0)
        damage = damage * (100.0 - double(0.8f) * defence) / 100.0 - 2.0 * defence;
    else if (kind == 10)
        damage = (power + 15.0) * power * damage / 15.0;
    else if (kind == 13)
        damage = (power + 15.0) * power * damage / 60.0;
    // A shot's own record holds no stats of its own: its floor comes from the one who shot it.
    const double floor = std::max(1.0, double(int64_t(src->GetDex()) + src->GetStr()) / 5.0);
    // The int64 sum keeps Dex + Str from overflowing at the int32 end.
    return static_cast<float>(std::max(damage, floor));
}

void LevelUpByExp(GameObject* player)
{
    if (player == nullptr)
        return;
    // Re-read on each loop, since every level gained moves to the next table entry; a level
    // outside the table needs INT32_MAX.
    const auto need = [&] {
        const int32_t level = player->stats.level;
        return level >= 0 && level < kExpTableSize ? ExpTable[size_t(level)] : INT32_MAX;
    };
    // Sound and sparkle play once, however many levels one gain of experience pays for.
    if (LevelUp(&player->stats, need(), player->type, player) == 1) {
        SeBank::Play(4);
        SpawnParticle(
            7, 60, float(player->x), float(player->height - 90), float(player->depth), 0, 0, 0.9f, 15, 51, 0, 1, 0);
        // Each further level needs its own entry of the table.
        while (LevelUp(&player->stats, need(), player->type, player) == 1) { }
    }
}

int32_t LevelUp(StatBlock* s, int32_t need, int32_t job, GameObject* owner)
{
    if (s == nullptr || s->exp < need || s->level >= kLevelCap)
        return 0;
    // The new level enters both growth formulas. Job 0 with Vit 10 reaching level 5 gains 15 * 90
    // / 100 + 1 = 14 max HP.
    const size_t j = job >= 0 && job < kJobCount ? size_t(job) : 0;
    const int32_t level = s->level + 1;
    s->maxHp += (s->vit + level) * kHpGrowth[j] / 100 + 1;
    s->level = level;
    s->maxSp += (s->int_ / 3 + level / 3) * kSpGrowth[j] / 100 + 1;
    // HP and SP are refilled through the owner's getters once the maxima have grown.
    if (owner != nullptr) {
        s->hp = owner->GetMaxHp();
        s->sp = owner->GetMaxSp();
    }
    // Status points: 2 through level 4, 4 from level 5, 6 from level 10.
    s->statusPoints += 2 * (level / 5) + 2;
    return 1;
}

void UpdateRegeneration(GameObject* p, int32_t frame, int32_t moveState)
{
    const int32_t i10 = p->GetInt() / 10;
    // The SP tick grows with the square of Int / 10, cut to whole points: Int 40 and max SP 100
    // give 1 + 1 + 1 = 3.
    const int32_t spTick = static_cast<int32_t>(p->GetMaxSp() / 100.0 + 1.0 + i10 * i10 / 10);
    const int32_t hpBase = p->GetMaxHp() / 100 + 2 * p->GetVit();
    // Vit 50 and max HP 100 make hpBase 101 and a period of 299; hpBase at 400 or more gives a
    // point every frame.
    const int32_t hpPeriod = hpBase >= 400 ? 1 : 400 - hpBase;
    const int32_t spPeriod = std::max(1, 440 - 2 * p->GetInt());
    const bool resting = moveState == kResting;
    // The double modulo keeps the phase non-negative for negative frames.
    const int32_t r = ((frame % hpPeriod) + hpPeriod) % hpPeriod;
    if (r == 0 || (resting && (r == hpPeriod / 3 || r == 2 * hpPeriod / 3)))
        p->stats.hp += 1;
    // The clamp runs every call, pulling HP down when the maximum has fallen below it.
    p->stats.hp = std::min(p->stats.hp, p->GetMaxHp());
    const int32_t q = ((frame % spPeriod) + spPeriod) % spPeriod;
    if (q == 0 || (resting && (q == spPeriod / 4 || q == 2 * spPeriod / 4 || q == 3 * spPeriod / 4)))
        p->stats.sp += spTick;
    p->stats.sp = std::min(p->stats.sp, p->GetMaxSp());
}

void ResolveHit(GameObject* a, int32_t forward, int32_t depthOffset, int32_t halfWidth, int32_t halfHeight,
    int32_t halfDepth, int32_t mulNum, int32_t mulDen, float knockForward, float knockUp)
{
    if (a == nullptr)
        return;
    // Enemy-side attackers strike the party; everyone else strikes enemy slots.
    const bool enemySide = a->type >= kFirstEnemySide;
    // Facing 0 adds forward, facing 1 subtracts it: x 200, forward 40, facing 0 gives 240.
    const int32_t x = a->x + forward * (1 - 2 * a->facing);
    const int32_t z = a->depth + depthOffset;
    if (GetOptinoData().drawHitBoxes != 0)
        OutlineAttackBox(*a, x, halfWidth, halfHeight, halfDepth);
    // Pick-ups never deal damage; collection is their whole effect.
    if (a->type >= kFirstPickup) {
        CollectPickup(a, halfWidth, halfHeight, halfDepth);
        return;
    }
    // A player with an exit target neither attacks nor, below, can be struck.
    if (a->exitTarget >= 0 && a->type < kJobCount)
        return;
    if (mulDen == 0)
        mulDen = 1;

    const uint32_t key = HitIdentifier(a);
    GameObject* const* targets = enemySide ? PartyObjects.data() : EnemyObjects.data();
    const size_t count = enemySide ? PartyObjects.size() : EnemyObjects.size();
    for (size_t i = 0; i < count; ++i) {
        GameObject* t = targets[i];
        if (t == nullptr || t->active == 0)
            continue;
        if (t->type < kJobCount && t->exitTarget >= 0)
            continue;
        // Targets with blinkTimer below 0 or at 1000 and above, or with no HP, are skipped.
        if (t->blinkTimer < 0 || t->blinkTimer >= 1000 || t->stats.hp == 0)
            continue;
        if (t->type == kThief && t->guardTimer > 0)
            continue;
        // On stage 0 only types 65 and above can be struck.
        if (CurrentStage == 0 && t->type < 65)
            continue;
        if (enemySide && GetOptinoData().invincible != 0)
            continue;
        // The boxes overlap only when each centre distance is strictly under the summed half
        // sizes. Vertical centres are height less half height.
        const HitBox box = BodyBoxOf(*t);
        const int64_t dx = std::llabs(int64_t(t->x) - x);
        const int64_t dz = std::llabs(int64_t(t->depth) - z);
        const int64_t dy = std::llabs((int64_t(t->height) - box.halfHeight) - (int64_t(a->height) - halfHeight));
        if (dx >= int64_t(box.halfWidth) + halfWidth || dz >= int64_t(box.halfDepth) + halfDepth
            || dy >= int64_t(box.halfHeight) + halfHeight)
            continue;
        if (AlreadyHit(*t, key))
            continue;
        // The key is recorded before any damage, so a blocked hit still counts as this attack's
        // one strike on the target.
        RecordHit(t, key);

        // A guard protects only when the two face each other; a guarding target struck from the
        // front takes no damage.
        const bool fromFront = t->action == kGuard && a->facing != t->facing;
        int32_t damage = 0;
        int32_t critical = 0;
        if (!fromFront) {
            const bool magic = IsMagicShot(a->type);
            const int32_t kind = magic ? a->type : 0;
            const int32_t power = magic ? static_cast<int8_t>(a->attackFlag) : 0;
            const double raw = double(ComputeDamage(a, t, &critical, kind, power)) * mulNum / mulDen;
            // Damage is at least 1 and clamped to int32 before the cast; HP stops at 0.
            damage = std::max(1, static_cast<int32_t>(std::clamp(std::trunc(raw), -2147483648.0, 2147483647.0)));
            t->stats.hp -= std::min(t->stats.hp, damage);
            // Only player-side hits are credited, by attacker pad, into row i, which is the enemy
            // slot.
            if (!enemySide && a->pad >= 0 && a->pad < kPartySlots)
                DamageDealt[i][size_t(a->pad)] += damage;
        }

        bool blocked = false;
        // A running guard timer suppresses knock-back and reaction unless the hit killed. Knock 5,
        // multiplier 1/1 and no critical give vx 8 away from the attacker.
        if (t->guardTimer == 0 || t->stats.hp == 0) {
            t->vx = (1 - 2 * a->facing) * (int32_t(knockForward) + 3 + mulNum - mulDen + (critical != 0 ? 2 : 0));
            t->vheight = -int32_t(knockUp);
            t->vdepth = 0;
            // Magic shots push through a frontal guard into the hurt pose.
            if (fromFront && !IsMagicShot(a->type)) {
                SeBank::Play(2);
                blocked = true;
            } else {
                HurtReaction(t);
            }
        }
        // A block skips sound, drain, combo, bounce, kill and popup; the sparks below still spawn.
        if (!blocked) {
            SeBank::Play(uint32_t(HitSound(a->type)));
            if (t->guardTimer > 0)
                t->x += a->facing == 0 ? 1 : -1;
            DrainStats(*a, t);
            CountCombo(a, t);
            BounceOrConsume(a);
            if (t->stats.hp == 0 && t->type >= kFirstPlayerShot)
                Kill(a, t, enemySide ? -1 : SlotOf(EnemyObjects, t));
            // Popup style: a player struck without a critical gets 4, any critical 1, other
            // targets 0.
            if (damage > 0)
                SpawnPopup(t, damage, t->type < kJobCount && critical == 0 ? 4 : (critical != 0 ? 1 : 0));
        }
        Sparks(*a, *t, enemySide);
        // Types 7 and 9 stop at the first target they reach: their hits are cleared, they are
        // marked spent, and the remaining targets are left alone.
        if (a->type == 7 || a->type == 9) {
            ClearHitsBy(a, a->type);
            a->active = 2;
            return;
        }
    }
}
