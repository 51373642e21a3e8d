#pragma once
#include <cstdint>

struct GameObject;

// Action and move states of GameObject::action and ::moveState shared by players and enemies.
inline constexpr int32_t kActionNone = 10;
inline constexpr int32_t kActionAttack = 11;
inline constexpr int32_t kActionHurt = 13;

inline constexpr int32_t kMoveStanding = 0;
inline constexpr int32_t kMoveWalking = 1;
inline constexpr int32_t kMoveDashing = 2;
inline constexpr int32_t kMoveInAir = 3;
inline constexpr int32_t kMoveResting = 5;

// Stepping an object through the rows of its animation table, shared by players, enemies and the
// hits that stop or restart them.

// Advances an object's animation by the counter (moveTime or actionTime) and sets its cell.
void StepAnimation(GameObject* object, int32_t* counter);
// 11 for a ground combo or an air or dash attack, else 10.
int32_t IsAttackAction(const GameObject* p);
