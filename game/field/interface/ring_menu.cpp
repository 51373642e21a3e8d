/*
 * Runs the in-field ring menu through which each player picks skills, raises stats, equips items
 * and uses consumables. UpdateRingMenu is the per-frame entry: it opens the top ring on the ring
 * button, closes on the ring button or button 3, sends an empty category back through
 * BackFromEmpty, and otherwise hands input to UpdateOpenCategory. OpenRingCategory resets a
 * RingMenuState and counts its entries from RingTable or the character's lists, and that count
 * drives both cursor wrapping and drawing. Top, skill, status and item cursors live per pad in
 * RingCursors and survive reopening, while equipment rings use the state's own cursor.
 * DrawRingMenus places each living player's ring or status page relative to the camera.
 */
#include "game/field/interface/ring_menu.h"

#include <algorithm>
#include <cstring>

#include "game/field/interface/healing.h"
#include "game/field/records/char_status.h"
#include "game/field/records/item_database.h"
#include "game/field/records/item_lines.h"
#include "game/field/records/item_names.h"
#include "game/field/records/item_record.h"
#include "game/field/records/object_tables.h"
#include "game/field/records/ring_images.h"
#include "game/field/records/shop_images.h"
#include "game/field/records/skill_names.h"
#include "game/field/records/skill_texts.h"
#include "game/field/stage/field_state.h"
#include "game/framework/game_input.h"
#include "game/framework/key_config_table.h"
#include "game/framework/se_bank.h"
#include "game/framework/text_writer.h"
#include "game/framework/trig_table.h"

