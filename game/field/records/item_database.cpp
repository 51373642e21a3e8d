/*
 * Builds every item record once, from price ladders, per-job attack rows and bonus rules, into
 * tables kept for the whole run. BuildItemDatabase fills the four public pointer lists from those
 * tables, and ReleaseItemData empties them again. FindItem searches only the lists, so it finds
 * nothing before a build or after a release. IsKnownItem reads the tables directly and works at
 * any time. GetStartingEquipment is fixed arithmetic on the job.
 */
#include "game/field/records/item_database.h"
#include "game/field/records/shop_images.h"

#include <array>
#include <cstddef>

#include "game/field/records/item_names.h"

std::vector<const ItemRecord*> WeaponList;
std::vector<const ItemRecord*> ArmourList;
std::vector<const ItemRecord*> AccessoryList;
std::vector<const ItemRecord*> ConsumableList;

namespace {

// Weapon ids are job * 32 + k for k in 0..7, so each job owns a block of 32 ids and uses only its
// first eight. The acolyte's fifth weapon, for example, is 1 * 32 + 4 = 36.
constexpr int kWeaponJobCount = 6;
constexpr int kWeaponsPerJob = 8;

// All records live in these arrays. The public lists hold pointers into them.
struct ItemTables {
    std::array<ItemRecord, kWeaponJobCount * kWeaponsPerJob> weapons;
    std::array<ItemRecord, 8> armour;
    std::array<ItemRecord, 9> accessories;
    std::array<ItemRecord, 4> consumables;
};

// Per-job weapon values; the price ladder is shared by all jobs.
struct WeaponJob {
    // The bits of jobs allowed to use the weapon. The thief row's 68 is 4 + 64, bits 2 and 6.
    int32_t jobMask;
    std::array<int32_t, kWeaponsPerJob> atk;
    bool magic; // MATK equals ATK
};

// Indexed by k, the weapon's place in its job's row. Every job pays and earns the same at the same
// k.
constexpr std::array<int32_t, kWeaponsPerJob> kWeaponBuy { 50, 500, 1500, 3000, 10000, 20000, 15000, 30000 };
constexpr std::array<int32_t, kWeaponsPerJob> kWeaponSell { 25, 250, 750, 1500, 5000, 5000, 5000, 5000 };

constexpr std::array<WeaponJob, kWeaponJobCount> kWeaponJobs { {
    { 1, { 15, 35, 60, 80, 100, 60, 80, 200 }, false }, // sordman
    { 2, { 20, 45, 70, 90, 115, 70, 90, 150 }, true }, // acolyte
    { 68, { 10, 26, 45, 70, 82, 45, 72, 100 }, false }, // thief, also for the novice
    { 8, { 10, 26, 45, 70, 82, 45, 72, 100 }, false }, // archer
    { 16, { 17, 38, 65, 88, 106, 65, 88, 150 }, false }, // merchant
    { 32, { 15, 32, 45, 75, 90, 45, 75, 130 }, true }, // magician
} };

// Every field not set here keeps the ItemRecord default of zero. An unknown kind and id pair gets
// the empty name.
ItemRecord MakeRecord(int32_t kind, int32_t id, int32_t buy, int32_t sell, int32_t jobMask)
{
    ItemRecord record;
    record.kind = kind;
    record.id = id;
    record.name = ItemName(kind, id);
    record.buy = buy;
    record.sell = sell;
    record.jobMask = jobMask;
    return record;
}

// k is checked for 6 before the job, so the sixth weapon of every job gets 500 HP and nothing
// else. The archer (job 3) gets no bonus for k = 7.
void AddWeaponBonuses(int job, int k, ItemRecord& r)
{
    if (k == 6) {
        r.hpBonus = 500;
        return;
    }
    switch (job) {
    case 0:
        if (k == 5)
            r.strBonus = 50;
        if (k == 7)
            r.strBonus = 10;
        break;
    case 1:
        if (k == 5)
            r.dexBonus = 50;
        if (k == 7)
            r.intBonus = 20;
        break;
    case 2:
        if (k == 5)
            r.agiBonus = 50;
        if (k == 7)
            r.agiBonus = 10;
        break;
    case 3:
        if (k == 5)
            r.agiBonus = 20;
        break;
    case 4:
        if (k == 5)
            r.intBonus = 20;
        if (k == 7)
            r.lukBonus = 30;
        break;
    case 5:
        if (k == 5)
            r.lukBonus = 20;
        if (k == 7)
            r.intBonus = 30;
        break;
    default:
        break;
    }
}

ItemTables MakeTables()
{
    ItemTables t;
    for (int job = 0; job < kWeaponJobCount; ++job) {
        const WeaponJob& w = kWeaponJobs[job];
        for (int k = 0; k < kWeaponsPerJob; ++k) {
            // For example, job 4 with k = 5 gives id 133, buy 20000, sell 5000, mask 16 and ATK
            // 65. The switch then adds INT 20.
            ItemRecord r = MakeRecord(ItemKindWeapon, job * 32 + k, kWeaponBuy[k], kWeaponSell[k], w.jobMask);
            r.atk = w.atk[k];
            // Only the acolyte and magician rows carry MATK, equal to their ATK.
            r.matk = w.magic ? w.atk[k] : 0;
            AddWeaponBonuses(job, k, r);
            t.weapons[job * kWeaponsPerJob + k] = r;
        }
    }

    struct Priced {
        int32_t buy, sell, def;
    };
    constexpr std::array<Priced, 8> kArmour { { { 50, 25, 3 }, { 500, 250, 5 }, { 1500, 750, 10 }, { 3000, 1500, 15 },
        { 7000, 3500, 25 }, { 10000, 5000, 10 }, { 20000, 10000, 20 }, { 30000, 15000, 30 } } };
    for (int id = 0; id < 8; ++id) {
        // Armour and accessories take a mask of -1, so every job may wear them.
        ItemRecord r = MakeRecord(ItemKindArmour, id, kArmour[id].buy, kArmour[id].sell, -1);
        r.def = kArmour[id].def;
        t.armour[id] = r;
    }
    t.armour[5].hpBonus = 300;
    t.armour[6].strBonus = 20;
    t.armour[7].lukBonus = 30;

    for (int id = 0; id < 9; ++id) {
        // Ids 1..6 are the rings at 2000 and 1000. The branches below set the prices of ids 0, 7
        // and 8, so no accessory is left at zero.
        const bool ring = id >= 1 && id <= 6;
        int32_t buy = ring ? 2000 : 0;
        int32_t sell = ring ? 1000 : 0;
        if (id == 0) {
            buy = 20;
            sell = 10;
        } else if (id == 7) {
            buy = 5000;
            sell = 2500;
        } else if (id == 8) {
            buy = 10000;
            sell = 5000;
        }
        t.accessories[id] = MakeRecord(ItemKindAccessory, id, buy, sell, -1);
    }
    t.accessories[0].hpBonus = 50;
    t.accessories[1].strBonus = 10;
    t.accessories[2].vitBonus = 10;
    t.accessories[3].agiBonus = 10;
    t.accessories[4].intBonus = 10;
    t.accessories[5].dexBonus = 10;
    t.accessories[6].lukBonus = 10;
    t.accessories[7].hpBonus = 200;
    t.accessories[8].spBonus = 100;

    // Consumables are stored in the order 82, 85, 83, 84, which is the order their list keeps.
    // Their mask is 0 and every stat stays zero.
    t.consumables[0] = MakeRecord(ItemKindConsumable, 82, 8, 5, 0);
    t.consumables[1] = MakeRecord(ItemKindConsumable, 85, 12, 10, 0);
    t.consumables[2] = MakeRecord(ItemKindConsumable, 83, 100, 50, 0);
    t.consumables[3] = MakeRecord(ItemKindConsumable, 84, 120, 60, 0);
    return t;
}

const ItemTables& Tables()
{
    // Built on the first call and kept until the program ends. That is why pointers taken from the
    // lists stay valid after release and across rebuilds.
    static const ItemTables tables = MakeTables();
    return tables;
}

template <std::size_t N> void Fill(std::vector<const ItemRecord*>& list, const std::array<ItemRecord, N>& records)
{
    // Clearing first means a second build replaces the list instead of appending a second copy.
    list.clear();
    list.reserve(N);
    for (const ItemRecord& r : records)
        list.push_back(&r);
}

// Null for any kind outside the four ItemKind values. FindItem then gives null.
const std::vector<const ItemRecord*>* ListOfKind(int32_t kind)
{
    switch (kind) {
    case ItemKindWeapon:
        return &WeaponList;
    case ItemKindArmour:
        return &ArmourList;
    case ItemKindAccessory:
        return &AccessoryList;
    case ItemKindConsumable:
        return &ConsumableList;
    default:
        return nullptr;
    }
}

} // namespace

