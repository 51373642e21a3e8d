/*
 * A fixed table of item names keyed by kind and id, with a lookup that gives a name pointer. The
 * item database stores the result in each record it builds. The table has 69 entries: 48 weapons,
 * 8 armours, 9 accessories and 4 consumables, matching every id the database builds.
 */
#include "game/field/records/item_names.h"

#include <array>

#include "game/field/records/item_record.h"

namespace {

// Matched on both kind and id, because the same id number is used by more than one kind; id 0
// exists for weapons, armour and accessories.
struct ItemNameEntry {
    int32_t kind;
    int32_t id;
    const char* name;
};

// Every item name of the game in one place, so the shop, the ring menu and the rewards agree.
constexpr std::array<ItemNameEntry, 69> kItemNames { {
    // sordman swords
    { ItemKindWeapon, 0, "ショートソード" },
    { ItemKindWeapon, 1, "ロングソード" },
    { ItemKindWeapon, 2, "ブロードソード" },
    { ItemKindWeapon, 3, "バスタードソード" },
    { ItemKindWeapon, 4, "クレイモア" },
    { ItemKindWeapon, 5, "剛力の剣" },
    { ItemKindWeapon, 6, "生命の剣" },
    { ItemKindWeapon, 7, "勇者の剣" },
    // acolyte maces
    { ItemKindWeapon, 32, "メイス" },
    { ItemKindWeapon, 33, "フレイル" },
    { ItemKindWeapon, 34, "モーニングスター" },
    { ItemKindWeapon, 35, "ホーリーメイス" },
    { ItemKindWeapon, 36, "聖者の錫杖" },
    { ItemKindWeapon, 37, "祈りの鎚" },
    { ItemKindWeapon, 38, "生命の錫杖" },
    { ItemKindWeapon, 39, "大司教の杖" },
    // thief daggers
    { ItemKindWeapon, 64, "ナイフ" },
    { ItemKindWeapon, 65, "ダガー" },
    { ItemKindWeapon, 66, "スティレット" },
    { ItemKindWeapon, 67, "グラディウス" },
    { ItemKindWeapon, 68, "ダマスカス" },
    { ItemKindWeapon, 69, "疾風の短剣" },
    { ItemKindWeapon, 70, "生命の短剣" },
    { ItemKindWeapon, 71, "盗賊王の短剣" },
    // archer bows
    { ItemKindWeapon, 96, "ショートボウ" },
    { ItemKindWeapon, 97, "ロングボウ" },
    { ItemKindWeapon, 98, "コンポジットボウ" },
    { ItemKindWeapon, 99, "ハンターボウ" },
    { ItemKindWeapon, 100, "ロイヤルボウ" },
    { ItemKindWeapon, 101, "疾風の弓" },
    { ItemKindWeapon, 102, "生命の弓" },
    { ItemKindWeapon, 103, "連射弩" },
    // merchant axes
    { ItemKindWeapon, 128, "ハンドアックス" },
    { ItemKindWeapon, 129, "バトルアックス" },
    { ItemKindWeapon, 130, "ウォーハンマー" },
    { ItemKindWeapon, 131, "グレートアックス" },
    { ItemKindWeapon, 132, "ハルバード" },
    { ItemKindWeapon, 133, "知恵の斧" },
    { ItemKindWeapon, 134, "生命の斧" },
    { ItemKindWeapon, 135, "黄金の斧" },
    // magician rods
    { ItemKindWeapon, 160, "ロッド" },
    { ItemKindWeapon, 161, "ワンド" },
    { ItemKindWeapon, 162, "マジックロッド" },
    { ItemKindWeapon, 163, "ルーンスタッフ" },
    { ItemKindWeapon, 164, "賢者の杖" },
    { ItemKindWeapon, 165, "幸運の杖" },
    { ItemKindWeapon, 166, "生命の杖" },
    { ItemKindWeapon, 167, "大魔導師の杖" },
    // armour
    { ItemKindArmour, 0, "布の服" },
    { ItemKindArmour, 1, "革の鎧" },
    { ItemKindArmour, 2, "チェインメイル" },
    { ItemKindArmour, 3, "スケイルメイル" },
    { ItemKindArmour, 4, "プレートメイル" },
    { ItemKindArmour, 5, "生命の鎧" },
    { ItemKindArmour, 6, "剛力の鎧" },
    { ItemKindArmour, 7, "幸運の鎧" },
    // accessories
    { ItemKindAccessory, 0, "お守り" },
    { ItemKindAccessory, 1, "力の指輪" },
    { ItemKindAccessory, 2, "体力の指輪" },
    { ItemKindAccessory, 3, "素早さの指輪" },
    { ItemKindAccessory, 4, "知恵の指輪" },
    { ItemKindAccessory, 5, "器用さの指輪" },
    { ItemKindAccessory, 6, "幸運の指輪" },
    { ItemKindAccessory, 7, "命の首飾り" },
    { ItemKindAccessory, 8, "魔力の首飾り" },
    // consumables
    { ItemKindConsumable, 82, "回復薬" },
    { ItemKindConsumable, 83, "上回復薬" },
    { ItemKindConsumable, 84, "魔力の霊薬" },
    { ItemKindConsumable, 85, "魔力薬" },
} };

} // namespace

// Searches linearly and returns the first match. The names are string literals with static
// storage, so a stored pointer stays valid for the whole run.
const char* ItemName(int32_t kind, int32_t id)
{
    // Entry order does not matter for the lookup: the consumables here are in id order, unlike the
    // database's list.
    for (const ItemNameEntry& entry : kItemNames) {
        if (entry.kind == kind && entry.id == id)
            return entry.name;
    }
    // An unknown pair gives an empty name rather than null, so callers may always pass the result
    // to strlen or a print call.
    return "";
}
