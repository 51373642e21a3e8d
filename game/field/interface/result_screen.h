#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "game/framework/anim_object.h"

struct ItemRecord;

// The result screen a reported quest ends with: the animation of "Resource/BMP/Result/Result.dat",
// the clear time, the best chain and combo, a rank from D to S and the reward every member gets.

enum ResultStepValue : int32_t {
    kResultStart = 0,
    kResultAnimating = 1,
    kResultWaiting = 2, // for button 1
    kResultRewardShown = 3,
    kResultFinished = 4,
};

// Deleted by DeleteResultScreen while the engine runs, never by the program's exit: its textures
// go with the engine, which stops first.
extern AnimObjectSet* ResultAnim;
extern int32_t ResultStep;
extern int32_t ResultTimer; // frames in the current step
extern int32_t ResultRank; // 0 D, 1 C, 2 B, 3 A, 4 S
extern const ItemRecord* ResultReward; // null: nothing is given
extern int32_t RewardCount; // copies for each member: stage x 2 + 1
extern int32_t BestChain; // capped at 10
extern int32_t ComboScore; // best combo / 5, capped at 40

struct RewardItem {
    int32_t id;
    int32_t kind;
};
extern const std::array<std::array<RewardItem, 5>, 9> RewardTable; // [stage][rank]

// Made at every field set-up (the previous set goes first), so each stage starts from step 0.
void CreateResultScreen();
void DeleteResultScreen();
// The same when the engine that owned the textures has already stopped.
void ForgetResultScreen();
// The index-th top-level object of the set; null for a null set or an index out of range.
AnimObject* GetResultObject(AnimObjectSet* set, size_t index);
int32_t ComputeRank();
// One step a frame; false once the screen has finished.
bool UpdateResultScreen();
void DrawResultScreen();
