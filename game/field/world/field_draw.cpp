/*
 * Draws every active pooled object from back to front: shadows, optional hit-box outlines,
 * sprites, guard and change bars, enemy HP gauges, combo text, NPC bubbles and charge numbers.
 * DrawFieldObjects first builds a bit mask of party slots whose acolyte is in actions 14 to 16. It
 * then sorts pointers to the whole pool by depth, breaking ties by address, and hands each active
 * object to DrawObject. Every screen position subtracts CameraX and CameraY, which are read here
 * and never set.
 */
#include "game/field/world/field_draw.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/math_table.h"
#include "engine/render2d/line2d.h"
#include "game/field/actors/acolyte_machine.h"
#include "game/field/interface/field_sprites.h"
#include "game/field/records/enemy_data.h"
#include "game/field/records/object_tables.h"
#include "game/field/records/player_sprite_set.h"
#include "game/field/stage/field_state.h"
#include "game/framework/option_switches.h"
#include "game/framework/scene_globals.h"
#include "game/framework/text_writer.h"

namespace {

// Job type numbers, used only in comparisons against object.type.
constexpr int32_t kSordman = 0, kAcolyte = 1, kThief = 2, kMagician = 5;
// A moveState of 5 picks the resting hit box and hides type 51's sprite.
constexpr int32_t kResting = 5;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBackFaceColour = 0xFF000064;
constexpr uint32_t kFrontFaceColour = 0xFF0000FF;
constexpr uint32_t kAxisColour = 0xFF00FFFF;
constexpr int32_t kGaugeWidth = 60;
// The guard timer value at which the guard bar is full.
constexpr int32_t kGuardFrames = 885;
// Kept when neither the player table nor the enemy data supplies a box for the type.
constexpr HitBox kDefaultBox { 0, 0, 0, 30 };

// IsPlayer covers 0 to kJobCount-1, and each other test is an inclusive type range.
bool IsPlayer(int32_t type) { return type >= 0 && type < kJobCount; }
bool IsNpc(int32_t type) { return type >= 27 && type <= 31; }
bool IsItem(int32_t type) { return type >= 80 && type <= 85; }
bool IsEquipment(int32_t type) { return type >= 96 && type <= 767; }
bool IsBreakable(int32_t type) { return type >= 1000 && type <= 1003; }
bool IsMoney(int32_t type) { return type >= 1200 && type <= 1209; }

HitBox BodyBox(const GameObject& object)
{
    const int resting = object.moveState == kResting ? 1 : 0;
    HitBox box = kDefaultBox;
    // Player types index PlayerHitBoxTable directly, guarded by its size. Enemy types look up the
    // enemy data and keep the default when nothing is found. Types between the two ranges keep the
    // default.
    if (object.type >= 0 && object.type < static_cast<int32_t>(PlayerHitBoxTable.size())) {
        box = PlayerHitBoxTable[static_cast<size_t>(object.type)][static_cast<size_t>(resting)];
    } else if (object.type >= kFirstEnemyType) {
        if (const HitBox* found = GetEnemyData().FindHitBox(object.type, resting))
            box = *found;
    }
    // Pick-ups stand on their own foot lines.
    if (IsItem(object.type) || IsMoney(object.type))
        box.footOffset = 14;
    else if (IsEquipment(object.type))
        box.footOffset = 30;
    else if (IsBreakable(object.type))
        box.footOffset = 15;
    return box;
}

bool HasShadow(const GameObject& object)
{
    const int32_t type = object.type;
    // Types 11 to 13, types 50 to 53, and type 49 in moveState 2 draw no shadow.
    return !((type >= 11 && type <= 13) || (type == 49 && object.moveState == 2) || (type >= 50 && type <= 53));
}

bool IsDead(const GameObject& object) { return object.stats.hp == 0; }

// A bar's right edge: value out of maximum over `full` pixels from `left`, never past empty or
// full (values pass their maximum once equipment comes off, and may be negative).
int32_t BarRight(int64_t value, int64_t maximum, int32_t full, int32_t left)
{
    // A zero or negative maximum gives an empty bar instead of a division by zero.
    if (maximum <= 0)
        return left;
    // Using int64 keeps value * full from overflowing. For example, a guard timer of 442 out of
    // 885 over 60 pixels gives 29, so the right edge is 5 + 29 = 34.
    return left + static_cast<int32_t>(std::clamp<int64_t>(value * full / maximum, 0, full));
}

void DrawOutlines(const GameObject& object, const HitBox& hb)
{
    const float x = static_cast<float>(object.x - CameraX);
    const float hw = static_cast<float>(hb.halfWidth);
    const float hh = static_cast<float>(hb.halfHeight);
    // The back face sits halfDepth further up the screen and is 1.6 half-widths wide; the front
    // face is halfDepth lower and full width. Both are raised 30 pixels.
    const float back = static_cast<float>(object.height + object.depth - hb.halfDepth - CameraY);
    const float backLeft = x - 0.8f * hw;
    PushRectOutline(backLeft, back - 30, backLeft + 1.6f * hw, back - 2 * hh - 30, 0, kBackFaceColour);
    const float front = static_cast<float>(object.height + object.depth + hb.halfDepth - CameraY);
    PushRectOutline(x - hw, front - 30, x + hw, front - 2 * hh - 30, 0, kFrontFaceColour);
    // The axis runs from the ground point at depth up to the raised point at depth plus height.
    PushLine(x, static_cast<float>(object.depth - CameraY - 30), x,
        static_cast<float>(object.height + object.depth - CameraY - 31), 0, kAxisColour);
}

void DrawGauges(GameObject& player)
{
    CellImage& bars = FieldSheets.bars;
    const int32_t x = player.x - CameraX - 30;
    const int32_t base = player.depth + player.height - CameraY;
    // Only sordmen and thieves show a guard bar.
    if ((player.type == kSordman || player.type == kThief) && player.guardTimer > 0) {
        const RECT guard { 5, 24, BarRight(player.guardTimer, kGuardFrames, kGaugeWidth, 5), 30 };
        bars.Draw(x, base - 160, &guard, false, 0);
    }
    StatBlock& stats = player.stats;
    if (stats.changeTimer > 0) {
        // A zero start is raised to 1 in the player's own stats. The bar then divides by 1 and is
        // clamped to full.
        if (stats.changeTimerStart == 0)
            stats.changeTimerStart = 1;
        const RECT change { 5, 24, BarRight(stats.changeTimer, stats.changeTimerStart, kGaugeWidth, 5), 30 };
        bars.Draw(x, base - 155, &change, false, 0);
    }
}

int32_t ChargeOf(const GameObject& player)
{
    // A pad outside the party slots gives a charge of 0 instead of reading outside ChargeLevel.
    return player.pad >= 0 && player.pad < kPartySlots ? ChargeLevel[static_cast<size_t>(player.pad)] : 0;
}

void DrawChargeNumber(int32_t x, int32_t y, int32_t charge)
{
    FieldSheets.damage.DrawNumber(x, y, charge, -3, false, 2, 0, 1.0f, 1.0f);
}

void DrawPlayerSprite(const GameObject& player, int32_t x, int32_t y)
{
    if (player.spriteSet == nullptr)
        return;
    int32_t cell = player.cell;
    size_t sheet = 0;
    // Cells from 66 on come from the second sheet: cell 70 draws cell 4 of sheet 1.
    if (cell >= 66) {
        sheet = 1;
        cell -= 66;
    }
    // A full charge holds its pose on the charged cell.
    if (ChargeOf(player) == 5 && (player.cell == 43 || player.cell == 79) && player.type != kSordman) {
        sheet = 0;
        cell = 64;
    }
    player.spriteSet->sheets[sheet].DrawCell(x, y, static_cast<uint32_t>(cell), player.facing != 0, 0);
}

void DrawObject(GameObject& object, uint32_t targetMask)
{
    const int32_t type = object.type;
    const bool player = IsPlayer(type);
    // A player on the way out stays hidden until the next field; a blinking one every other frame.
    if (player && (object.exitTarget >= 0 || (object.blinkTimer < 0 && object.blinkTimer % 2 != 0)))
        return;
    SpriteInfo info;
    uint32_t flag = 0;
    GetSpriteInfo(type, &info, &flag);
    const HitBox hb = BodyBox(object);
    const int32_t w = info.cellWidth;
    const int32_t h = info.cellHeight;
    int32_t cell = object.cell;
    // NPCs, items, equipment and money take their cell from the sprite info rather than from the
    // object's animation cell.
    if (IsNpc(type) || IsItem(type) || IsEquipment(type) || IsMoney(type))
        cell = info.cell;
    const bool flip = object.facing != 0;

    if (HasShadow(object)) {
        if (player) {
            // A dead player's shadow goes from frameIndex 4 on, and the sprite from frameIndex 5.
            if (!(IsDead(object) && object.frameIndex >= 4))
                FieldSheets.shadow.DrawCell(object.x - CameraX - 90, object.depth - CameraY - 180, 0, flip, 0);
        } else if (info.sheet != nullptr) {
            // Other objects draw cell 0 of their own sheet at the foot line, without height.
            info.sheet->DrawCell(
                object.x - w / 2 - CameraX, hb.footOffset - h + object.depth - CameraY - 30, 0, false, 0);
        }
        // Outlines are drawn only for objects that have a shadow, and only when the option is
        // exactly 1.
        if (GetOptinoData().drawHitBoxes == 1)
            DrawOutlines(object, hb);
    }

    if (player) {
        // Gauges and target cursors are pushed before the sprite.
        DrawGauges(object);
        if (targetMask != 0)
            DrawTargetCursors(&object, targetMask);
        // A thief with an odd guard timer skips its sprite and everything after it on that frame.
        if (type == kThief && object.guardTimer % 2 != 0)
            return;
    }
    // A resting type 51 keeps its shadow but draws nothing further.
    if (type == 51 && object.moveState == kResting)
        return;

    const int32_t X = object.x - w / 2 - CameraX;
    // The cell is centred on x, with its bottom on the foot line at depth + footOffset, raised by
    // height and shifted up 30.
    const int32_t Y = object.depth - h + hb.footOffset - CameraY + object.height - 30;
    if (player) {
        if (!(IsDead(object) && object.frameIndex >= 5))
            DrawPlayerSprite(object, X, Y);
    } else if (IsBreakable(type)) {
        // Each breakable type owns 5 cells from type 1000 on: type 1002 at cell 3 draws cell 13.
        FieldSheets.breakObject.DrawCell(X, Y, static_cast<uint32_t>(5 * type - 5000 + object.cell), flip, 0);
    } else if (type == 52 && cell >= 16) {
        FieldSheets.enemy52b.DrawCell(X, Y, static_cast<uint32_t>(cell - 16), flip, 0);
    } else if (info.sheet != nullptr && type != 53) {
        info.sheet->DrawCell(X, Y, static_cast<uint32_t>(cell), flip, 0);
    }

    const int32_t gaugeY = object.depth - (2 * hb.halfHeight + 70) + object.height - CameraY;
    // Only types from kFirstEnemyType to 79 with positive HP get an HP gauge.
    if (type >= kFirstEnemyType && type <= 79 && object.stats.hp > 0) {
        const RECT base { 0, 0, 57, 5 };
        FieldSheets.gaugeBase.Draw(object.x - CameraX - 29, gaugeY, &base, false, 0);
        const int32_t maxHp = object.GetMaxHp();
        if (maxHp > 0) {
            // The bar is at least 1 pixel wide, so a nearly empty gauge still shows. For example,
            // 30 of 120 HP over 56 pixels gives 14.
            const RECT bar { 1, 1, std::max(1, BarRight(object.stats.hp, maxHp, 56, 0)), 4 };
            FieldSheets.gaugeBar.Draw(object.x - CameraX - 28, gaugeY + 1, &bar, false, 0);
        }
    }

    if (player && object.spriteSet != nullptr && object.spriteSet->combo != 0) {
        const double t = object.spriteSet->comboTimer;
        // The rise grows with the square of the combo timer: 60 gives 60*50*60/3600 = 50. Below
        // about 38 it stays at the 20 floor.
        const int32_t rise = std::max(20, static_cast<int32_t>(std::trunc(t * 50.0 * t / 3600.0)));
        TextWriter::Print(
            object.x - CameraX - 49, gaugeY + rise - 25, kWhite, 10, 0, "%3d Combo!!", object.spriteSet->combo);
    }

    if (IsNpc(type) && CurrentStage != 0) {
        // The bubble bobs over a 16-bit angle that wraps rather than overflowing.
        const uint32_t angle = (static_cast<uint32_t>(SceneFrameCounter) * 2000u) & 0xFFFFu;
        const int32_t bob = static_cast<int32_t>(std::trunc(MathSin(angle) * 10.0f));
        FieldSheets.bubbles.DrawCell(X + 65, bob + object.height + object.depth - h + hb.footOffset - CameraY - 70,
            static_cast<uint32_t>(std::max(CurrentQuestState - 2, 0)), false, 0);
    }

    // Only players carry a charge; every other object uses 0.
    const int32_t charge = player ? ChargeOf(object) : 0;
    // A magician in actions 14 to 17 shows its charge even when it is 0. An acolyte shows it only
    // in action 11 or 18, with a non-zero charge, during frames 0 to 2.
    if (type == kMagician && object.action >= 14 && object.action <= 17)
        DrawChargeNumber(X + 32, Y + 30, charge);
    else if (type == kAcolyte && (object.action == 11 || object.action == 18) && charge != 0 && object.frameIndex <= 2)
        DrawChargeNumber(X + 70, Y + 30, charge);
}

} // namespace

