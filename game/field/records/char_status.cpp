/*
 * Implements a character's item lists, money, skills and cached equipment records. Each item list
 * is packed from slot 0: a new id goes into the first empty slot, a stack grows in place, and
 * removing a stack's last unit shifts later slots up. The first empty slot therefore gives the
 * count of used slots. Equipment records are found through the item database and are kept only
 * while their id still matches.
 */
#include "game/field/records/char_status.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "game/field/records/item_database.h"
#include "game/field/records/item_record.h"

namespace {

// Kinds other than weapon, armour and accessory all map to list 0, the consumables.
int ListIndex(int32_t kind)
{
    switch (kind) {
    case ItemKindWeapon:
        return 1;
    case ItemKindArmour:
        return 2;
    case ItemKindAccessory:
        return 3;
    default:
        return 0;
    }
}

const ItemRecord* Refresh(const ItemRecord* cached, int32_t equipped, int32_t kind)
{
    // A cached record whose id still equals the equipped id is kept. Otherwise the database is
    // searched again, which the tests show gives null for an id it lacks.
    if (cached != nullptr && cached->id == equipped)
        return cached;
    return FindItem(equipped, kind);
}

} // namespace

std::array<ItemSlot, kItemSlotCount>& CharStatus::List(int32_t kind) { return items[ListIndex(kind)]; }

const std::array<ItemSlot, kItemSlotCount>& CharStatus::List(int32_t kind) const { return items[ListIndex(kind)]; }

bool CharStatus::AddItem(int32_t kind, uint32_t id)
{
    // The scan may stop at the first empty slot because the list is packed, so an id already held
    // is always met before any empty slot.
    for (ItemSlot& slot : List(kind)) {
        if (slot.id == id && slot.count >= 1) {
            // A full stack refuses the add rather than starting a second slot of the same id.
            if (slot.count >= kMaxItemCount)
                return false;
            ++slot.count;
            return true;
        }
        if (slot.count < 1) {
            slot.id = id;
            slot.count = 1;
            return true;
        }
    }
    return false;
}

void CharStatus::AddMoney(int32_t amount)
{
    // Adding in 64 bits before clamping keeps a sum such as 999999999 + 2147483647 from wrapping,
    // and the result lands in 0..kMaxMoney.
    money = static_cast<int32_t>(std::clamp<int64_t>(int64_t { money } + amount, 0, kMaxMoney));
}

bool CharStatus::RemoveItem(int32_t kind, uint32_t id)
{
    std::array<ItemSlot, kItemSlotCount>& list = List(kind);
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].id != id || list[i].count < 1)
            continue;
        // Only the last unit frees the slot. Later slots then move up one and the final slot is
        // emptied, so no gap remains.
        if (--list[i].count == 0) {
            for (size_t j = i; j + 1 < list.size(); ++j)
                list[j] = list[j + 1];
            list.back().count = 0;
        }
        return true;
    }
    return false;
}

int32_t CharStatus::CountItem(int32_t kind, uint32_t id) const
{
    for (const ItemSlot& slot : List(kind)) {
        if (slot.id == id && slot.count >= 1)
            return slot.count;
    }
    return 0;
}

int32_t CharStatus::CountUsedSlots(int32_t kind) const
{
    const std::array<ItemSlot, kItemSlotCount>& list = List(kind);
    for (int32_t i = 0; i < kItemSlotCount; ++i) {
        // The first empty slot gives the count, which relies on the list staying packed.
        if (list[i].count < 1)
            return i;
    }
    return kItemSlotCount;
}

int32_t CharStatus::CountSkills() const
{
    for (int32_t i = 0; i < kSkillSlotCount; ++i) {
        // Like the item lists, skills are counted up to the first slot with level -1.
        if (skills[i].level < 0)
            return i;
    }
    return kSkillSlotCount;
}

void CharStatus::InitSkillList(int32_t job)
{
    static constexpr int32_t kSordman[] = { 0, 1, 2 };
    static constexpr int32_t kAcolyte[] = { 32, 33, 34, 35 };
    static constexpr int32_t kThief[] = { 64, 65 };
    static constexpr int32_t kArcher[] = { 96, 97, 98 };
    static constexpr int32_t kMerchant[] = { 128, 129 };
    static constexpr int32_t kMagician[] = { 160, 161, 162, 163 };
    static constexpr int32_t kNovice[] = { 192 };
    static constexpr std::span<const int32_t> kByJob[]
        = { kSordman, kAcolyte, kThief, kArcher, kMerchant, kMagician, kNovice };

    // selectedSkill becomes 0 before the job check, so an unknown job leaves the skills unchanged
    // but still selects slot 0.
    selectedSkill = 0;
    if (job < 0 || job >= static_cast<int32_t>(std::size(kByJob)))
        return;
    size_t slot = 0;
    // Each job's list holds at most four ids, well within kSkillSlotCount.
    for (int32_t id : kByJob[job]) {
        skills[slot].id = id;
        skills[slot].level = 1;
        ++slot;
    }
}

void CharStatus::RefreshEquipment()
{
    weaponRecord = Refresh(weaponRecord, weapon, ItemKindWeapon);
    armourRecord = Refresh(armourRecord, armour, ItemKindArmour);
    accessoryRecord = Refresh(accessoryRecord, accessory, ItemKindAccessory);
}