namespace {

// Logical button numbers read through IsButtonPushed, then sound ids passed to SeBank::Play.
constexpr uint32_t kButtonCancelRing = 3;
constexpr uint32_t kButtonRing = 6;
constexpr uint32_t kSoundOpen = 13;
constexpr uint32_t kSoundMove = 14;
constexpr uint32_t kSoundBack = 15;
constexpr uint32_t kSoundChoose = 16;
constexpr uint32_t kWhite = 0xFFFFFFFF;
// The status page's rows, one per stat StatOf maps, and the value past which no stat is raised.
constexpr int32_t kStatRows = 6;
constexpr int32_t kStatLimit = 99;
constexpr int32_t kSmallTextPitch = 5; // the small font's advance at size 10

// Builds one job's rows. Top entries with icons 1 to 4 open categories 2 to 5 (skills, status,
// equipment, items) and go back to closed. Equipment entries 5 to 7 open the weapon, armour and
// accessory lists. The status row holds one fixed icon and the item row two. Row 0 stays all zero,
// so category 0 has no entries. Every row except the top goes back to the top ring.
constexpr RingRows JobRows(std::initializer_list<int32_t> skillIcons)
{
    RingRows rows {};
    for (int32_t i = 0; i < 4; ++i)
        rows[kRingTop][static_cast<size_t>(i)] = { i + 1, i + 2, kRingClosed };
    size_t n = 0;
    // Skill icons fill the skill row in the order given, each going back to the top ring. A job
    // passes at most six, the row's length.
    for (const int32_t icon : skillIcons)
        rows[kRingSkills][n++] = { icon, 0, kRingTop };
    rows[kRingStatus][0] = { 27, 0, kRingTop };
    for (int32_t i = 0; i < 3; ++i)
        rows[kRingEquipment][static_cast<size_t>(i)] = { i + 5, i + 6, kRingTop };
    rows[kRingItems][0] = { 31, 0, kRingTop };
    rows[kRingItems][1] = { 30, 0, kRingTop };
    return rows;
}

// Gives each icon number RingTable uses a label and a cell of ring_icon.bmp. Unused numbers keep
// an empty label and cell 0. Numbers 8 to 26 take RingLabelText's label and cell number − 4, so 8
// draws cell 4.
std::array<RingIcon, 32> BuildRingIcons()
{
    std::array<RingIcon, 32> icons {};
    icons.fill(RingIcon { "", 0 });
    icons[1] = { "SKILL", 1 };
    icons[2] = { "STATUS", 2 };
    icons[3] = { "EQUIP", 3 };
    icons[4] = { "ITEM", 23 };
    icons[5] = { "武器", 24 };
    icons[6] = { "防具", 25 };
    icons[7] = { "アクセサリ", 26 };
    for (int32_t label = 8; label <= 26; ++label)
        icons[static_cast<size_t>(label)] = { RingLabelText(label), static_cast<uint32_t>(label - 4) };
    icons[27] = { "status1", 0 };
    icons[28] = { "status2", 1 };
    icons[29] = { "status3", 2 };
    icons[30] = { "SP回復薬", 43 };
    icons[31] = { "HP回復薬", 40 };
    return icons;
}

int32_t PadOf(const GameObject& object) { return std::clamp(object.owner, 0, kPartySlots - 1); }
int32_t JobOf(int32_t type) { return std::clamp(type, 0, kJobCount - 1); }

// Modulo that never goes negative: Wrap(-1, 4) is 3 and Wrap(4, 4) is 0. A count of zero or less
// yields 0, so an empty ring holds its cursor at 0.
int32_t Wrap(int32_t value, int32_t count) { return count > 0 ? ((value % count) + count) % count : 0; }

// A pad GetPad does not return reads as not pushed.
bool Pushed(int32_t pad, uint32_t direction)
{
    const Pad* input = GetGameInput()->GetPad(static_cast<uint32_t>(pad));
    return input != nullptr && input->Check(kPadPushed, direction);
}

// The ring turns one entry on for left and back one for right; both at once cancel out.
bool MoveAlongRing(int32_t pad, int32_t* cursor, int32_t count)
{
    const int32_t step = (Pushed(pad, kPadLeft) ? 1 : 0) - (Pushed(pad, kPadRight) ? 1 : 0);
    if (step == 0)
        return false;
    *cursor = Wrap(*cursor + step, count);
    SeBank::Play(kSoundMove);
    return true;
}

// Rejects a row or entry out of range with null, then clamps the job, so any job number reads some
// job's table.
const RingEntry* EntryOf(int32_t job, int32_t category, int32_t index)
{
    if (category < 0 || category >= kRingRows || index < 0 || index >= kRingEntries)
        return nullptr;
    return &RingTable[static_cast<size_t>(JobOf(job))][static_cast<size_t>(category)][static_cast<size_t>(index)];
}

// Where an empty category goes. The equipment lists have no rows of their own: an empty list
// goes back to the equipment ring.
int32_t BackFromEmpty(int32_t job, int32_t category, int32_t topCursor)
{
    if (category >= kRingWeapons)
        return kRingEquipment;
    // The top cursor indexes the empty category's own row. An empty item ring with the top cursor
    // on 3 reads item-row entry 3, which is all zero, so its back is kRingClosed and the menu
    // closes. A negative category also closes it.
    const RingEntry* entry = EntryOf(job, category, topCursor);
    return entry != nullptr ? entry->back : kRingClosed;
}

// The item list each category shows. Items, and any category other than the three equipment lists,
// read the consumable list.
int32_t ListKindOf(int32_t category)
{
    switch (category) {
    case kRingWeapons:
        return ItemKindWeapon;
    case kRingArmour:
        return ItemKindArmour;
    case kRingAccessories:
        return ItemKindAccessory;
    default:
        return ItemKindConsumable;
    }
}

int32_t* StatOf(StatBlock& stats, int32_t row, int32_t** change)
{
    // Rows Str, Vit, Agi, Int, Dex, Luk; the temporary changes keep the block's order Agi, Luk,
    // Vit, Int, Str, Dex.
    static constexpr std::array<size_t, kStatRows> kChangeIndex = { 4, 2, 0, 3, 5, 1 };
    // Row must be 0 to 5, which the status case keeps by wrapping. Row 1 (Vit) takes
    // kChangeIndex[1] = 2, the Vit place in statChange.
    std::array<int32_t*, kStatRows> bases = { &stats.str, &stats.vit, &stats.agi, &stats.int_, &stats.dex, &stats.luk };
    *change = &stats.statChange[kChangeIndex[static_cast<size_t>(row)]];
    return bases[static_cast<size_t>(row)];
}

// A raise needs enough points and a base under 99; otherwise nothing changes, though the choose
// sound still plays.
void RaiseStat(GameObject& object, int32_t row)
{
    int32_t* change = nullptr;
    int32_t* base = StatOf(object.stats, row, &change);
    // Example: Str 25 with no change costs 25 / 10 + 1 = 3 points.
    const int32_t cost = StatRaiseCost(*base, *change);
    if (cost <= object.stats.statusPoints && *base < kStatLimit) {
        *base += 1;
        object.stats.statusPoints -= cost;
    }
    SeBank::Play(kSoundChoose);
}

// Uses the consumable under the item cursor. Ids 82 to 85 heal through HealObject with their own
// amount and mode, then one copy is removed. entryCount is refreshed so the ring shrinks once a
// slot's last copy is gone.
void UsePotion(RingMenuState& state, GameObject& object, CharStatus& status, int32_t cursor)
{
    if (cursor < 0 || cursor >= kItemSlotCount)
        return;
    const uint32_t id = status.List(ItemKindConsumable)[static_cast<size_t>(cursor)].id;
    // A slot with no copies is skipped, so nothing is used or removed.
    if (status.CountItem(ItemKindConsumable, id) <= 0)
        return;
    switch (id) {
    case 82:
        HealObject(&object, 50, 0);
        break;
    case 83:
        HealObject(&object, 250, 0);
        break;
    case 84:
        HealObject(&object, 150, 1);
        break;
    case 85:
        HealObject(&object, 30, 1);
        break;
    default:
        break;
    }
    status.RemoveItem(ItemKindConsumable, id);
    state.entryCount = status.CountUsedSlots(ItemKindConsumable);
}

// Wears the entry under a list cursor and refreshes the equipment, after which weaponRecord and
// the like follow the new id.
void Equip(CharStatus& status, int32_t category, int32_t cursor)
{
    if (cursor < 0 || cursor >= kItemSlotCount)
        return;
    const int32_t kind = ListKindOf(category);
    const auto id = static_cast<int32_t>(status.List(kind)[static_cast<size_t>(cursor)].id);
    // Only what the database has is worn: the HUD and the stat sums take the equipped id as it is.
    if (!IsKnownItem(kind, id))
        return;
    // The equipment list shown decides which worn slot changes; the three lists never cross.
    if (kind == ItemKindWeapon)
        status.weapon = id;
    else if (kind == ItemKindArmour)
        status.armour = id;
    else
        status.accessory = id;
    status.RefreshEquipment();
    SeBank::Play(kSoundChoose);
}

// Handles one frame of input in an open category. Cancel is checked before movement, and every
// category change returns at once. As a result openTime, which sets the ring's opening radius,
// grows only on frames that stay in the category. A change restarts openTime at 0 through
// OpenRingCategory.
void UpdateOpenCategory(RingMenuState& state, GameObject& object, int32_t pad)
{
    std::array<int32_t, 4>& cursors = RingCursors[static_cast<size_t>(pad)];
    const int32_t job = JobOf(object.type);
    CharStatus* status = GetCharStatus(&object);
    const bool ok = IsButtonPushed(kButtonOk, pad);
    const bool cancel = IsButtonPushed(kButtonCancel, pad);
    switch (state.category) {
    case kRingTop: {
        // Top, skill, status and item cursors are per pad and kept across openings.
        // HighlightedEntry must read the same ones, or the highlight and the input would disagree.
        int32_t& cursor = cursors[kTopCursor];
        if (cancel) {
            const RingEntry* entry = EntryOf(job, kRingTop, cursor);
            // Every top entry goes back to kRingClosed, so cancel here closes the menu through
            // OpenRingCategory.
            OpenRingCategory(&state, entry != nullptr ? entry->back : kRingClosed, job, &object);
            SeBank::Play(kSoundBack);
            return;
        }
        MoveAlongRing(pad, &cursor, state.entryCount);
        if (ok) {
            const RingEntry* entry = EntryOf(job, kRingTop, cursor);
            OpenRingCategory(&state, entry != nullptr ? entry->opens : kRingClosed, job, &object);
            SeBank::Play(kSoundChoose);
            return;
        }
        break;
    }
    case kRingSkills: {
        int32_t& cursor = cursors[kSkillCursor];
        if (cancel) {
            OpenRingCategory(&state, kRingTop, job, &object);
            SeBank::Play(kSoundBack);
            return;
        }
        MoveAlongRing(pad, &cursor, state.entryCount);
        if (ok && status != nullptr && cursor >= 0 && cursor < kSkillSlotCount) {
            status->selectedSkill = status->skills[static_cast<size_t>(cursor)].id;
            state.selectedSkillNumber = status->selectedSkill % 32;
            SeBank::Play(kSoundChoose);
        }
        break;
    }
    case kRingStatus: {
        int32_t& cursor = cursors[kStatusCursor];
        if (cancel) {
            OpenRingCategory(&state, kRingTop, job, &object);
            SeBank::Play(kSoundBack);
            return;
        }
        // The status page moves with down and up instead of left and right, so up from row 0 wraps
        // to row 5.
        const int32_t step = (Pushed(pad, kPadDown) ? 1 : 0) - (Pushed(pad, kPadUp) ? 1 : 0);
        if (step != 0) {
            cursor = Wrap(cursor + step, kStatRows);
            SeBank::Play(kSoundMove);
        }
        // The row is wrapped once more so StatOf always indexes 0 to 5, whatever the stored cursor
        // holds.
        if (ok)
            RaiseStat(object, Wrap(cursor, kStatRows));
        break;
    }
    case kRingEquipment:
        if (cancel) {
            OpenRingCategory(&state, kRingTop, job, &object);
            SeBank::Play(kSoundBack);
            return;
        }
        // Equipment rings use state.cursor, which OpenRingCategory resets, so they start at entry
        // 0 on each open.
        MoveAlongRing(pad, &state.cursor, state.entryCount);
        if (ok) {
            const RingEntry* entry = EntryOf(job, kRingEquipment, state.cursor);
            // A missing entry leaves the menu on the equipment ring instead of closing it.
            OpenRingCategory(&state, entry != nullptr ? entry->opens : kRingEquipment, job, &object);
            SeBank::Play(kSoundChoose);
            return;
        }
        break;
    case kRingItems: {
        int32_t& cursor = cursors[kItemCursor];
        if (cancel) {
            OpenRingCategory(&state, kRingTop, job, &object);
            SeBank::Play(kSoundBack);
            return;
        }
        MoveAlongRing(pad, &cursor, state.entryCount);
        if (ok && status != nullptr)
            UsePotion(state, object, *status, cursor);
        break;
    }
    case kRingWeapons:
    case kRingArmour:
    case kRingAccessories:
        if (cancel) {
            // Cancel from a list returns to the equipment ring, whose cursor restarts at 0.
            OpenRingCategory(&state, kRingEquipment, job, &object);
            SeBank::Play(kSoundBack);
            return;
        }
        MoveAlongRing(pad, &state.cursor, state.entryCount);
        if (ok && status != nullptr)
            Equip(*status, state.category, state.cursor);
        break;
    default:
        break;
    }
    state.openTime += 1;
}

// Text centred on x in the small font.
void PrintCentred(int32_t x, int32_t y, const char* text)
{
    // Width is the byte count times the pitch: "SKILL" is 25 wide, so it starts 12 left of x.
    const auto width = static_cast<int32_t>(std::strlen(text)) * kSmallTextPitch;
    TextWriter::Print(x - width / 2, y, kWhite, 10, 0, "%s", text);
}

// Returns the cursor UpdateOpenCategory moves for the current category, so the drawn highlight and
// the ring's turn follow the input.
int32_t HighlightedEntry(const RingMenuState& state, int32_t pad)
{
    const std::array<int32_t, 4>& cursors = RingCursors[static_cast<size_t>(pad)];
    switch (state.category) {
    case kRingTop:
        return cursors[kTopCursor];
    case kRingSkills:
        return cursors[kSkillCursor];
    case kRingStatus:
        return cursors[kStatusCursor];
    case kRingItems:
        return cursors[kItemCursor];
    default:
        return state.cursor;
    }
}

// On for 20 frames, off for 20, driven by FieldSubStateTimer.
bool BlinkOn() { return (FieldSubStateTimer / 20) % 2 == 0; }

// Draws skill slot i with icon cell id + 16, its SP cost when nonzero, and a blinking mark on the
// selected skill. The highlighted slot also shows its name, or an empty one if the id has no name
// record.
void DrawSkillEntry(int32_t x, int32_t y, int32_t job, const CharStatus& status, int32_t i, bool highlighted)
{
    if (i >= kSkillSlotCount)
        return;
    const int32_t id = status.skills[static_cast<size_t>(i)].id;
    RingPictures.skillIcons.DrawCell(x, y, static_cast<uint32_t>(id + 16), false, 0);
    // SkillSPCost has six columns, so any later slot shows no cost.
    const int32_t cost = i < 6 ? SkillSPCost[static_cast<size_t>(job)][static_cast<size_t>(i)] : 0;
    if (cost != 0)
        TextWriter::Print(x + 28, y + 20, kWhite, 10, 0, "%2dSP", cost);
    if (id == status.selectedSkill && BlinkOn())
        RingPictures.statusParts.DrawCell(x, y, 12, false, 0);
    if (highlighted) {
        const SkillName* name = FindSkillName(static_cast<uint32_t>(id));
        PrintCentred(x + 16, y + 36, name != nullptr ? name->name : "");
    }
}

void DrawItemEntry(int32_t x, int32_t y, const CharStatus& status, int32_t i, bool highlighted)
{
    if (i >= kItemSlotCount)
        return;
    const ItemSlot& slot = status.List(ItemKindConsumable)[static_cast<size_t>(i)];
    // Consumable ids map to cells by id − 42: 82 draws cell 40 and 85 cell 43, the cells of
    // RingIcons entries 31 and 30.
    RingPictures.icons.DrawCell(x, y, slot.id - 42, false, 0);
    TextWriter::Print(x + 28, y + 20, kWhite, 10, 0, "x%2d", slot.count);
    if (highlighted)
        PrintCentred(x + 16, y + 36, ItemName(ItemKindConsumable, static_cast<int32_t>(slot.id)));
}

void DrawEquipmentEntry(int32_t x, int32_t y, int32_t category, const CharStatus& status, int32_t i, bool highlighted)
{
    if (i >= kItemSlotCount)
        return;
    const int32_t kind = ListKindOf(category);
    auto id = static_cast<int32_t>(status.List(kind)[static_cast<size_t>(i)].id);
    // Ids outside 0 to 999 draw nothing at all.
    if (id < 0 || id > 999)
        return;
    const int32_t equipped = kind == ItemKindWeapon ? status.weapon
        : kind == ItemKindArmour                    ? status.armour
                                                    : status.accessory;
    // The worn check uses the real id, before accessories above 8 are folded onto icon cell 8 + 16
    // = 24.
    const bool isEquipped = id == equipped;
    if (kind == ItemKindAccessory && id > 8)
        id = 8;
    CellImage& sheet = kind == ItemKindWeapon ? ShopPictures.weaponIcons
        : kind == ItemKindArmour              ? ShopPictures.armourIcons
                                              : ShopPictures.accessoryIcons;
    sheet.DrawCell(x, y, static_cast<uint32_t>(id + 16), false, 0);
    if (isEquipped && BlinkOn())
        RingPictures.statusParts.DrawCell(x, y, 12, false, 0);
    // Item lines appear only when the database has the record.
    if (const ItemRecord* item = FindItem(id, kind))
        DrawItemLines(x, y, *item);
    if (highlighted)
        PrintCentred(x + 16, y + 36, ItemName(kind, id));
}

} // namespace

