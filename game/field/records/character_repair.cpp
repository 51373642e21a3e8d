#include "game/field/records/character_repair.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <tuple>

#include "game/field/records/char_status.h"
#include "game/field/records/character_file.h"
#include "game/field/records/game_object.h"
#include "game/field/records/item_database.h"
#include "game/field/records/item_record.h"
#include "game/field/records/object_tables.h"
#include "game/field/records/ring_menu_state.h"
#include "game/field/records/skill_names.h"

namespace {

[[gnu::format(printf, 2, 3)]] void Note(std::vector<std::string>& notes, const char* format, ...)
{
    char text[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    notes.emplace_back(text);
}

template <typename T> void Clamp(T& value, T low, T high, const char* what, std::vector<std::string>& notes)
{
    const T fixed = std::clamp(value, low, high);
    if (fixed == value)
        return;
    Note(notes, "%s %ld -> %ld", what, static_cast<long>(value), static_cast<long>(fixed));
    value = fixed;
}

void CheckEquipment(int32_t& id, int32_t kind, const char* what, std::vector<std::string>& notes)
{
    if (id == -1 || IsKnownItem(kind, id))
        return;
    Note(notes, "%s %ld -> -1", what, static_cast<long>(id));
    id = -1;
}

// HP, SP, the stats and their changes, experience, money and item counts, which the file can hold at
// any size but play keeps small (see kMaxStat).
void ClampNumbers(StatBlock& stats, CharStatus& status, std::vector<std::string>& notes)
{
    Clamp(stats.hp, 0, kMaxPool, "hp", notes);
    Clamp(stats.sp, 0, kMaxPool, "sp", notes);
    Clamp(stats.maxHp, 1, kMaxPool, "maxHp", notes);
    Clamp(stats.maxSp, 1, kMaxPool, "maxSp", notes);
    Clamp(stats.exp, 0, INT32_MAX, "exp", notes);
    // Only capped: spending checks the cost against what is left, so fewer than none buys nothing.
    Clamp(stats.statusPoints, INT32_MIN, kMaxStatusPoints, "statusPoints", notes);
    struct StatName {
        int32_t StatBlock::*member;
        const char* name;
        const char* change;
    };
    // In the order of the changes.
    static constexpr StatName kStatNames[]
        = { { &StatBlock::agi, "agi", "agi change" }, { &StatBlock::luk, "luk", "luk change" },
              { &StatBlock::vit, "vit", "vit change" }, { &StatBlock::int_, "int", "int change" },
              { &StatBlock::str, "str", "str change" }, { &StatBlock::dex, "dex", "dex change" } };
    static_assert(std::size(kStatNames) == std::tuple_size_v<decltype(stats.statChange)>);
    for (size_t i = 0; i < std::size(kStatNames); ++i) {
        Clamp(stats.*kStatNames[i].member, -kMaxStat, kMaxStat, kStatNames[i].name, notes);
        Clamp(stats.statChange[i], -kMaxStatChange, kMaxStatChange, kStatNames[i].change, notes);
    }
    Clamp(stats.changeTimer, 0, kMaxChangeTimer, "changeTimer", notes);
    Clamp(stats.changeTimerStart, 0, kMaxChangeTimer, "changeTimerStart", notes);
    Clamp(status.money, 0, kMaxMoney, "money", notes);
    for (auto& list : status.items) {
        for (ItemSlot& slot : list)
            Clamp(slot.count, 0, kMaxItemCount, "item count", notes);
    }
}

// The ring is closed and opened afresh when the character enters a field, but the fields that pick
// entries and pages are still kept inside what they pick from. The angle is turned within a byte
// before it is used and the opening time starts again at 0 with every page, so both stay as stored.
void ClampRingMenu(RingMenuState& ring, std::vector<std::string>& notes)
{
    // The skill ring is the largest; the cursor of the equipment lists stays within a list.
    Clamp(ring.entryCount, 0, kSkillSlotCount, "ringMenu.entryCount", notes);
    Clamp(ring.cursor, 0, kItemSlotCount - 1, "ringMenu.cursor", notes);
    Clamp(ring.category, 0, kRingCategoryCount - 1, "ringMenu.category", notes);
    // The selected skill id mod 32, -1 with none selected.
    Clamp(ring.selectedSkillNumber, -1, 31, "ringMenu.selectedSkillNumber", notes);
}

// A list as play keeps it: the used entries first, in the order they were added, then the empty
// ones. Used entries with an id the game does not have are removed and those behind them move
// up; a used entry behind an empty one moves up too. An empty entry's id is never read, but play
// leaves 0 or an id of the list there, so anything else becomes 0.
template <typename Slot, size_t N, typename Used, typename Known>
void PackList(
    std::array<Slot, N>& list, const char* name, Slot empty, Used used, Known known, std::vector<std::string>& notes)
{
    std::array<Slot, N> packed;
    packed.fill(empty);
    size_t count = 0;
    bool moved = false;
    for (size_t i = 0; i < N; ++i) {
        Slot& slot = list[i];
        if (!used(slot)) {
            if (slot.id != 0 && !known(slot.id)) {
                Note(notes, "%s[%zu].id %ld -> 0", name, i, static_cast<long>(slot.id));
                slot.id = 0;
            }
            continue;
        }
        if (!known(slot.id)) {
            Note(notes, "%s[%zu].id %ld -> removed", name, i, static_cast<long>(slot.id));
            moved = true;
            continue;
        }
        if (count != i) {
            Note(notes, "%s[%zu] -> %s[%zu]", name, i, name, count);
            moved = true;
        }
        packed[count++] = slot;
    }
    if (moved)
        list = packed;
}

void RepairItemLists(CharStatus& status, std::vector<std::string>& notes)
{
    // The lists in their stored order.
    static constexpr std::array<int32_t, kItemListCount> kKinds
        = { ItemKindConsumable, ItemKindWeapon, ItemKindArmour, ItemKindAccessory };
    static constexpr std::array<const char*, kItemListCount> kNames
        = { "consumables", "weapons", "armour", "accessories" };
    for (size_t l = 0; l < kKinds.size(); ++l) {
        const int32_t kind = kKinds[l];
        PackList(
            status.List(kind), kNames[l], ItemSlot {}, [](const ItemSlot& slot) { return slot.count >= 1; },
            [kind](uint32_t id) { return IsKnownItem(kind, static_cast<int32_t>(id)); }, notes);
    }
}

// A skill's level is only ever asked whether it is negative (an empty slot), so it stays as stored.
void RepairSkills(CharStatus& status, std::vector<std::string>& notes)
{
    PackList(
        status.skills, "skills", SkillSlot {}, [](const SkillSlot& slot) { return slot.level >= 0; },
        [](int32_t id) { return IsKnownSkill(id); }, notes);
    if (status.selectedSkill != -1 && !IsKnownSkill(status.selectedSkill)) {
        Note(notes, "selectedSkill %ld -> -1", static_cast<long>(status.selectedSkill));
        status.selectedSkill = -1;
    }
}

} // namespace

void RepairCharacter(GameObject& object, CharStatus& status, std::vector<std::string>& notes)
{
    Clamp(object.type, 0, kJobCount - 1, "job", notes);
    Clamp(object.look, 0, kMaxLook, "look", notes);
    Clamp(object.pad, 0, kPartySlots - 1, "pad", notes);
    Clamp(object.owner, -1, kPartySlots - 1, "owner", notes);
    Clamp(object.cmdIndex, 0, kCommandHistory - 1, "cmdIndex", notes);
    Clamp(object.stats.level, 0, kMaxLevel, "level", notes);
    for (uint8_t& quest : object.stats.quest)
        Clamp(quest, uint8_t { 0 }, kMaxQuestState, "quest", notes);
    ClampRingMenu(object.ringMenu, notes);
    RepairSkills(status, notes);
    CheckEquipment(status.weapon, ItemKindWeapon, "weapon", notes);
    CheckEquipment(status.armour, ItemKindArmour, "armour", notes);
    CheckEquipment(status.accessory, ItemKindAccessory, "accessory", notes);
    ClampNumbers(object.stats, status, notes);
    RepairItemLists(status, notes);
}
