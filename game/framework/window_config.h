#pragma once
#include <cstdint>

// The game's application object, alive for the whole process.
class WindowConfig {
public:
    WindowConfig();
    ~WindowConfig();
    WindowConfig(const WindowConfig&) = delete;
    WindowConfig& operator=(const WindowConfig&) = delete;

    // One frame of the game: the current scene, the option overlay, the frame counter.
    // These two reach every scene and every table, so they are defined with the scene
    // dispatcher in game/scenes; nothing in this room calls them.
    void UpdateScene();
    // The data tables, loaded once before the main loop.
    bool LoadGameData();

    uint8_t quitting = 0; // set by QuitGame
};

WindowConfig& GetWindowConfig();