// One set of rows per job, in job order. Each call lists that job's skill-ring icons, which
// RingIcons labels.
const std::array<RingRows, kJobCount> RingTable = {
    JobRows({ 8, 9, 10 }),
    JobRows({ 11, 12, 13, 14 }),
    JobRows({ 15, 16 }),
    JobRows({ 17, 18, 19 }),
    JobRows({ 24, 25 }),
    JobRows({ 20, 21, 22, 23 }),
    JobRows({ 26 }),
};

const std::array<RingIcon, 32> RingIcons = BuildRingIcons();

const std::array<std::array<int32_t, 6>, kJobCount> SkillSPCost = { {
    { 8, 15, 10, 0, 0, 0 },
    { 10, 18, 12, 9, 0, 0 },
    { 8, 15, 0, 0, 0, 0 },
    { 10, 15, 18, 0, 0, 0 },
    { 4, 25, 0, 0, 0, 0 },
    { 5, 12, 15, 5, 0, 0 },
    { 0, 0, 0, 0, 0, 0 },
} };

// Example: base 25 with no change costs 3, while base 40 with a change of 30 costs 2, since only
// the 10 above the change count.
int32_t StatRaiseCost(int32_t base, int32_t change) { return (base - change) / 10 + 1; }

// Zeroes angle, openTime, cursor and the reserved fields, and stores the category as given even
// outside 0 to 8. entryCount comes from the category's source. Closed or unknown categories get 0,
// which UpdateRingMenu turns into a move away on the next frame.
void OpenRingCategory(RingMenuState* state, int32_t category, int32_t job, GameObject* object)
{
    if (state == nullptr)
        return;
    state->angle = state->reserved = state->openTime = state->reserved2 = 0;
    state->cursor = 0;
    state->category = category;
    state->entryCount = 0;
    const CharStatus* status = GetCharStatus(object);
    switch (category) {
    case kRingTop:
    case kRingEquipment: {
        // A row holds six entries; the count never runs on into the next row.
        const RingRows& rows = RingTable[static_cast<size_t>(JobOf(job))];
        for (const RingEntry& entry : rows[static_cast<size_t>(category)]) {
            if (entry.icon == 0)
                break;
            state->entryCount += 1;
        }
        break;
    }
    case kRingSkills:
        // Skills and lists count from the character's status. An object without one gives an empty
        // ring.
        state->entryCount = status != nullptr ? status->CountSkills() : 0;
        break;
    case kRingStatus:
        state->entryCount = kStatRows;
        break;
    case kRingItems:
    case kRingWeapons:
    case kRingArmour:
    case kRingAccessories:
        state->entryCount = status != nullptr ? status->CountUsedSlots(ListKindOf(category)) : 0;
        break;
    default:
        break;
    }
}

