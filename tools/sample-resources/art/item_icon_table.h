#pragma once
#include <cstdint>
#include <span>

// What each icon of the ring menu's four icon sheets shows. The item and skill names are
// Japanese, so the picture is chosen here, once, by name, never guessed while drawing: each
// entry repeats the game's name so that a renamed item shows up in the tests as a mismatch.
// An icon's cell is its item or skill id + 16, as the ring menu, the shop and the status panel
// read it.
namespace art {

enum class Gear {
    Sword,
    Mace,
    Flail,
    MorningStar,
    Sceptre, // a staff crowned with a loop of rings
    Hammer,
    Crosier, // a bishop's hooked staff
    Knife,
    Dagger,
    Stiletto,
    Gladius,
    Bow,
    Crossbow,
    Axe,
    DoubleAxe,
    Halberd,
    Rod,
    Wand,
    Staff,
    Clothes,
    Leather,
    ChainMail,
    ScaleMail,
    PlateMail,
    Charm,
    Ring,
    Necklace,
};

// The virtue a named piece carries, shown by a gem or a tint of its own.
enum class Virtue { None, Might, Life, Gale, Wisdom, Luck, Vigour, Skill, Holy, Royal, Magic };

struct GearIcon {
    int32_t kind; // the game's item kind: 0 weapon, 1 armour, 2 accessory
    int32_t id;
    const char* name; // the game's name (Shift-JIS once compiled)
    Gear gear;
    int tier; // 0 the plainest .. 7 the finest of its line
    Virtue virtue;
};

enum class Sigil {
    CrossCut,
    Whirlwind,
    Aura,
    HealingLight,
    HolyArrow,
    Blessing,
    Protection,
    PoisonBlade,
    ShadowDouble,
    RapidShot,
    PiercingArrow,
    ArrowRain,
    HammerBlow,
    CoinToss,
    Fireball,
    Lightning,
    Icicle,
    ManaSpring,
    FirstAid,
};

struct SkillIcon {
    uint32_t id;
    int32_t label; // its entry of the ring table (cell label - 4 of ring_icon.bmp)
    const char* name;
    Sigil sigil;
    int job; // the job whose colour rims the badge
};

std::span<const GearIcon> GearIcons();
std::span<const SkillIcon> SkillIcons();

} // namespace art
