#pragma once
#include <array>
#include <cstdint>

// The four shops of the town (field sub-state 7). Up to four players shop at once, each with an
// own cursor and confirmation on the one grid of the shop's goods.
enum ShopKindValue : int32_t {
    kShopWeapons = 0,
    kShopArmour = 1,
    kShopAccessories = 2,
    kShopItems = 3,
};
extern int32_t ShopKind; // the shop open now; the same numbers as the item kinds

inline constexpr int32_t kShopColumns = 16;
inline constexpr int32_t kShopRows = 4;
using ShopGoods = std::array<std::array<int32_t, kShopColumns>, kShopRows>; // item ids, -1 empty
extern const std::array<ShopGoods, 4> ShopGrid; // by shop kind

// One party slot's place in the shop.
struct ShopPlayerState {
    int32_t mode = 0; // 0 menu, 1 buy, 2 sell, 3 done
    int32_t menuCursor = 1; // 1 buy, 2 sell, 3 leave
    int32_t buyX = 0;
    int32_t buyY = 0;
    int32_t sellX = 0;
    int32_t sellY = 0;
    int32_t confirming = 0;
    uint8_t yes = 0; // 1: yes is selected
};
inline constexpr int32_t kShopMenu = 0;
inline constexpr int32_t kShopBuy = 1;
inline constexpr int32_t kShopSell = 2;
inline constexpr int32_t kShopDone = 3;
extern std::array<ShopPlayerState, 4> ShopState;

// Every slot back to the menu, before a shop opens.
void ResetShops();
void UpdateShop();
void DrawShop();
