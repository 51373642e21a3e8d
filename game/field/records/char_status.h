#pragma once
#include <array>
#include <cstdint>

struct ItemRecord;

inline constexpr int kItemListCount = 4;
inline constexpr int kItemSlotCount = 8;
inline constexpr int kSkillSlotCount = 20;
// Money and the count of one item stop here rather than wrap; no player comes near either.
inline constexpr int32_t kMaxMoney = 999999999;
inline constexpr int32_t kMaxItemCount = 9999;

// A slot with a count below 1 is empty.
struct ItemSlot {
    uint32_t id = 0;
    int32_t count = 0;
};

// Skill id = job x 32 + number; level -1 marks an empty slot.
struct SkillSlot {
    int32_t id = 0;
    int32_t level = -1;
};

// Money, items, equipment, story flags and skills of a player or save character.
struct CharStatus {
    int32_t money = 0;
    // by list: consumables, weapons, armour, accessories
    std::array<std::array<ItemSlot, kItemSlotCount>, kItemListCount> items {};
    int32_t weapon = -1;
    const ItemRecord* weaponRecord = nullptr; // cache, found again by RefreshEquipment
    int32_t armour = -1;
    const ItemRecord* armourRecord = nullptr;
    int32_t accessory = -1;
    const ItemRecord* accessoryRecord = nullptr;
    uint32_t storyFlags = 0;
    std::array<int32_t, 8> reserved {}; // unused, kept in the save file
    std::array<SkillSlot, kSkillSlotCount> skills {};
    int32_t selectedSkill = -1;

    // Item lists by ItemKind: 0 weapons, 1 armour, 2 accessories, anything else consumables.
    // False when the list is full, or that item's count is at kMaxItemCount.
    bool AddItem(int32_t kind, uint32_t id);
    // Adds (or with a negative amount takes) money, kept within 0..kMaxMoney.
    void AddMoney(int32_t amount);
    bool RemoveItem(int32_t kind, uint32_t id);
    int32_t CountItem(int32_t kind, uint32_t id) const;
    int32_t CountUsedSlots(int32_t kind) const;
    int32_t CountSkills() const;

    // Writes the job's starting skills from slot 0 on and selects the first.
    void InitSkillList(int32_t job);
    // Looks up the cached item records again where they no longer match the equipped ids.
    void RefreshEquipment();

    std::array<ItemSlot, kItemSlotCount>& List(int32_t kind);
    const std::array<ItemSlot, kItemSlotCount>& List(int32_t kind) const;
};
