/*
 * Maps PanelStat indices onto a GameObject's stat fields and draws a character card's face,
 * figure, name and three number columns. BaseStat, BaseStatRef and StatChange give other code the
 * same index-to-field mapping. DrawCharacterNumbers takes each value either from the stored stat
 * block or from the object's getters, depending on effective, and draws it through Number with the
 * card's spacing and ten digit places.
 */
#include "game/frontend/character_panel.h"

#include <array>
#include <cstddef>

#include "game/field/records/char_status.h"
#include "game/field/records/game_object.h"
#include "game/framework/cell_image.h"
#include "game/framework/text_writer.h"
#include "game/frontend/character_card_layout.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
// A cost this large (taken as unsigned) means a damaged stat: the column stops there.
constexpr uint32_t kCostLimit = 10000;

// The temporary changes are stored in the stat block's own order: Agi, Luk, Vit, Int, Str, Dex.
constexpr std::array<size_t, kPanelStatCount> kChangeIndex = { 4, 2, 0, 3, 5, 1 };

void Number(CellImage& digits, int32_t x, int32_t y, int32_t value)
{
    digits.DrawNumber(x, y, value, kCardDigitSpacing, false, kCardDigitPlaces, 0, 1.0f, 1.0f);
}

// The stat block's field of a PanelStat; Luk for anything past Dex.
template <class Block> auto& StatField(Block& s, int32_t stat)
{
    switch (stat) {
    case kPanelStr:
        return s.str;
    case kPanelVit:
        return s.vit;
    case kPanelAgi:
        return s.agi;
    case kPanelInt:
        return s.int_;
    case kPanelDex:
        return s.dex;
    default:
        return s.luk;
    }
}

int32_t EffectiveStat(const GameObject& object, int32_t stat)
{
    switch (stat) {
    case kPanelStr:
        return object.GetStr();
    case kPanelVit:
        return object.GetVit();
    case kPanelAgi:
        return object.GetAgi();
    case kPanelInt:
        return object.GetInt();
    case kPanelDex:
        return object.GetDex();
    default:
        return object.GetLuk();
    }
}

} // namespace

int32_t& BaseStatRef(GameObject& object, int32_t stat) { return StatField(object.stats, stat); }

int32_t BaseStat(const GameObject& object, int32_t stat) { return StatField(object.stats, stat); }

int32_t StatChange(const GameObject& object, int32_t stat)
{
    // Out-of-range stats give a change of 0, although BaseStat sends them to Luk.
    return stat >= 0 && stat < kPanelStatCount ? object.stats.statChange[kChangeIndex[static_cast<size_t>(stat)]] : 0;
}

void DrawCharacterFigure(const CharacterPanelImages& images, int32_t x, int32_t y, const GameObject& object)
{
    // For example, look 2 and type 3 give cell 14, which is used for both face and figure.
    const auto cell = static_cast<uint32_t>(object.look + 4 * object.type);
    images.face->DrawCell(x + 24, y + 14, cell, false, 0);
    images.figure->DrawCell(x + 55, y + 51, cell, false, 0);
    TextWriter::Print(x + 22, y + 73, kWhite, 11, 0, "%s", object.name.data());
}

void DrawCharacterNumbers(
    CellImage& digits, int32_t x, int32_t y, const GameObject& object, CharStatus* status, bool effective)
{
    const int32_t top = y + kCardFirstRow;
    // The level is shown one higher than the stored value.
    const std::array<int32_t, 4> first = { object.stats.level + 1, effective ? object.GetMaxHp() : object.stats.maxHp,
        effective ? object.GetMaxSp() : object.stats.maxSp, object.stats.exp };
    for (size_t i = 0; i < first.size(); ++i)
        Number(digits, x + kCardLevelColumn, top + kCardRowPitch * static_cast<int32_t>(i), first[i]);

    for (int32_t stat = 0; stat < kPanelStatCount; ++stat) {
        const int32_t value = effective ? EffectiveStat(object, stat) : BaseStat(object, stat);
        // The cost ignores the temporary change; for example, value 35 with change 5 costs
        // StatRaiseCost(30) = 4.
        const int32_t cost = StatRaiseCost(value - StatChange(object, stat));
        // A negative cost also stops the column, since -1 becomes 0xFFFFFFFF. Stats below the
        // stopping row are left blank.
        if (static_cast<uint32_t>(cost) > kCostLimit)
            break;
        Number(digits, x + kCardStatColumn, top + kCardRowPitch * stat, value);
        Number(digits, x + kCardCostColumn, top + kCardRowPitch * stat, cost);
    }

    // This column is drawn even when the stat column stopped early.
    const std::array<int32_t, 6> last
        = { object.GetAttack(false, status), object.GetDefence(status), object.GetMagicAttack(false, status),
              object.GetMagicDefence(status), object.GetCriticalRate(status), object.GetAgiValue(status) };
    for (size_t i = 0; i < last.size(); ++i)
        Number(digits, x + kCardCombatColumn, top + kCardRowPitch * static_cast<int32_t>(i), last[i]);
}
