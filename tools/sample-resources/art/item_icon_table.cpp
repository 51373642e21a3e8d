// The icon of every item and skill the game names.
#include "tools/sample-resources/art/item_icon_table.h"

#include <array>

namespace art {
namespace {

    using G = Gear;
    using V = Virtue;

    // Adding or removing an entry means changing the 65. Extra initialisers fail to compile, but
    // missing ones are value-initialised into a weapon with id 0 and a null name, and
    // DrawItemIcons would draw that over the first sword's cell. Within each kind the ids are
    // distinct, and each icon is drawn in cell id + 16 of its kind's sheet, so { 0, 36, ...,
    // Sceptre, 4, Holy } lands in cell 52 of the weapon sheet. The weapon ids run in blocks of 32,
    // one block per line of eight tiers; the highest, 167, lands in cell 183.
    constexpr std::array<GearIcon, 65> kGear { {
        // The sword line: longer and finer blades, then the named swords.
        { 0, 0, "ショートソード", G::Sword, 0, V::None },
        { 0, 1, "ロングソード", G::Sword, 1, V::None },
        { 0, 2, "ブロードソード", G::Sword, 2, V::None },
        { 0, 3, "バスタードソード", G::Sword, 3, V::None },
        { 0, 4, "クレイモア", G::Sword, 4, V::None },
        { 0, 5, "剛力の剣", G::Sword, 5, V::Might },
        { 0, 6, "生命の剣", G::Sword, 6, V::Life },
        { 0, 7, "勇者の剣", G::Sword, 7, V::Royal },
        // The acolyte's blunt weapons and staves.
        { 0, 32, "メイス", G::Mace, 0, V::None },
        { 0, 33, "フレイル", G::Flail, 1, V::None },
        { 0, 34, "モーニングスター", G::MorningStar, 2, V::None },
        { 0, 35, "ホーリーメイス", G::Mace, 3, V::Holy },
        { 0, 36, "聖者の錫杖", G::Sceptre, 4, V::Holy },
        { 0, 37, "祈りの鎚", G::Hammer, 5, V::Holy },
        { 0, 38, "生命の錫杖", G::Sceptre, 6, V::Life },
        { 0, 39, "大司教の杖", G::Crosier, 7, V::Royal },
        // The thief's blades.
        { 0, 64, "ナイフ", G::Knife, 0, V::None },
        { 0, 65, "ダガー", G::Dagger, 1, V::None },
        { 0, 66, "スティレット", G::Stiletto, 2, V::None },
        { 0, 67, "グラディウス", G::Gladius, 3, V::None },
        { 0, 68, "ダマスカス", G::Dagger, 4, V::None },
        { 0, 69, "疾風の短剣", G::Dagger, 5, V::Gale },
        { 0, 70, "生命の短剣", G::Dagger, 6, V::Life },
        { 0, 71, "盗賊王の短剣", G::Dagger, 7, V::Royal },
        // The archer's bows and the repeating crossbow.
        { 0, 96, "ショートボウ", G::Bow, 0, V::None },
        { 0, 97, "ロングボウ", G::Bow, 1, V::None },
        { 0, 98, "コンポジットボウ", G::Bow, 2, V::None },
        { 0, 99, "ハンターボウ", G::Bow, 3, V::None },
        { 0, 100, "ロイヤルボウ", G::Bow, 4, V::Royal },
        { 0, 101, "疾風の弓", G::Bow, 5, V::Gale },
        { 0, 102, "生命の弓", G::Bow, 6, V::Life },
        { 0, 103, "連射弩", G::Crossbow, 7, V::None },
        // The merchant's axes and hammer.
        { 0, 128, "ハンドアックス", G::Axe, 0, V::None },
        { 0, 129, "バトルアックス", G::DoubleAxe, 1, V::None },
        { 0, 130, "ウォーハンマー", G::Hammer, 2, V::None },
        { 0, 131, "グレートアックス", G::DoubleAxe, 3, V::None },
        { 0, 132, "ハルバード", G::Halberd, 4, V::None },
        { 0, 133, "知恵の斧", G::Axe, 5, V::Wisdom },
        { 0, 134, "生命の斧", G::Axe, 6, V::Life },
        { 0, 135, "黄金の斧", G::DoubleAxe, 7, V::Royal },
        // The magician's rods, wands and staves.
        { 0, 160, "ロッド", G::Rod, 0, V::None },
        { 0, 161, "ワンド", G::Wand, 1, V::None },
        { 0, 162, "マジックロッド", G::Rod, 2, V::Magic },
        { 0, 163, "ルーンスタッフ", G::Staff, 3, V::Magic },
        { 0, 164, "賢者の杖", G::Staff, 4, V::Wisdom },
        { 0, 165, "幸運の杖", G::Staff, 5, V::Luck },
        { 0, 166, "生命の杖", G::Staff, 6, V::Life },
        { 0, 167, "大魔導師の杖", G::Staff, 7, V::Royal },
        // Body armour, cloth to plate, then the named suits.
        { 1, 0, "布の服", G::Clothes, 0, V::None },
        { 1, 1, "革の鎧", G::Leather, 1, V::None },
        { 1, 2, "チェインメイル", G::ChainMail, 2, V::None },
        { 1, 3, "スケイルメイル", G::ScaleMail, 3, V::None },
        { 1, 4, "プレートメイル", G::PlateMail, 4, V::None },
        { 1, 5, "生命の鎧", G::PlateMail, 5, V::Life },
        { 1, 6, "剛力の鎧", G::PlateMail, 6, V::Might },
        { 1, 7, "幸運の鎧", G::PlateMail, 7, V::Luck },
        // Accessories: a charm, a ring per stat, two necklaces.
        { 2, 0, "お守り", G::Charm, 0, V::None },
        { 2, 1, "力の指輪", G::Ring, 2, V::Might },
        { 2, 2, "体力の指輪", G::Ring, 2, V::Vigour },
        { 2, 3, "素早さの指輪", G::Ring, 2, V::Gale },
        { 2, 4, "知恵の指輪", G::Ring, 2, V::Wisdom },
        { 2, 5, "器用さの指輪", G::Ring, 2, V::Skill },
        { 2, 6, "幸運の指輪", G::Ring, 2, V::Luck },
        { 2, 7, "命の首飾り", G::Necklace, 5, V::Life },
        { 2, 8, "魔力の首飾り", G::Necklace, 5, V::Magic },
    } };