int32_t CompareDepth(const GameObject* a, const GameObject* b)
{
    // A smaller depth sorts first, so it is drawn earlier and further back.
    if (a->depth != b->depth)
        return a->depth < b->depth ? -1 : 1;
    // Equal depths fall back to address order, giving std::sort a strict total order and the same
    // order every frame.
    return a < b ? -1 : (a > b ? 1 : 0);
}

void DrawTargetCursors(const GameObject* player, uint32_t mask)
{
    if (player == nullptr)
        return;
    const int32_t x = player->x - CameraX;
    const int32_t y = player->depth - CameraY + player->height;
    // The pointer cell is the player's pad number.
    FieldSheets.playerPointer.DrawCell(x - 15, y - 192, static_cast<uint32_t>(player->pad), false, 0);
    int32_t k = 0;
    for (size_t slot = 0; slot < kPartySlots; ++slot) {
        // A slot counts only when its bit is set in the mask and its AllyTarget is this player.
        if ((mask >> slot & 1u) == 0 || AllyTarget[slot] != player)
            continue;
        // Each cursor steps 3 pixels right and down from the last: the first sits at +3, the
        // second at +6.
        k += 3;
        const int32_t cx = k + x - 18;
        const int32_t cy = y + k - 175;
        FieldSheets.targetCursor.DrawCell(cx, cy, static_cast<uint32_t>(slot), false, 0);
        if (ChargeLevel[slot] != 0)
            DrawChargeNumber(cx + 32, cy + 5, ChargeLevel[slot]);
    }
}

void DrawFieldObjects()
{
    uint32_t targetMask = 0;
    for (size_t slot = 0; slot < kPartySlots; ++slot) {
        const GameObject* player = PartyObjects[slot];
        // Bits are set for acolytes in actions 14 to 16.
        if (player != nullptr && player->type == kAcolyte && player->action >= 14 && player->action <= 16)
            targetMask |= 1u << slot;
    }
    // Pointers are sorted while the pool itself stays in place; inactive objects are sorted too
    // but skipped when drawing.
    std::array<GameObject*, kObjectPoolSize> order {};
    for (size_t i = 0; i < kObjectPoolSize; ++i)
        order[i] = &ObjectPool[i];
    std::sort(
        order.begin(), order.end(), [](const GameObject* a, const GameObject* b) { return CompareDepth(a, b) < 0; });
    for (GameObject* object : order) {
        if (object->active != 0)
            DrawObject(*object, targetMask);
    }
}
