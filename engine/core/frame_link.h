#pragma once
#include <cstdint>

// What the modules below the application frame read from it or ask of it: the screen it set up
// (size, windowed flag, the scale from the game's coordinates), the polygon counts its frame
// statistics add up, the time stamps it paces frames by, and its exit. The frame owns all of
// this, but the renderers and the fibers sit below it, so the state lives down here and the
// exit is a function the frame hands in.

// The screen the game draws to.
struct FrameScreen {
    int32_t width = 640;
    int32_t height = 480;
    uint8_t windowed = 0;
    int32_t virtualWidth = 640;
    int32_t virtualHeight = 480;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    uint32_t polygons2D = 0; // drawn since the frame statistics last took them
    uint32_t polygons3D = 0;
};

FrameScreen& AppScreen();

void AppSetScreenInfo(int32_t width, int32_t height, bool windowed);
void AppGetScreenInfo(int32_t* width, int32_t* height, uint8_t* windowed);
float AppScaleX(float x);
float AppScaleY(float y);
void AppAddPolygonCount(uint32_t n);
void AppAddPolygonCount3D(uint32_t n);

// Time stamps: milliseconds in 32.32 fixed point; one second is AppGetTimeUnit().
uint64_t AppGetTime();
uint64_t AppGetTimeUnit();

// The frame's exit, for a module that finds the program cannot go on (a device that died).
// Null until the frame runs, and then the request is only dropped.
void FrameSetExitRequest(void (*request)());
void FrameRequestExit();
