#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "game/framework/cell_image.h"

// Scene 1, the title: eight title pictures fly into place one after another (the logo last,
// bouncing), a button brings up the menu (load game, new character, key configuration, quit),
// and 900 idle frames lead back to the opening. On entry it loads the key table and the save
// characters, so the file select finds them loaded.

inline constexpr uint8_t kTitleFlight = 0;
inline constexpr uint8_t kTitleWaiting = 1;
inline constexpr uint8_t kTitleMenu = 2;
inline constexpr uint8_t kTitleChosen = 3;
inline constexpr uint8_t kTitleDone = 4;

// Results, as the dispatcher maps them.
inline constexpr int32_t kTitleLoadGame = 0;
inline constexpr int32_t kTitleNewCharacter = 1;
inline constexpr int32_t kTitleKeyConfig = 2;
inline constexpr int32_t kTitleQuit = 3;
inline constexpr int32_t kTitleToOpening = 4;

inline constexpr int32_t kTitleEntries = 4;
inline constexpr size_t kTitlePictures = 8; // the logo is the last
inline constexpr int32_t kTitleIdleLimit = 900;

struct TitleOffset {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f; // stays 0
};

// The scene's variables, all kept for the whole run. Init does not reset the bounce speed.
struct TitleState {
    int8_t cursor = 0;
    float bounceSpeed = 0.0f;
    int32_t idle = 0;
    int32_t flyIndex = 0;
    int32_t previousHeight = -100;
    std::array<TitleOffset, kTitlePictures> offsets {};
    uint32_t stepDelay = 10;
};
extern TitleState Title;

std::array<CellImage, kTitlePictures>& GetTitlePictures();

int32_t RunTitleScene();

// Back to the program's start (tests).
void ResetTitle();
