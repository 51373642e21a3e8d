/*
 * Works out a game object's effective stats. Each getter adds up one bonus field from the equipped
 * item records and adds that sum to the base value in stats. The status record is the one passed
 * in or, when null, GetCharStatus of the object; without either, the equipment sum is zero.
 * GetAttack and GetMagicAttack build on GetStr and GetInt, work their formulas in 64 bits or
 * doubles, and saturate the result at the 32-bit ends.
 */
#include "game/field/records/game_object.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "game/field/records/char_status.h"
#include "game/field/records/item_record.h"
#include "game/field/records/object_tables.h"

namespace {

CharStatus* StatusOf(const GameObject* object, CharStatus* given)
{
    return given != nullptr ? given : GetCharStatus(object);
}

// The three equipped records, after bringing the cache up to date; null entries for empty
// equipment slots.
std::array<const ItemRecord*, 3> Equipped(CharStatus& status)
{
    // The cache is refreshed on every read, so a changed equipment id is seen by the very next
    // getter call.
    status.RefreshEquipment();
    return { status.weaponRecord, status.armourRecord, status.accessoryRecord };
}

template <typename Field> int32_t EquipmentSum(CharStatus* status, Field field)
{
    if (status == nullptr)
        return 0;
    int32_t sum = 0;
    for (const ItemRecord* record : Equipped(*status)) {
        // An empty equipment slot adds nothing.
        if (record != nullptr)
            sum += record->*field;
    }
    return sum;
}

// The attack values are worked in 64 bits and in doubles, so that no stat a file can bring wraps
// them; a value past the 32-bit ends stops there, and below them it is what the 32-bit formula gives.
int32_t Saturated(double value)
{
    // The value is truncated toward zero first, then clamped, so a fraction never rounds past the
    // range ends.
    return static_cast<int32_t>(std::clamp(std::trunc(value), double(INT32_MIN), double(INT32_MAX)));
}

int32_t Saturated(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

} // namespace

int32_t GameObject::GetMaxHp(CharStatus* status) const
{
    return stats.maxHp + EquipmentSum(StatusOf(this, status), &ItemRecord::hpBonus);
}

int32_t GameObject::GetMaxSp(CharStatus* status) const
{
    return stats.maxSp + EquipmentSum(StatusOf(this, status), &ItemRecord::spBonus);
}

int32_t GameObject::GetStr(CharStatus* status) const
{
    return stats.str + EquipmentSum(StatusOf(this, status), &ItemRecord::strBonus);
}

int32_t GameObject::GetAgi(CharStatus* status) const
{
    return stats.agi + EquipmentSum(StatusOf(this, status), &ItemRecord::agiBonus);
}

int32_t GameObject::GetLuk(CharStatus* status) const
{
    return stats.luk + EquipmentSum(StatusOf(this, status), &ItemRecord::lukBonus);
}

int32_t GameObject::GetVit(CharStatus* status) const
{
    return stats.vit + EquipmentSum(StatusOf(this, status), &ItemRecord::vitBonus);
}

int32_t GameObject::GetInt(CharStatus* status) const
{
    return stats.int_ + EquipmentSum(StatusOf(this, status), &ItemRecord::intBonus);
}

int32_t GameObject::GetDex(CharStatus* status) const
{
    return stats.dex + EquipmentSum(StatusOf(this, status), &ItemRecord::dexBonus);
}

// For example, Str 55 and ATK 80 give 155 x 80 / 100 = 124, plus 55, plus 5 squared = 25, which
// makes 204.
int32_t GameObject::GetAttack(bool equipmentOnly, CharStatus* status) const
{
    CharStatus* own = StatusOf(this, status);
    const int32_t sum = EquipmentSum(own, &ItemRecord::atk);
    if (equipmentOnly)
        return sum;
    // The same status record is passed on, so Str includes its own equipment bonuses.
    const int64_t str = GetStr(own);
    // Integer division truncates toward zero: a Str of -50 gives a tenth of -5, which squares to
    // 25.
    const int64_t q = str / 10;
    return Saturated(double((str + 100) * sum) / 100.0 + double(str) + double(q * q));
}

int32_t GameObject::GetDefence(CharStatus* status) const
{
    return EquipmentSum(StatusOf(this, status), &ItemRecord::def);
}

int32_t GameObject::GetMagicAttack(bool equipmentOnly, CharStatus* status) const
{
    CharStatus* own = StatusOf(this, status);
    const int32_t sum = EquipmentSum(own, &ItemRecord::matk);
    if (equipmentOnly)
        return sum;
    const int64_t intel = GetInt(own);
    // Unlike GetAttack, this divides in integers, before saturating. For example, Int 9 and MATK
    // 15 give 9 + 1635 / 100 = 9 + 16 = 25.
    return Saturated(intel + (intel + 100) * sum / 100);
}

int32_t GameObject::GetMagicDefence(CharStatus* status) const
{
    return EquipmentSum(StatusOf(this, status), &ItemRecord::mdef);
}

// Integer halving, so Luk 7 gives 3 + 1 = 4.
int32_t GameObject::GetCriticalRate(CharStatus* status) const { return GetLuk(status) / 2 + 1; }

int32_t GameObject::GetAgiValue(CharStatus* status) const { return GetAgi(status); }
