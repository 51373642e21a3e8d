/*
 * Checks the shop's rules through UpdateShop with scripted keys. It covers which purchases open a
 * confirmation, that trades move money and items only on yes, and that full lists refuse while
 * consumables stack. It also covers that worn equipment is not sold, how cursors wrap past empty
 * cells, and how the shared menu and the closing work with two players. Each test places players,
 * sets ShopKind and money, and aims cursors straight at grid items before pushing keys.
 */
#include "game/field/interface/shop.h"

#include "game/field/interface/conversation.h"
#include "game/field/records/item_record.h"
#include "platform/input/dik_codes.h"
#include "tests/support/field/conversation_test_support.h"

namespace {

// Pad 0: arrows, Z for OK, X for cancel. Pad 1: Y H G J, W for OK, E for cancel.
constexpr uint32_t kOk0 = DIK_Z;
constexpr uint32_t kCancel0 = DIK_X;
constexpr uint32_t kOk1 = DIK_W;
constexpr uint32_t kCancel1 = DIK_E;

class ShopTest : public fieldtest::InputFieldTest {
protected:
    void SetUp() override
    {
        InputFieldTest::SetUp();
        // Each test starts in the shop sub-state with every slot in the menu.
        FieldSubState = kFieldShop;
        ResetShops();
    }
    // One pushed key and one UpdateShop, both handed to the fixture's Press.
    static void Shop(uint32_t key) { Press(key, UpdateShop); }

