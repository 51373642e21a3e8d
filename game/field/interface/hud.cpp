/*
 * Runs the number popups and the party status panels. SpawnPopup writes into the 30-slot ring at
 * NextPopup and advances it, so it overwrites the oldest popup. UpdateDrawPopups moves every live
 * popup, then draws those with more than 5 frames left. DrawHud draws a panel for each filled
 * party slot, slides that panel's offset toward hidden or shown each frame, and sizes its bars
 * through HudBarWidth and ExperienceShare.
 */
#include "game/field/interface/hud.h"

#include <algorithm>

#include "game/field/interface/conversation.h"
#include "game/field/interface/field_sprites.h"
#include "game/field/records/exp_table.h"
#include "game/field/records/object_tables.h"
#include "game/field/records/player_sprite_set.h"
#include "game/field/records/ring_images.h"
#include "game/field/stage/field_state.h"
#include "game/framework/option_switches.h"
#include "game/framework/text_writer.h"

std::array<NumberPopup, kPopupCount> PopupRing {};
int32_t NextPopup = 0;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr int32_t kPopupLife = 50;
constexpr int32_t kPanelHidden = -200;
constexpr int32_t kPanelStep = 10;

uint8_t CountDigits(int32_t value)
{
    // Counted on the magnitude in 64 bits, so INT_MIN negates without overflow; the sign takes no
    // digit, and 0 counts as one.
    int64_t rest = value < 0 ? -static_cast<int64_t>(value) : value;
    uint8_t digits = 1;
    while (rest >= 10) {
        rest /= 10;
        ++digits;
    }
    return digits;
}

void MovePopup(NumberPopup& popup)
{
    // Moves by half the vertical speed: from vy -8 the steps are -4, -3, -3, -2, -2, while vy
    // settles at -5.
    popup.y += popup.vy / 2;
    popup.x += popup.vx;
    // It slows from its start to -5 a frame and keeps rising, never reaching its floor.
    popup.vy = std::min(popup.vy + 1, -5);
    popup.life -= 1;
    // Money starts at vy -1, which the line above turns into -5, so here it is capped at -2: one
    // pixel up a frame, after a first frame that moves -1 / 2 = 0.
    if (popup.kind == kPopupMoney)
        popup.vy = std::max(popup.vy, -2);
}

void DrawPopup(const NumberPopup& popup)
{
    const int32_t x = popup.x - CameraX;
    if (popup.kind == kPopupMoney) {
        TextWriter::Print(x - 45, popup.y - 30, kWhite, 10, 0, "+%3dz", popup.value);
        return;
    }
    // Large on its first frames, shrinking to its size; fading over its last 25.
    float scale = 1.0f;
    // Scale is (life - 45) times 5/5 for kind 1 or 3/5 for other kinds: kind 1 draws at 4, 3, 2, 1
    // and 0 times its size over lives 49..45, then at its size.
    if (popup.life >= 45)
        scale = static_cast<float>((popup.life - 45) * (popup.kind == 1 ? 5 : 3)) / 5.0f;
    const float alpha = popup.life < 25 ? static_cast<float>(popup.life) / 25.0f : 1.0f;
    FieldSheets.damage.DrawNumber(
        x + 5 - 5 * popup.digits, popup.y, popup.value, -2, false, popup.digits, popup.kind, scale, alpha);
}

