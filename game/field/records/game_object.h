#pragma once
#include <array>
#include <cstdint>

#include "game/field/records/ring_menu_state.h"
#include "game/field/records/stat_block.h"

class CellImage;
struct CharStatus;
struct Particle;
struct PlayerSpriteSet;

inline constexpr int kNameBytes = 21;
inline constexpr int kCommandHistory = 40;
inline constexpr int kHitByCount = 30;

// ObjectType ranges of GameObject::type.
inline constexpr int32_t kJobCount = 7; // 0 sordman .. 6 novice
inline constexpr int32_t kFirstPlayerShot = 7;
inline constexpr int32_t kFirstEnemySide = 22;
inline constexpr int32_t kFirstPickup = 80;
inline constexpr int32_t kFirstEquipmentPickup = 96;
inline constexpr int32_t kFirstBreakable = 1000;
inline constexpr int32_t kFirstMoneyPickup = 1200;

// The record of every field actor (player, enemy, NPC, shot, pick-up) and of each save
// character. Fields keep the order of the save file and the peer record.
struct GameObject {
    std::array<char, kNameBytes> name {}; // zero-terminated Shift-JIS
    int32_t active = 0;
    int32_t exitTarget = 0; // field a player asked to leave to, -1 none
    int32_t x = 0;
    int32_t height = 0; // negative is up
    int32_t depth = 0;
    int32_t vx = 0;
    int32_t vheight = 0;
    int32_t vdepth = 0;
    int32_t facing = 0; // 1 left, 0 right
    int32_t cell = 0;
    int32_t type = 0; // ObjectType
    int32_t moveTime = 0;
    int32_t actionTime = 0;
    int32_t animRow = 0;
    int32_t blinkTimer = 0;
    int32_t guardTimer = 0;
    int32_t frameIndex = 0;
    int32_t look = 0; // appearance 0..3
    int32_t reserved = 0;
    RingMenuState ringMenu;
    CellImage* sprite = nullptr; // the object's own picture; no field object loads one
    int32_t moveState = 0;
    int32_t action = 0;
    int32_t pad = 0; // party slot of a player or of a shot's shooter
    int32_t cmdIndex = 0;
    std::array<int32_t, kCommandHistory> cmdHistory {};
    std::array<uint32_t, kHitByCount> hitBy {};
    StatBlock stats;
    Particle* effect = nullptr;
    uint8_t attackFlag = 0;
    int32_t owner = 0; // pad read by a player, -1 for other objects
    PlayerSpriteSet* spriteSet = nullptr;
    GameObject* shooter = nullptr;
    float power = 0.0f; // shot damage multiplier

    // A record with the default stat block of a fresh actor.
    GameObject() = default;
    // All zero, as a cleared pool slot holds it.
    struct Zero { };
    explicit GameObject(Zero)
        : stats(StatBlock::Zero {})
    {
    }

    // Effective stats: the base value plus the bonuses of the equipped items. A null status
    // means the object's own record (GetCharStatus); objects without one use the base values.
    int32_t GetMaxHp(CharStatus* status = nullptr) const;
    int32_t GetMaxSp(CharStatus* status = nullptr) const;
    int32_t GetStr(CharStatus* status = nullptr) const;
    int32_t GetAgi(CharStatus* status = nullptr) const;
    int32_t GetLuk(CharStatus* status = nullptr) const;
    int32_t GetVit(CharStatus* status = nullptr) const;
    int32_t GetInt(CharStatus* status = nullptr) const;
    int32_t GetDex(CharStatus* status = nullptr) const;
    int32_t GetAttack(bool equipmentOnly, CharStatus* status = nullptr) const;
    int32_t GetDefence(CharStatus* status = nullptr) const;
    int32_t GetMagicAttack(bool equipmentOnly, CharStatus* status = nullptr) const;
    int32_t GetMagicDefence(CharStatus* status = nullptr) const;
    int32_t GetCriticalRate(CharStatus* status = nullptr) const;
    int32_t GetAgiValue(CharStatus* status = nullptr) const;
};