    // Puts slot 0's buy or sell cursor on the item.
    static void Aim(size_t slot, int32_t mode, int32_t id)
    {
        // Sets the mode too, so the slot starts browsing in buy or sell. The current ShopKind's
        // grid is searched row by row, and the first matching cell is taken.
        ShopPlayerState& state = ShopState[slot];
        state.mode = mode;
        for (int32_t y = 0; y < kShopRows; ++y) {
            for (int32_t x = 0; x < kShopColumns; ++x) {
                if (ShopGrid[static_cast<size_t>(ShopKind)][static_cast<size_t>(y)][static_cast<size_t>(x)] != id)
                    continue;
                (mode == kShopBuy ? state.buyX : state.sellX) = x;
                (mode == kShopBuy ? state.buyY : state.sellY) = y;
                return;
            }
        }
        // An id that is not on the grid fails the test instead of leaving the cursor where it was.
        FAIL() << "item " << id << " is not on the grid";
    }
};

// One purchase attempt. Job is the player type given to PlacePlayer, and shop is both ShopKind and
// the item kind that owned adds under. Allowed says whether OK should open the confirmation.
struct BuyCase {
    const char* name;
    int32_t job;
    int32_t shop;
    int32_t id;
    int32_t money;
    bool owned;
    bool allowed;
};

TEST_F(ShopTest, BuyingAsksForMoneyTheJobAndAnItemNotOwnedYet)
{
    // Item 1 costs 500, so 499 is refused and 500 is allowed. The potion held already is still
    // allowed because the items shop skips the ownership check.
    const BuyCase cases[] = {
        { "novice, thief dagger", 6, kShopWeapons, 64, 1000, false, true },
        { "novice, sword", 6, kShopWeapons, 0, 1000, false, false },
        { "thief, thief dagger", 2, kShopWeapons, 65, 1000, false, true },
        { "sordman, magician's staff", 0, kShopWeapons, 160, 1000, false, false },
        { "sordman, sword", 0, kShopWeapons, 1, 1000, false, true },
        { "too dear", 0, kShopWeapons, 1, 499, false, false },
        { "just enough", 0, kShopWeapons, 1, 500, false, true },
        { "owned already", 0, kShopWeapons, 3, 100000, true, false },
        { "magician, armour", 5, kShopArmour, 7, 30000, false, true },
        { "merchant, accessory", 4, kShopAccessories, 8, 10000, false, true },
        { "owned armour", 1, kShopArmour, 2, 30000, true, false },
        { "potion held already", 3, kShopItems, 82, 8, true, true },
        { "potion too dear", 3, kShopItems, 83, 99, false, false },
    };
    for (const BuyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh field, player, shop state and money, so nothing carries over
        // between cases.
        fieldtest::ResetField();
        GameObject* player = fieldtest::PlacePlayer(0, 300, 300, c.job);
        FieldSubState = kFieldShop;
        ShopKind = c.shop;
        ResetShops();
        CharStatus& status = *GetCharStatus(player);
        status.money = c.money;
        if (c.owned)
            status.AddItem(c.shop, static_cast<uint32_t>(c.id));
        Aim(0, kShopBuy, c.id);
        // A single OK while browsing either opens the confirmation with yes selected or is
        // refused, leaving both values at 0.
        Shop(kOk0);
        EXPECT_EQ(ShopState[0].confirming, c.allowed ? 1 : 0);
        EXPECT_EQ(ShopState[0].yes, c.allowed ? 1 : 0);
    }
}

TEST_F(ShopTest, AConfirmedPurchaseIsPaidAndNoBuysNothing)
{
    GameObject* player = fieldtest::PlacePlayer(0, 300, 300, 0);
    CharStatus& status = *GetCharStatus(player);
    status.money = 1000;
    ShopKind = kShopWeapons;
    Aim(0, kShopBuy, 1);
    // OK opens the confirmation with yes selected and left flips it to no, so the next OK closes
    // it without paying.
    Shop(kOk0);
    Shop(DIK_LEFT);
    EXPECT_EQ(ShopState[0].yes, 0);
    Shop(kOk0);
    EXPECT_EQ(ShopState[0].confirming, 0);
    EXPECT_EQ(status.money, 1000);
    EXPECT_EQ(status.CountItem(ItemKindWeapon, 1), 0);

    // The second round: OK opens, then OK on yes pays 500 of the 1000 and keeps the slot in buy
    // mode.
    Shop(kOk0);
    Shop(kOk0);
    EXPECT_EQ(status.money, 500);
    EXPECT_EQ(status.CountItem(ItemKindWeapon, 1), 1);
    EXPECT_EQ(ShopState[0].mode, kShopBuy);

    Aim(0, kShopBuy, 2);
    status.money = 5000;
    Shop(kOk0);
    // The first cancel closes only the confirmation; the second leaves buy mode for the menu.
    Shop(kCancel0);
    EXPECT_EQ(ShopState[0].confirming, 0);
    EXPECT_EQ(ShopState[0].mode, kShopBuy) << "cancel leaves the confirmation only";
    EXPECT_EQ(status.money, 5000);
    Shop(kCancel0);
    EXPECT_EQ(ShopState[0].mode, kShopMenu);
}

TEST_F(ShopTest, AFullListTakesNothingAndIsNotPaidForButAHeldPotionStacks)
{
    GameObject* player = fieldtest::PlacePlayer(0, 300, 300, 0);
    CharStatus& status = *GetCharStatus(player);
    for (uint32_t id = 0; id < 8; ++id)
        status.AddItem(ItemKindArmour, id == 7 ? 100 : id); // 7 not owned, but no room
    status.money = 30000;
    ShopKind = kShopArmour;
    Aim(0, kShopBuy, 7);
    // Armour 7 passes CanBuy because it is affordable and not held, so the confirmation opens; the
    // failing AddItem on yes then leaves both money and list unchanged.
    Shop(kOk0);
    ASSERT_EQ(ShopState[0].confirming, 1);
    Shop(kOk0);
    EXPECT_EQ(status.money, 30000);
    EXPECT_EQ(status.CountItem(ItemKindArmour, 7), 0);

    // Eight consumables fill that list too, yet buying potion 83, which is already held, raises
    // its count to 2 and pays 100 of the 30000.
    for (const uint32_t id : { 82u, 83u, 84u, 85u, 86u, 87u, 88u, 89u })
        status.AddItem(ItemKindConsumable, id);
    ShopKind = kShopItems;
    Aim(0, kShopBuy, 83);
    Shop(kOk0);
    Shop(kOk0);
    EXPECT_EQ(status.CountItem(ItemKindConsumable, 83), 2);
    EXPECT_EQ(status.money, 29900);
}

TEST_F(ShopTest, SellingRefusesWornEquipmentAndPaysTheSellPrice)
{
    GameObject* player = fieldtest::PlacePlayer(0, 300, 300, 0);
    CharStatus& status = *GetCharStatus(player);
    status.AddItem(ItemKindArmour, 4);
    status.AddItem(ItemKindArmour, 5);
    status.armour = 4;
    status.money = 0;
    ShopKind = kShopArmour;
    // Armour 4 is worn, 6 is not held, and 5 is held but not worn, so only the third OK opens a
    // confirmation; yes then pays 5000 from 0.
    Aim(0, kShopSell, 4);
    Shop(kOk0);
    EXPECT_EQ(ShopState[0].confirming, 0) << "the armour it wears";
    Aim(0, kShopSell, 6);
    Shop(kOk0);
    EXPECT_EQ(ShopState[0].confirming, 0) << "not owned";
    Aim(0, kShopSell, 5);
    Shop(kOk0);
    ASSERT_EQ(ShopState[0].confirming, 1);
    Shop(kOk0);
    EXPECT_EQ(status.money, 5000);
    EXPECT_EQ(status.CountItem(ItemKindArmour, 5), 0);
}

TEST_F(ShopTest, CursorsWrapAndGoOnPastEmptyCells)
{
    fieldtest::PlacePlayer(0, 300, 300, 0);
    ShopKind = kShopWeapons;
    ShopPlayerState& state = ShopState[0];
    state.mode = kShopBuy;
    // Row 2 has goods only in columns 0-7, so right from 7 wraps to 0 and left from 0 wraps back
    // to 7.
    state.buyX = 7;
    state.buyY = 2;
    Shop(DIK_RIGHT);
    EXPECT_EQ(state.buyX, 0) << "columns 8-15 of row 2 are empty";
    Shop(DIK_LEFT);
    EXPECT_EQ(state.buyX, 7);
    state.buyX = 8;
    // Column 8 holds goods only in rows 0 and 1: down from row 1 skips rows 2 and 3 to reach 0,
    // and up from 0 skips 3 and 2 to reach 1.
    state.buyY = 1;
    Shop(DIK_DOWN);
    EXPECT_EQ(state.buyY, 0) << "rows 2 and 3 have nothing in column 8";
    Shop(DIK_UP);
    EXPECT_EQ(state.buyY, 1);

    ShopKind = kShopItems;
    // The items grid fills only columns 0-3 of row 0. Down comes back round to row 0 after four
    // steps, and right from 3 wraps past columns 4-15 to 0.
    state.buyX = 3;
    state.buyY = 0;
    Shop(DIK_DOWN);
    EXPECT_EQ(state.buyY, 0) << "a whole turn over empty rows stays put";
    Shop(DIK_RIGHT);
    EXPECT_EQ(state.buyX, 0);
}

TEST_F(ShopTest, TheMenuPlayerChoosesForEveryoneAndTheShopClosesWhenAllAreDone)
{
    GameObject* first = fieldtest::PlacePlayer(0, 300, 300, 0);
    GameObject* second = fieldtest::PlacePlayer(1, 360, 300, 1);
    // Slot 1 talked, so it is the menu slot and only pad 1 drives the menu. Pad 0's right is
    // ignored, while G and J move slot 1's cursor left and right.
    ConvPlayer = second;
    ShopKind = kShopArmour;
    Shop(DIK_RIGHT);
    EXPECT_EQ(ShopState[1].menuCursor, 1) << "only the player who talked moves the menu";
    Shop(DIK_G);
    EXPECT_EQ(ShopState[1].menuCursor, 3) << "left from buy wraps to leave";
    Shop(DIK_J);
    EXPECT_EQ(ShopState[1].menuCursor, 1);
    // OK from slot 1 sets both present slots to buy.
    Shop(kOk1);
    EXPECT_EQ(ShopState[0].mode, kShopBuy);
    EXPECT_EQ(ShopState[1].mode, kShopBuy);

    // Both cancel back to the menu, then J twice moves the cursor from buy to sell to leave. OK
    // then sets both slots done, and the shop closes in that same frame.
    Shop(kCancel0);
    Shop(kCancel1);
    ASSERT_EQ(ShopState[1].mode, kShopMenu);
    Shop(DIK_J);
    Shop(DIK_J);
    Shop(kOk1);
    EXPECT_EQ(ShopState[0].mode, kShopDone);
    EXPECT_EQ(FieldSubState, kFieldPlay) << "everyone chose leave";

    // One leaves, the other still shops.
    FieldSubState = kFieldShop;
    ResetShops();
    // With mixed modes, slot 0 in done ignores OK, cancel brings it back to the menu, and OK there
    // joins slot 1's buy mode.
    ShopState[0].mode = kShopDone;
    ShopState[1].mode = kShopBuy;
    Shop(kOk0);
    EXPECT_EQ(FieldSubState, kFieldShop);
    Shop(kCancel0);
    EXPECT_EQ(ShopState[0].mode, kShopMenu);
    Shop(kOk0);
    EXPECT_EQ(ShopState[0].mode, kShopBuy) << "back in, a player joins the others' mode";
    // With both slots set done by hand, one more UpdateShop closes the shop.
    ShopState[0].mode = kShopDone;
    Shop(kCancel1);
    ShopState[1].mode = kShopDone;
    Frame();
    UpdateShop();
    EXPECT_EQ(FieldSubState, kFieldPlay);
    (void)first;
}

TEST_F(ShopTest, CancelInTheMenuClosesTheShop)
{
    // A lone player is the menu slot, so its cancel closes the shop.
    fieldtest::PlacePlayer(0, 300, 300, 0);
    Shop(kCancel0);
    EXPECT_EQ(FieldSubState, kFieldPlay);
}

} // namespace
