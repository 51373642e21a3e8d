/*
 * Runs the town shop screen for up to four party slots at once, each shop kind having a fixed grid
 * of goods. While every present slot is in menu mode, one slot drives a shared buy, sell or leave
 * menu. Otherwise each slot runs its own buy or sell cursor, with a yes/no confirmation that moves
 * items and money on that player's CharStatus. UpdateShop chooses between these two steps each
 * frame, then returns to field play once every present slot is done. DrawShop reads the same
 * ShopState and ShopKind to paint the grid, the menu, or each slot's panel, cursor and
 * confirmation.
 */
#include "game/field/interface/shop.h"

#include "game/field/interface/conversation.h"
#include "game/field/interface/field_sub_state.h"
#include "game/field/records/char_status.h"
#include "game/field/records/item_database.h"
#include "game/field/records/item_lines.h"
#include "game/field/records/item_record.h"
#include "game/field/records/object_tables.h"
#include "game/field/records/ring_images.h"
#include "game/field/records/shop_images.h"
#include "game/field/stage/field_state.h"
#include "game/framework/game_input.h"
#include "game/framework/key_config_table.h"
#include "game/framework/se_bank.h"
#include "game/framework/text_writer.h"

// ItemUnder and CanBuy read this value as it is, while Goods and DrawShop fall back to 0 (weapons)
// when it is outside 0-3.
int32_t ShopKind = 0;
// Indexed by party slot, which is also the PartyObjects index and the pad number; slots without a
// party object are skipped by every update.
std::array<ShopPlayerState, 4> ShopState {};

