#pragma once
#include <cstdint>

struct GameObject;

// Direction commands read from the last 40 frames of a player's pad, newest entry at cmdIndex.
// Direction codes are the pad bits: 0 neutral, 1 up, 2 down, 4 left, 8 right and their sums.
inline constexpr int32_t kDirNeutral = 0;
inline constexpr int32_t kDirUp = 1;
inline constexpr int32_t kDirDown = 2;
inline constexpr int32_t kDirLeft = 4;
inline constexpr int32_t kDirRight = 8;

// Appends this frame's directions of the player's pad to its history.
void RecordCommandFrame(GameObject* p);
// How many entries equal to value there are in a row, starting skip entries before the newest
// and going back in time, at most max.
int32_t CountHistoryRun(const GameObject* p, int32_t value, int32_t skip, int32_t max);

bool IsUpDownCommand(const GameObject* p); // up, then down held now
bool IsDownUpCommand(const GameObject* p); // down, then up held now
bool IsDoubleTapDown(const GameObject* p);
bool IsDoubleTapUp(const GameObject* p);
bool IsDoubleTapForward(const GameObject* p); // either side tapped twice: the dash
bool IsQuarterCircleForward(GameObject* p); // down, down-forward, forward; may turn the player
bool IsArcUpForward(GameObject* p); // up, up-forward, forward; may turn the player

// Jump while resting stands up; jump after up-then-down lies down to rest.
void CheckRestCommand(GameObject* p);

// Answers of TryStartSkill.
inline constexpr int32_t kSkillStarted = 1;
inline constexpr int32_t kSkillShortOfSp = 2;
inline constexpr int32_t kPlainAttack = 0;
inline constexpr int32_t kNoCommand = 3;
// What the buttons pushed this frame ask for: a skill paid with SP (its action set), a skill
// recognised but not affordable, a plain attack, or nothing.
int32_t TryStartSkill(GameObject* p);

// The skill slots 1-4 of each job (slot k starts action 13 + k): which it has, as bits 1, 2, 4,
// 8, and what each costs in SP. The ring menu shows the same costs.
inline constexpr int32_t kSkillSlots = 4;
int32_t SkillSlotMask(int32_t job);
// 0 for a slot the job lacks or a job outside the table; slot counts from 1.
int32_t SkillSlotCost(int32_t job, int32_t slot);

// The player's pad and its logical buttons (weak 1, strong 2, jump 3, skill 4, shortcut 5).
bool PlayerDirHeld(const GameObject* p, uint32_t dirBits);
bool PlayerDirPushed(const GameObject* p, uint32_t dirBits); // taken by the pad this frame
uint32_t PlayerPadMask(const GameObject* p);
bool PlayerButtonPushed(const GameObject* p, uint32_t button);
bool PlayerButtonHeld(const GameObject* p, uint32_t button);
