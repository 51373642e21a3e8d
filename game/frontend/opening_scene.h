#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "game/framework/cell_image.h"

// Scene 0, the opening: a logo fades in and out on white, then four cut-in sequences play on
// black (scrolling background, sliding character, a burst of particles, four diagonal layers),
// and the whole loops. A button during the logo skips to the cut-ins; a button during the cut-ins
// ends the scene (result 0, the title).

inline constexpr uint8_t kOpeningFadeIn = 0;
inline constexpr uint8_t kOpeningHold = 1;
inline constexpr uint8_t kOpeningFadeOut = 2;
inline constexpr uint8_t kOpeningCutIns = 3;
inline constexpr uint8_t kOpeningDone = 5;

inline constexpr int32_t kOpeningGroups = 4;
inline constexpr int32_t kOpeningLayers = 4;
inline constexpr size_t kOpeningParticles = 100;

struct OpeningParticle {
    uint32_t cell = 0; // variety + 4 x group on the particle sheet
    std::array<float, 3> position {};
    std::array<float, 3> velocity {};
};

// The scene's variables. Group, slide, the background scroll, the layer positions and the blink
// counter live for the whole run: entering the scene again goes on where it stood.
struct OpeningState {
    float alpha = 0.0f;
    int32_t slide = 0;
    int32_t group = 0;
    int32_t backgroundScroll = 0;
    std::array<int32_t, kOpeningLayers> layers {};
    int32_t blink = 60;
    std::array<OpeningParticle, kOpeningParticles> particles {};
};
extern OpeningState Opening;

struct OpeningImages {
    CellImage logo;
    CellImage pressButton;
    CellImage wipe;
    CellImage particles;
    std::array<CellImage, kOpeningGroups> cutIns;
    std::array<CellImage, kOpeningGroups> backgrounds;
    std::array<CellImage, kOpeningGroups * kOpeningLayers> layers; // group x 4 + layer
};
OpeningImages& GetOpeningImages();

// Where a group's layer picture is drawn while its scroll stands at `pos` (0 up to the layer's
// period): three times, one period apart along the layer's slope.
struct OpeningLayerSpot {
    int32_t x, y;
};
std::array<OpeningLayerSpot, 3> OpeningLayerSpots(int32_t group, size_t layer, int32_t pos);
// The layer's period: how far its picture moves before it looks the same again.
int32_t OpeningLayerPeriod(size_t layer);

// Spawns the burst of a group over the whole particle pool.
void SpawnOpeningParticles(int32_t group);

int32_t RunOpening();

// Back to the program's start (tests).
void ResetOpening();