    // Jobs: 0 swordsman, 1 acolyte, 2 thief, 3 archer, 4 merchant, 5 magician, 6 novice.
    constexpr std::array<SkillIcon, 19> kSkills { {
        { 0, 8, "十字斬り", Sigil::CrossCut, 0 },
        { 1, 9, "旋風剣", Sigil::Whirlwind, 0 },
        { 2, 10, "闘気", Sigil::Aura, 0 },
        { 32, 11, "癒しの光", Sigil::HealingLight, 1 },
        { 33, 12, "聖なる矢", Sigil::HolyArrow, 1 },
        { 34, 13, "祝福", Sigil::Blessing, 1 },
        { 35, 14, "守りの祈り", Sigil::Protection, 1 },
        { 64, 15, "毒の刃", Sigil::PoisonBlade, 2 },
        { 65, 16, "影分身", Sigil::ShadowDouble, 2 },
        { 96, 17, "速射", Sigil::RapidShot, 3 },
        { 97, 18, "貫く矢", Sigil::PiercingArrow, 3 },
        { 98, 19, "矢の雨", Sigil::ArrowRain, 3 },
        { 160, 20, "火球", Sigil::Fireball, 5 },
        { 161, 21, "雷撃", Sigil::Lightning, 5 },
        { 162, 22, "氷柱", Sigil::Icicle, 5 },
        { 163, 23, "魔力の泉", Sigil::ManaSpring, 5 },
        { 128, 24, "大槌打ち", Sigil::HammerBlow, 4 },
        { 129, 25, "金貨投げ", Sigil::CoinToss, 4 },
        { 192, 26, "応急手当", Sigil::FirstAid, 6 },
    } };

} // namespace

// Hands out a view of the whole gear table in its written order, without copying; the array has
// static storage, so the span stays valid for the program's life. DrawItemIcons walks it once per
// sheet and keeps only the entries whose kind matches the sheet (weapon 0, armour 1, accessory 2),
// so armour and accessories can reuse small ids such as 0 to 8 without clashing with the weapons.
std::span<const GearIcon> GearIcons() { return kGear; }
// Views the 19 skill entries, one per Sigil, in table order. Each is drawn twice: in cell id + 16
// of the skill sheet, so the skill with id 192 sits in cell 208, and in cell label - 4 of
// ring_icon.bmp. The labels run 8 to 26 without a gap, filling ring cells 4 to 22 between the four
// menu pictures in cells 0 to 3 and the pouch in cell 23, so a label of 27 would land on the
// pouch. In every entry the id divided by 32 equals the job.
std::span<const SkillIcon> SkillIcons() { return kSkills; }

} // namespace art