namespace {

// Sound bank numbers for moving a cursor or toggling yes/no, refusing or cancelling, opening a
// confirmation, moving the menu, and finishing a choice or trade.
constexpr uint32_t kSoundMove = 14;
constexpr uint32_t kSoundRefuse = 15;
constexpr uint32_t kSoundConfirm = 16;
constexpr uint32_t kSoundMenuMove = 43;
constexpr uint32_t kSoundDone = 44;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// Every cell starts at -1, so any cell BuildGrids leaves alone is empty: cursors skip it and
// DrawShop leaves it blank.
constexpr ShopGoods EmptyGoods()
{
    ShopGoods goods {};
    for (auto& row : goods)
        row.fill(-1);
    return goods;
}

// Weapons fill all 16 columns of rows 0 and 1 and columns 0-7 of rows 2 and 3; armour and
// accessories use only row 0. The items shop has four goods in row 0, and their column order (82,
// 85, 83, 84) differs from their id order.
constexpr std::array<ShopGoods, 4> BuildGrids()
{
    std::array<ShopGoods, 4> grids { EmptyGoods(), EmptyGoods(), EmptyGoods(), EmptyGoods() };
    // Weapons: the sordman's and merchant's blades, the acolyte's and magician's, the thief's,
    // the archer's.
    for (int32_t k = 0; k < 8; ++k) {
        grids[kShopWeapons][0][static_cast<size_t>(k)] = k;
        // Column k+8 holds 128+k, so column 8 of row 0 is id 128.
        grids[kShopWeapons][0][static_cast<size_t>(k + 8)] = 128 + k;
        grids[kShopWeapons][1][static_cast<size_t>(k)] = 32 + k;
        grids[kShopWeapons][1][static_cast<size_t>(k + 8)] = 160 + k;
        grids[kShopWeapons][2][static_cast<size_t>(k)] = 64 + k;
        grids[kShopWeapons][3][static_cast<size_t>(k)] = 96 + k;
        grids[kShopArmour][0][static_cast<size_t>(k)] = k;
    }
    // Nine accessories, in columns 0-8 of row 0.
    for (int32_t k = 0; k < 9; ++k)
        grids[kShopAccessories][0][static_cast<size_t>(k)] = k;
    grids[kShopItems][0][0] = 82;
    grids[kShopItems][0][1] = 85;
    grids[kShopItems][0][2] = 83;
    grids[kShopItems][0][3] = 84;
    return grids;
}

// A slot counts as present only while PartyObjects has an object there; every loop over slots uses
// this test.
bool Exists(size_t slot) { return PartyObjects[slot] != nullptr; }

const ShopGoods& Goods()
{
    // An out-of-range kind falls back to the weapons grid instead of indexing past the array.
    const int32_t kind = ShopKind >= 0 && ShopKind < 4 ? ShopKind : 0;
    return ShopGrid[static_cast<size_t>(kind)];
}

int32_t GoodAt(int32_t x, int32_t y)
{
    // Off-grid coordinates read as empty, the same as a -1 cell.
    if (x < 0 || x >= kShopColumns || y < 0 || y >= kShopRows)
        return -1;
    return Goods()[static_cast<size_t>(y)][static_cast<size_t>(x)];
}

// The party slot of the player who opened the shop by talking; the first player without one.
size_t MenuSlot()
{
    // The talker's pad number doubles as its party slot, and it is used only when it is in range
    // and that slot is present.
    if (ConvPlayer != nullptr && ConvPlayer->pad >= 0 && ConvPlayer->pad < kPartySlots
        && Exists(static_cast<size_t>(ConvPlayer->pad)))
        return static_cast<size_t>(ConvPlayer->pad);
    for (size_t slot = 0; slot < kPartySlots; ++slot) {
        if (Exists(slot))
            return slot;
    }
    // Reached only when no slot is present; UpdateShop and DrawShop call MenuSlot only after AllIn
    // has found one.
    return 0;
}

// True when every present slot is in the mode. An empty party gives false, so neither the menu
// step nor the close fires with nobody present.
bool AllIn(int32_t mode)
{
    bool any = false;
    for (size_t slot = 0; slot < kPartySlots; ++slot) {
        if (!Exists(slot))
            continue;
        any = true;
        if (ShopState[slot].mode != mode)
            return false;
    }
    return any;
}

bool Pushed(size_t slot, uint32_t direction)
{
    // A slot that has no pad counts as not pushed.
    const Pad* pad = GetGameInput()->GetPad(static_cast<uint32_t>(slot));
    return pad != nullptr && pad->Check(kPadPushed, direction);
}

// -1, 0 or 1 from a pair of opposite pushes; both at once cancel out.
int32_t Steps(size_t slot, uint32_t minus, uint32_t plus)
{
    return (Pushed(slot, plus) ? 1 : 0) - (Pushed(slot, minus) ? 1 : 0);
}

// Moves one coordinate of a grid cursor, going on past empty cells; after a whole turn over
// nothing but empty cells it stays where it was.
void MoveCursor(int32_t* x, int32_t* y, int32_t dx, int32_t dy)
{
    // The loop runs at most one full lap of the moving axis: 16 steps across or 4 down. Each step
    // also rewraps the other coordinate, which stays put because one of dx and dy is 0 at every
    // call.
    const int32_t span = dx != 0 ? kShopColumns : kShopRows;
    int32_t nx = *x;
    int32_t ny = *y;
    for (int32_t step = 0; step < span; ++step) {
        // The double modulo keeps negative steps in range: from column 0 going left,
        // ((0-1)%16+16)%16 = 15. For example, at (7, 2) in the weapons grid going right, columns
        // 8-15 of row 2 are empty, so the ninth step wraps to column 0 (id 64).
        nx = ((nx + dx) % kShopColumns + kShopColumns) % kShopColumns;
        ny = ((ny + dy) % kShopRows + kShopRows) % kShopRows;
        // The start cell comes round again on the last step, so with nothing else on the line the
        // cursor lands back on itself. If the start cell is itself empty, the loop ends without
        // moving.
        if (GoodAt(nx, ny) >= 0) {
            *x = nx;
            *y = ny;
            return;
        }
    }
}

// Only the menu slot moves the cursor or chooses, and its choice applies to every present slot.
// The cursor value doubles as the mode number, so leave (3) sets kShopDone.
void UpdateMenu()
{
    const size_t menu = MenuSlot();
    ShopPlayerState& state = ShopState[menu];
    const int32_t step = Steps(menu, kPadLeft, kPadRight);
    if (step != 0) {
        // Wraps 1-3 around; the +3 keeps the dividend non-negative. From 1 going left,
        // (1-1-1+3)%3+1 = 3; from 3 going right, (3-1+1+3)%3+1 = 1.
        state.menuCursor = (state.menuCursor - 1 + step + 3) % 3 + 1;
        SeBank::Play(kSoundMenuMove);
    }
    if (IsButtonPushed(kButtonOk, static_cast<int32_t>(menu))) {
        const int32_t mode = state.menuCursor;
        for (size_t slot = 0; slot < kPartySlots; ++slot) {
            if (Exists(slot)) {
                ShopState[slot].mode = mode;
                // Clears any leftover confirmation so that each slot enters the new mode browsing.
                ShopState[slot].confirming = 0;
            }
        }
        SeBank::Play(kSoundDone);
    } else if (IsButtonPushed(kButtonCancel, static_cast<int32_t>(menu))) {
        // Cancel here closes the whole shop for every player at once.
        SetFieldSubState(kFieldPlay);
        SeBank::Play(kSoundRefuse);
    }
}

// Money is checked first for every shop; after that the items shop allows anything affordable, so
// a held consumable can be bought again.
bool CanBuy(const GameObject& player, const CharStatus& status, const ItemRecord& item)
{
    if (item.buy > status.money)
        return false;
    if (ShopKind == kShopItems)
        return true;
    const bool jobAllowed
        = item.jobMask == -1 || (player.type >= 0 && player.type < 32 && ((item.jobMask >> player.type) & 1) != 0);
    // Equipment can be bought only while none of it is held.
    return jobAllowed && status.CountItem(item.kind, static_cast<uint32_t>(item.id)) == 0;
}

bool CanSell(const CharStatus& status, const ItemRecord& item)
{
    // Holding none of the item means there is nothing to sell.
    if (status.CountItem(item.kind, static_cast<uint32_t>(item.id)) <= 0)
        return false;
    switch (item.kind) {
    // Equipment that is being worn, meaning its id is the equipped id, cannot be sold; other kinds
    // sell freely once held.
    case ItemKindWeapon:
        return status.weapon != item.id;
    case ItemKindArmour:
        return status.armour != item.id;
    case ItemKindAccessory:
        return status.accessory != item.id;
    default:
        return true;
    }
}

// Reads the cursor that the mode uses; outside buy mode that is the sell cursor. An empty cell
// gives null.
const ItemRecord* ItemUnder(const ShopPlayerState& state)
{
    const bool buying = state.mode == kShopBuy;
    const int32_t id = GoodAt(buying ? state.buyX : state.sellX, buying ? state.buyY : state.sellY);
    return id >= 0 ? FindItem(id, ShopKind) : nullptr;
}

// Runs while a slot's confirmation is open. Left or right flips yes/no before the buttons are
// read, so a flip and an OK in the same frame act on the new choice. Either button closes the
// confirmation, and OK wins when both are pushed.
void Confirm(size_t slot, ShopPlayerState& state, CharStatus& status, const ItemRecord* item)
{
    if (Pushed(slot, kPadLeft) || Pushed(slot, kPadRight)) {
        state.yes = state.yes != 0 ? 0 : 1;
        SeBank::Play(kSoundMove);
    }
    const bool ok = IsButtonPushed(kButtonOk, static_cast<int32_t>(slot));
    const bool cancel = IsButtonPushed(kButtonCancel, static_cast<int32_t>(slot));
    if (!ok && !cancel)
        return;
    state.confirming = 0;
    // Nothing changes on cancel, on no, or when the cursor's cell has no record.
    if (!ok || state.yes == 0 || item == nullptr) {
        SeBank::Play(kSoundRefuse);
        return;
    }
    const auto id = static_cast<uint32_t>(item->id);
    if (state.mode == kShopBuy) {
        // A full list takes nothing, and nothing is paid.
        if (!status.AddItem(item->kind, id)) {
            SeBank::Play(kSoundRefuse);
            return;
        }
        // Money is paid only after AddItem has succeeded, and the mode stays buy so the player can
        // go on shopping.
        status.AddMoney(-item->buy);
    } else {
        status.RemoveItem(item->kind, id);
        // One held item is removed and the record's sell price is added.
        status.AddMoney(item->sell);
    }
    SeBank::Play(kSoundDone);
}

// The browsing step of buy or sell mode. Each mode keeps its own cursor, so returning to a mode
// finds its cursor where it was left.
void Browse(size_t slot, ShopPlayerState& state, const GameObject& player, const CharStatus& status)
{
    const bool buying = state.mode == kShopBuy;
    int32_t* x = buying ? &state.buyX : &state.sellX;
    int32_t* y = buying ? &state.buyY : &state.sellY;
    const int32_t dx = Steps(slot, kPadLeft, kPadRight);
    const int32_t dy = Steps(slot, kPadUp, kPadDown);
    if (dx != 0 || dy != 0) {
        // Moves horizontally, then vertically, each move skipping empty cells; a single sound
        // plays for the frame.
        if (dx != 0)
            MoveCursor(x, y, dx, 0);
        if (dy != 0)
            MoveCursor(x, y, 0, dy);
        SeBank::Play(kSoundMove);
    }
    if (IsButtonPushed(kButtonOk, static_cast<int32_t>(slot))) {
        const ItemRecord* item = ItemUnder(state);
        const bool can = item != nullptr && (buying ? CanBuy(player, status, *item) : CanSell(status, *item));
        if (can) {
            // Yes is preselected, so a second OK completes the trade.
            state.confirming = 1;
            state.yes = 1;
            SeBank::Play(kSoundConfirm);
        } else {
            SeBank::Play(kSoundRefuse);
        }
    } else if (IsButtonPushed(kButtonCancel, static_cast<int32_t>(slot))) {
        // Only this slot returns to the menu while the others keep their modes; the shared menu
        // runs again only once all present slots are back in it.
        state.mode = kShopMenu;
        SeBank::Play(kSoundRefuse);
    }
}

// The per-slot step, used while not every present slot is in the menu.
void UpdatePlayer(size_t slot)
{
    ShopPlayerState& state = ShopState[slot];
    GameObject* player = PartyObjects[slot];
    CharStatus* status = GetCharStatus(player);
    switch (state.mode) {
    case kShopMenu:
        // A slot that is back in the menu while others shop does not get the menu. Instead, OK
        // copies another present slot's mode, and the highest-numbered such slot wins. With no
        // other slot present, it stays in the menu.
        if (IsButtonPushed(kButtonOk, static_cast<int32_t>(slot))) {
            for (size_t other = 0; other < kPartySlots; ++other) {
                if (other != slot && Exists(other))
                    state.mode = ShopState[other].mode;
            }
        }
        break;
    case kShopBuy:
    case kShopSell:
        // A player without a status record can neither browse nor trade.
        if (status == nullptr)
            break;
        if (state.confirming != 0)
            Confirm(slot, state, *status, ItemUnder(state));
        else
            Browse(slot, state, *player, *status);
        break;
    case kShopDone:
        // A slot that chose leave waits, or goes back to the menu on cancel.
        if (IsButtonPushed(kButtonCancel, static_cast<int32_t>(slot)))
            state.mode = kShopMenu;
        break;
    default:
        break;
    }
}

// The icon, the strength and the bonus lines of one item, drawn upwards from (x, y).
void DrawGood(int32_t x, int32_t y, const ItemRecord& item)
{
    // Equipment icons start 16 cells into their sheets, so id 0 draws cell 16. Consumables use the
    // ring icons at cell id-42, so id 82 draws cell 40.
    const auto cell = static_cast<uint32_t>(item.id + 16);
    switch (item.kind) {
    case ItemKindWeapon:
        ShopPictures.weaponIcons.DrawCell(x, y - 20, cell, false, 0);
        break;
    case ItemKindArmour:
        ShopPictures.armourIcons.DrawCell(x, y - 20, cell, false, 0);
        break;
    case ItemKindAccessory:
        ShopPictures.accessoryIcons.DrawCell(x, y - 20, cell, false, 0);
        break;
    default:
        RingPictures.icons.DrawCell(x, y - 20, static_cast<uint32_t>(item.id - 42), false, 0);
        return; // a consumable has no strength to show
    }
    DrawItemLines(x, y, item);
}

} // namespace

