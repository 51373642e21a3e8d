/*
 * Prints an equipment record's strength under its icon: ATK for a weapon or DEF for armour, then
 * one line per non-zero bonus, and an extra line for the auto-fire weapon. Consumables and any
 * other kind print nothing.
 */
#include "game/field/records/item_lines.h"

#include "game/field/records/item_record.h"
#include "game/framework/text_writer.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
// The step in y between printed lines.
constexpr int32_t kLineStep = 13;
constexpr int32_t kSize = 16;
// The one weapon that fires by itself while its button is held.
constexpr int32_t kAutoFireWeapon = 103;

} // namespace

// A weapon at y = 100 with ATK 15 and STR 50 prints "+15" at 100 and "Str+50" at 87.
void DrawItemLines(int32_t x, int32_t y, const ItemRecord& item)
{
    // "%2d" pads the value to at least two characters, so "+ 5" and "+15" line up.
    if (item.kind == ItemKindWeapon)
        TextWriter::Print(x, y, kWhite, kSize, 0, "+%2d", item.atk);
    else if (item.kind == ItemKindArmour)
        TextWriter::Print(x, y, kWhite, kSize, 0, "+%2d", item.def);
    else if (item.kind != ItemKindAccessory)
        return;
    // Accessories have no strength line, so their bonuses start where it would be.
    int32_t lineY = item.kind == ItemKindAccessory ? y : y - kLineStep;
    // The order of this array is the order the lines are printed.
    const struct {
        const char* label;
        int32_t value;
    } bonuses[] = {
        { "Hp", item.hpBonus },
        { "Sp", item.spBonus },
        { "Str", item.strBonus },
        { "Agi", item.agiBonus },
        { "Luk", item.lukBonus },
        { "Vit", item.vitBonus },
        { "int", item.intBonus },
        { "Dex", item.dexBonus },
    };
    for (const auto& bonus : bonuses) {
        // Zero bonuses take no line, so later lines move up to fill the space.
        if (bonus.value == 0)
            continue;
        TextWriter::Print(x, lineY, kWhite, kSize, 0, "%s+%d", bonus.label, bonus.value);
        lineY -= kLineStep;
    }
    // This line comes after all the bonus lines, at the next free y.
    if (item.kind == ItemKindWeapon && item.id == kAutoFireWeapon)
        TextWriter::Print(x, lineY, kWhite, kSize, 0, "Auto連射");
}
