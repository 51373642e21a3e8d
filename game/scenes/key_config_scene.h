#pragma once
#include <array>
#include <cstdint>

// Scene 11, key configuration: pads 0-3 each move a cursor over their first six logical slots
// and put them on other physical buttons by pushing the button wanted; row 6 ("設定完了") confirms
// and saves "key.cfg". The scene ends (result 2) once all four pads are done. Only pad 0 edits at
// the start; another pad joins by pushing one of its buttons. Holding P resets the six slots of
// every pad, holding L shows the default layout.

inline constexpr uint32_t kKeyConfigScenePads = 4;
inline constexpr int32_t kKeyConfigRows = 7; // six slots and the done row
inline constexpr int32_t kKeyConfigDoneRow = 6;
inline constexpr uint8_t kKeyConfigEditing = 1;
inline constexpr uint8_t kKeyConfigDone = 2;
inline constexpr uint8_t kKeyConfigFinished = 2; // ScenePhase at which the scene releases

struct KeyConfigPadState {
    uint8_t state = kKeyConfigDone; // kKeyConfigEditing or kKeyConfigDone
    int32_t cursor = 0; // row 0..6
};
extern std::array<KeyConfigPadState, kKeyConfigScenePads> KeyConfigPads;

void KeyConfigInit();
void KeyConfigUpdate();
void KeyConfigDraw();
void KeyConfigRelease();