void UpdateRingMenu(RingMenuState* state, GameObject* object)
{
    if (state == nullptr || object == nullptr)
        return;
    const int32_t pad = PadOf(*object);
    const int32_t job = JobOf(object->type);
    // While closed only the ring button is read. Opening returns, so the frame that opens the ring
    // reads no other input.
    if (state->category == kRingClosed) {
        if (IsButtonPushed(kButtonRing, pad)) {
            OpenRingCategory(state, kRingTop, job, object);
            SeBank::Play(kSoundOpen);
        }
        return;
    }
    // Ring or button 3 close from any category at once. Only category is set; the other fields
    // wait for the next open to reset them.
    if (IsButtonPushed(kButtonRing, pad) || IsButtonPushed(kButtonCancelRing, pad)) {
        state->category = kRingClosed;
        SeBank::Play(kSoundBack);
        return;
    }
    // An empty category is left on its next update, before any input is read. Lists return to the
    // equipment ring, and others follow BackFromEmpty with the top cursor.
    if (state->entryCount == 0) {
        const int32_t top = RingCursors[static_cast<size_t>(pad)][kTopCursor];
        OpenRingCategory(state, BackFromEmpty(job, state->category, top), job, object);
        return;
    }
    UpdateOpenCategory(*state, *object, pad);
}