bool BuildItemDatabase()
{
    LoadShopImages();
    const ItemTables& t = Tables();
    Fill(WeaponList, t.weapons);
    Fill(ArmourList, t.armour);
    Fill(AccessoryList, t.accessories);
    Fill(ConsumableList, t.consumables);
    return true;
}

void ReleaseItemData()
{
    WeaponList.clear();
    ArmourList.clear();
    AccessoryList.clear();
    ConsumableList.clear();
}

const ItemRecord* FindItem(int32_t id, int32_t kind)
{
    const std::vector<const ItemRecord*>* list = ListOfKind(kind);
    if (list == nullptr)
        return nullptr;
    // The search is linear, in list order, and returns the first id match.
    for (const ItemRecord* record : *list) {
        if (record->id == id)
            return record;
    }
    return nullptr;
}

bool IsKnownItem(int32_t kind, int32_t id)
{
    const ItemTables& t = Tables();
    // Generic, so that one search works for the four array sizes.
    auto has = [id](const auto& records) {
        for (const ItemRecord& r : records) {
            if (r.id == id)
                return true;
        }
        return false;
    };
    switch (kind) {
    case ItemKindWeapon:
        return has(t.weapons);
    case ItemKindArmour:
        return has(t.armour);
    case ItemKindAccessory:
        return has(t.accessories);
    case ItemKindConsumable:
        return has(t.consumables);
    default:
        return false;
    }
}

// Armour and accessory always start at id 0. For weapons, jobs 0..5 get the first weapon of their
// block, and any other job value, negative ones included, gets 64.
int32_t GetStartingEquipment(int32_t job, int32_t kind)
{
    switch (kind) {
    case ItemKindWeapon:
        if (job >= 0 && job <= 5)
            return job * 32;
        return 64; // the novice fights with the thief's knife
    case ItemKindArmour:
    case ItemKindAccessory:
        return 0;
    default:
        return -1;
    }
}
