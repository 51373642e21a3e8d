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

// Jump while resting stands up; jump after up-then-down lies down to rest.
void CheckRestCommand(GameObject* p);

// Answers of TryStartSkill.
inline constexpr int32_t kSkillStarted = 1;
inline constexpr int32_t kSkillShortOfSp = 2;
inline constexpr int32_t kPlainAttack = 0;
inline constexpr int32_t kNoCommand = 3;
// What the buttons pushed this frame ask for. Skills are not learned yet, so the answer is a
// plain attack while an attack button is down and nothing otherwise.
int32_t TryStartSkill(GameObject* p);

// The player's pad and its logical buttons (weak 1, strong 2, jump 3, skill 4, shortcut 5).
bool PlayerDirHeld(const GameObject* p, uint32_t dirBits);
uint32_t PlayerPadMask(const GameObject* p);
bool PlayerButtonPushed(const GameObject* p, uint32_t button);
bool PlayerButtonHeld(const GameObject* p, uint32_t button);
