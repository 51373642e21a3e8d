#pragma once
#include <cstdint>

#include "game/framework/cell_image.h"
#include "game/framework/option_file.h"
#include "game/framework/option_switches.h"
#include "game/framework/text_writer.h"

// The option overlay: a small window that F1 slides down over any scene, showing the music and
// effect volumes as gauges that pad 0 changes in steps of 10. It owns the option record, read on
// the first frame, written whenever the overlay changes a value and once more when the main loop
// ends.
class OptionOverlay {
public:
    enum State : uint32_t { kClosed = 0, kOpening = 1, kOpen = 2, kClosing = 4 };
    static constexpr int32_t kHidden = -200; // slide of the window out of sight
    static constexpr int32_t kSlideStep = 10;

    OptionOverlay() = default;
    OptionOverlay(const OptionOverlay&) = delete;
    OptionOverlay& operator=(const OptionOverlay&) = delete;

    // Does its work once (the dispatcher calls it every frame): defaults from the sound manager,
    // the option file over them, the volumes applied, the pictures loaded.
    void Init();
    // The F1 toggle, the frame rate of slow play and pad 0's volume changes; returns the state.
    int32_t Update();
    void Draw();

    // At the end of the main loop: writes the record when the overlay ever started. (Not left to
    // the static object's destruction, where the file-name resolver and the log may be gone.)
    void Shutdown();

    // Forgets everything, writing nothing (tests run the game many times in one process).
    void Reset();

    uint32_t state = kClosed;
    uint32_t page = 0; // the volume page is the only one
    int32_t cursor = 0; // 0 music, 1 effects
    CellImage windowImage;
    CellImage arrowImage;
    CellImage gaugeImage;
    RECT window { 0, 0, 200, 100 }; // left, top, width, height
    OptinoData options;
    int32_t maxVolume = kOptionMaxVolume;
    int32_t slide = kHidden;
    uint32_t frameCounter = 0; // advanced by 2 a frame
    bool initialized = false;

private:
    void ChangeVolume(int32_t delta);
};

// The overlay; its record and state are handed to the gameplay (option_switches.h) the first
// time it is asked for.
OptionOverlay& GetOptionOverlay();

// The overlay's record from and to "Save/OptinoData.bin". A failed write shows the player one
// message box a run and is logged every time.
bool ReadOptionFile();
bool WriteOptionFile();