// Built once from BuildGrids and indexed by shop kind.
const std::array<ShopGoods, 4> ShopGrid = BuildGrids();

// This also puts every menuCursor back on buy and every cursor back at (0, 0).
void ResetShops() { ShopState.fill(ShopPlayerState {}); }

// While all present slots are in the menu, only the menu slot acts; otherwise each present slot
// runs its own step.
void UpdateShop()
{
    if (AllIn(kShopMenu)) {
        UpdateMenu();
    } else {
        for (size_t slot = 0; slot < kPartySlots; ++slot) {
            if (Exists(slot))
                UpdatePlayer(slot);
        }
    }
    // This check follows the update, so a leave chosen from the menu closes the shop in the same
    // frame.
    if (AllIn(kShopDone))
        SetFieldSubState(kFieldPlay);
}

void DrawShop()
{
    // Clamped the same way as Goods, so the background and the goods' records come from the same
    // kind.
    const int32_t kind = ShopKind >= 0 && ShopKind < 4 ? ShopKind : 0;
    ShopPictures.backgrounds[static_cast<size_t>(kind)].Draw(0, 0, nullptr, false, 0);
    for (int32_t r = 0; r < kShopRows; ++r) {
        for (int32_t c = 0; c < kShopColumns; ++c) {
            const int32_t id = GoodAt(c, r);
            // Each good is drawn at x = 40 * column, y = 325 + 32 * row, so column 3 of row 1
            // draws at (120, 357).
            if (const ItemRecord* item = id >= 0 ? FindItem(id, kind) : nullptr)
                DrawGood(40 * c, 325 + 32 * r, *item);
        }
    }
    if (AllIn(kShopMenu)) {
        // The menu picture moves 128 px per cursor step: buy at x 256, sell at 384, leave at 512.
        ShopPictures.selectDeside.DrawCell((ShopState[MenuSlot()].menuCursor + 1) * 128, 256, 0, false, 0);
        return;
    }
    for (size_t slot = 0; slot < kPartySlots; ++slot) {
        const ShopPlayerState& state = ShopState[slot];
        if (!Exists(slot) || (state.mode != kShopBuy && state.mode != kShopSell))
            continue;
        // Each slot gets a panel 128 px apart starting at x 64, so slot 0 is at 64 and slot 3 at
        // 448.
        const int32_t x = 64 + 128 * static_cast<int32_t>(slot);
        const bool buying = state.mode == kShopBuy;
        ShopPictures.selectDeside.DrawCell(x, 445, buying ? 1 : 2, false, 0);
        // Shows the price of the good under the cursor in a six-wide field with a z suffix; an
        // empty cell shows no price.
        if (const ItemRecord* item = ItemUnder(state))
            TextWriter::Print(x + 29, 455, kWhite, 20, 0, "%6dz", buying ? item->buy : item->sell);
        const int32_t column = buying ? state.buyX : state.sellX;
        const int32_t row = buying ? state.buyY : state.sellY;
        // The slot number picks the cursor's cell, and the cursor sits 16 px left of the good it
        // points at.
        ShopPictures.cursors.DrawCell(40 * column - 16, 325 + 32 * row, static_cast<uint32_t>(slot), false, 0);
        if (state.confirming != 0) {
            ShopPictures.selectDeside.DrawCell(x, 397, 3, false, 0);
            // The slot's own cursor marks yes at x-20 or no at x+44.
            ShopPictures.cursors.DrawCell(state.yes != 0 ? x - 20 : x + 44, 405, static_cast<uint32_t>(slot), false, 0);
        }
    }
}
