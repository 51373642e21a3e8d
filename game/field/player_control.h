#pragma once
#include <cstdint>
#include <optional>

struct GameObject;

// Moving and animating the players of a field under their pads, and the small helpers the other
// field parts call on players.

inline constexpr int32_t kActionNone = 10;
inline constexpr int32_t kActionAttack = 11;
inline constexpr int32_t kActionHurt = 13;

inline constexpr int32_t kMoveStanding = 0;
inline constexpr int32_t kMoveWalking = 1;
inline constexpr int32_t kMoveDashing = 2;
inline constexpr int32_t kMoveInAir = 3;
inline constexpr int32_t kMoveResting = 5;

// Once per play frame: the four party slots' players.
void UpdatePlayers();
void UpdatePlayer(GameObject* p);

// Advances an object's animation by the counter (moveTime or actionTime) and sets its cell.
void StepAnimation(GameObject* object, int32_t* counter);
// The hurt and knock-down sequence of a player (action 13), run by every job machine.
void UpdateHurt(GameObject* p);

// Movement steps of UpdatePlayer.
void StopWhenIdle(GameObject* p);
void ApplyWalkInput(GameObject* p);
void ApplyDashInput(GameObject* p);
void UpdateJumpAndFall(GameObject* p);
void StartAttack(GameObject* p);

// 11 for a ground combo or an air or dash attack, else 10.
int32_t IsAttackAction(const GameObject* p);
// Whether the player's attacks repeat while their buttons are held.
bool HasAutoFire(const GameObject* p);

// which 0 heals HP, 1 restores SP, up to the maximum.
void HealObject(GameObject* object, int32_t amount, int32_t which);
// The base stats lose the temporary changes (agi, luk, vit, int, str, dex) and the changes end.
void RestoreStatChanges(GameObject* object);
// The identifier a swing of this attacker leaves in its targets' hit lists.
uint32_t HitIdentifier(const GameObject* attacker);
// Lets the attacker's next swing hit its targets again: the enemies' lists for a player-side
// attacker (type below 22), else the players'.
void ClearHitsBy(GameObject* attacker, int32_t attackerType);
// Takes a dying object's identifier off every hit list, so that the next object made in its pool
// record is not taken for it.
void ForgetHitsBy(const GameObject* attacker);

// The box a cell of a job's attack hits with.
struct AttackBox {
    int32_t forward = 0;
    int32_t halfWidth = 0;
    int32_t halfHeight = 0;
    int32_t halfDepth = 0;
    int32_t mulNum = 1;
    int32_t mulDen = 1;
    int32_t knockForward = 0;
    int32_t knockUp = 0;
};
// The box of a shown cell in an action; none when the cell does not hit. chargeLevel is the
// acolyte's charge, which grows its box's damage.
std::optional<AttackBox> FindAttackCell(int32_t job, int32_t cell, int32_t action, int32_t chargeLevel);
