#pragma once
#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Window;

namespace plat::gfx {

// Shows finished frames. The SDL presenter streams the back buffer into a texture and scales
// it into the window, letterboxed; the headless one shows nothing.
class Presenter {
public:
    virtual ~Presenter() = default;
    // pixels: ARGB, width * height, row after row.
    virtual bool present(const uint32_t* pixels, uint32_t width, uint32_t height) = 0;
    // False when nothing is shown, so the device need not make a copy of each frame for it.
    virtual bool shows_frames() const { return true; }
    // Asked instead of presenting a frame identical to the last one presented: whether to show
    // it again all the same (nothing shown yet, the window's size changed, and now and then in
    // case the window lost its contents unseen).
    virtual bool wants_unchanged_frame() { return true; }
};

struct PresenterSetup {
    SDL_Window* window = nullptr; // nullptr for headless
    bool windowed = true;
    bool vsync = false;
    uint32_t width = 0, height = 0;
};

// nullptr when the window cannot be drawn into.
std::unique_ptr<Presenter> make_presenter(const PresenterSetup& setup);

// The window's client size in pixels, or false when there is no window.
bool window_size(SDL_Window* window, uint32_t& width, uint32_t& height);

} // namespace plat::gfx