void DrawRingMenus()
{
    // Empty slots and members at 0 hp draw no menu.
    for (GameObject* player : PartyObjects) {
        if (player == nullptr || player->stats.hp == 0)
            continue;
        const int32_t category = player->ringMenu.category;
        // The status category shows the status page in place of a ring, 91 left of the player's
        // screen x.
        if (category == kRingStatus)
            DrawStatusPage(player->x - CameraX - 91, player->depth - 280, player, nullptr);
        else if (category != kRingClosed)
            DrawRingMenu(
                &player->ringMenu, player->x - CameraX - 16, player->depth + player->height, player->type, player);
    }
}

void DrawRingMenu(RingMenuState* state, int32_t x, int32_t y, int32_t type, GameObject* object)
{
    if (state == nullptr || object == nullptr)
        return;
    // The ring's y is never less than 260 for the top ring and 250 for others.
    y = std::max(y, state->category == kRingTop ? 260 : 250);
    const int32_t count = state->entryCount;
    if (state->category == kRingClosed || count <= 0)
        return;
    const int32_t pad = PadOf(*object);
    const int32_t job = JobOf(type);
    const int32_t highlighted = HighlightedEntry(*state, pad);
    // The angle is one of 256 steps. The target is the highlighted entry's share of the circle: 4
    // entries with entry 1 highlighted give 1 × 256 / 4 = 64.
    auto angle = static_cast<uint32_t>(state->angle) & 0xFF;
    TurnAngleToward(&angle, static_cast<uint32_t>(Wrap(highlighted * 256 / count, 256)), 10);
    state->angle = static_cast<int32_t>(angle);
    // The radius follows openTime up to 10, so a ring spreads outward over its first ten frames in
    // a category.
    const int32_t r = std::min(state->openTime, 10);
    const CharStatus* status = GetCharStatus(object);

    for (int32_t i = 0; i < count; ++i) {
        // Entry i sits i shares behind the ring's angle, less a quarter turn of 64. Once the angle
        // reaches its target, the highlighted entry settles at index 192: with 4 entries and entry
        // 1 highlighted, 64 − 64 − 64 wraps to 192.
        const auto a = static_cast<size_t>(Wrap(state->angle - (i * 256) / count - 64, 256));
        const int32_t ex = x + TrigCosTable[a] * r / 40;
        // The sine part is halved, so the ring is half as tall as it is wide, and it is lifted 212
        // above y.
        const int32_t ey = y + (TrigSinTable[a] * r / 40) / 2 - 212;
        const bool isHighlighted = i == highlighted;
        switch (state->category) {
        case kRingTop:
        case kRingEquipment: {
            const RingEntry* entry = EntryOf(job, state->category, i);
            if (entry == nullptr || entry->icon <= 0 || entry->icon >= static_cast<int32_t>(RingIcons.size()))
                break;
            const RingIcon& icon = RingIcons[static_cast<size_t>(entry->icon)];
            RingPictures.icons.DrawCell(ex, ey, icon.cell, false, 0);
            PrintCentred(ex + 16, ey - 12, icon.text);
            break;
        }
        case kRingSkills:
            if (status != nullptr)
                DrawSkillEntry(ex, ey, job, *status, i, isHighlighted);
            break;
        case kRingItems:
            if (status != nullptr)
                DrawItemEntry(ex, ey, *status, i, isHighlighted);
            break;
        case kRingWeapons:
        case kRingArmour:
        case kRingAccessories:
            if (status != nullptr)
                DrawEquipmentEntry(ex, ey, state->category, *status, i, isHighlighted);
            break;
        default:
            break;
        }
    }
}