void DrawPanel(int32_t slot, GameObject& player, PlayerSpriteSet& set)
{
    FieldSpriteSheets& s = FieldSheets;
    const CharStatus& status = PartyStatus[static_cast<size_t>(slot)];
    const int32_t x = 9 + 160 * slot;
    const bool hide = ConvActive != 0 || !OptionOverlayClosed();
    // Moves ten pixels a frame, so the panel takes 20 frames to go between 0 and -200 in either
    // direction.
    set.panelOffset = std::clamp(set.panelOffset + (hide ? -kPanelStep : kPanelStep), kPanelHidden, 0);
    const int32_t y = set.panelOffset + 16;

    s.faces.DrawCell(x - 4, y + 1, static_cast<uint32_t>(player.look + 4 * player.type), false, 0);
    TextWriter::Print(x, y + 47, kWhite, 16, 0, "Lv:%2d M:%4dz", player.stats.level + 1, status.money);
    TextWriter::Print(x, y + 63, kWhite, 16, 0, "Chain:%2d", set.chain);
    TextWriter::Print(x + 75, y + 63, kWhite, 16, 0, "MaxCombo:%2d", set.maxCombo);
    s.statusBase.Draw(x - 5, y, nullptr, false, 0);

    int32_t maxHp = player.GetMaxHp();
    // A maximum under 1 is printed as 100, and HudBarWidth then sizes the bar from that value.
    if (maxHp < 1)
        maxHp = 100;
    // The source rectangle starts at x 33 in the bar sheet's HP row and widens by the filled
    // share: 15 of 30 HP shows 57 of 114 pixels.
    const RECT hp { 33, 0, HudBarWidth(player.stats.hp, maxHp, 114) + 33, 11 };
    s.bars.Draw(x + 31, y + 3, &hp, false, 0);
    s.labels.DrawCellScaled(x + 41, y + 3, 0.8f, 0.8f, 2, false);
    TextWriter::Print(x + 85, y + 2, kWhite, 10, 0, "%4d/%4d", player.stats.hp, maxHp);

    int32_t maxSp = player.GetMaxSp();
    if (maxSp < 1)
        maxSp = 100;
    const RECT sp { 33, 12, HudBarWidth(player.stats.sp, maxSp, 114) + 33, 22 };
    s.bars.Draw(x + 31, y + 20, &sp, false, 0);
    s.labels.DrawCell(x + 41, y + 20, 1, false, 0);
    TextWriter::Print(x + 85, y + 20, kWhite, 10, 0, "%4d/%4d", player.stats.sp, maxSp);

    const float share = ExperienceShare(player.stats.exp, player.stats.level);
    const RECT exp { 0, 24, static_cast<int32_t>(share * 147.0f), 33 };
    s.bars.Draw(x - 4, y + 36, &exp, false, 0);
    s.labels.DrawCellScaled(x + 6, y + 37, 0.8f, 0.8f, 0, false);
    TextWriter::Print(x + 115, y + 34, kWhite, 10, 0, "%4.1f%%", static_cast<double>(share * 100.0f));

    TextWriter::Print(x + 5, y - 13, kWhite, 11, 0, "%s", player.name.data());
    RingPictures.skillIcons.DrawCellScaled(
        x + 138, y + 56, 0.5f, 0.5f, static_cast<uint32_t>(status.selectedSkill + 16), false);
    s.labels.DrawCell(x + 107, y + 48, 5, false, 0);
    s.weaponIcons.DrawCellScaled(x + 115, y + 56, 0.5f, 0.5f, static_cast<uint32_t>(status.weapon + 16), false);
}

} // namespace

void ClearPopups()
{
    PopupRing.fill(NumberPopup {});
    NextPopup = 0;
}

void SpawnPopup(const GameObject* object, int32_t value, int32_t kind)
{
    if (object == nullptr)
        return;
    const uint8_t digits = CountDigits(value);
    const int32_t shift = 10 * (digits - 1);
    // Clamped so that an out-of-range NextPopup still indexes the ring.
    NextPopup = std::clamp(NextPopup, 0, static_cast<int32_t>(kPopupCount) - 1);
    // Shifted 10 pixels left for each extra digit and started 140 pixels above height plus depth,
    // with its floor at depth - 40; money starts slower, at vy -1.
    PopupRing[static_cast<size_t>(NextPopup)]
        = NumberPopup { object->x - shift - 5, object->height + object->depth - 140, 0, kind == kPopupMoney ? -1 : -8,
              value, kPopupLife, kind, object->depth - 40, digits };
    NextPopup = (NextPopup + 1) % static_cast<int32_t>(kPopupCount);
}

void UpdateDrawPopups()
{
    for (NumberPopup& popup : PopupRing) {
        if (popup.life > 0)
            MovePopup(popup);
    }
    for (size_t i = 0; i < kPopupCount; ++i) {
        // Starts one past NextPopup and ends on NextPopup itself, so the slot to be overwritten
        // next is drawn last.
        const NumberPopup& popup = PopupRing[(static_cast<size_t>(NextPopup) + 1 + i) % kPopupCount];
        // Popups stay hidden for the last 5 frames of their life.
        if (popup.life > 5)
            DrawPopup(popup);
    }
}

int32_t HudBarWidth(int32_t value, int32_t maximum, int32_t full)
{
    // A maximum under 1 gives an empty bar instead of a division by zero; otherwise, for example,
    // 1 of 40 gives 114 / 40, truncated to 2.
    if (maximum < 1)
        return 0;
    // In 64 bits and clamped: the value may pass the maximum (equipment taken off) or be negative.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t { value } * full / maximum, 0, full));
}

float ExperienceShare(int32_t exp, int32_t level)
{
    // Levels outside the table read its first or last entry, and level 0 counts from 0.
    const int32_t index = std::clamp(level, 0, kExpTableSize - 1);
    const int32_t previous = index > 0 ? ExpTable[static_cast<size_t>(index - 1)] : 0;
    int32_t need = ExpTable[static_cast<size_t>(index)] - previous;
    // A zero or negative gap between entries counts as 100 points.
    if (need < 1)
        need = 100;
    // For example, 900 exp at a level spanning 830..970 gives 70 / 140 = 0.5.
    const float share = static_cast<float>(int64_t { exp } - previous) / static_cast<float>(need);
    return std::clamp(share, 0.0f, 1.0f);
}

void DrawHud()
{
    for (int32_t slot = 0; slot < kPartySlots; ++slot) {
        GameObject* player = PartyObjects[static_cast<size_t>(slot)];
        if (player != nullptr)
            DrawPanel(slot, *player, PartySpriteSets[static_cast<size_t>(slot)]);
    }
}
