#include "platform/gfx/presenter.h"

#include "platform/gfx/present_facts.h"
#include "platform/gfx/present_path.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace plat::gfx {

namespace {

    class HeadlessPresenter final : public Presenter {
    public:
        bool present(const uint32_t*, uint32_t, uint32_t) override { return true; }
        bool shows_frames() const override { return false; }
    };

    struct RendererDeleter {
        void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    };
    struct TextureDeleter {
        void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    };

    std::string_view env(const char* name)
    {
        const char* value = std::getenv(name);
        return value ? std::string_view(value) : std::string_view();
    }

    // SDL's software renderer, drawing into the window's own surface. Framebuffer acceleration
    // off, or SDL may upload that surface through an OpenGL renderer of its own and load the very
    // rasteriser this path avoids; a player's SDL_FRAMEBUFFER_ACCELERATION still wins.
    SDL_Renderer* make_software_renderer(SDL_Window* window, Uint32 flags)
    {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n; ++i) {
            SDL_RendererInfo info;
            if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0)
                return SDL_CreateRenderer(window, i, flags);
        }
        return nullptr;
    }

    class SdlPresenter final : public Presenter {
    public:
        bool open(const PresenterSetup& s)
        {
            window_ = s.window;
            // Full screen always uses the desktop mode; the frame is scaled into it.
            const bool is_full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
            if (!s.windowed && !is_full)
                SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
            else if (s.windowed && is_full)
                SDL_SetWindowFullscreen(window_, 0);
            const Uint32 flags = s.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
            PresentFacts facts;
            facts.requested_driver = env("SDL_RENDER_DRIVER");
            facts.libgl_always_software = env("LIBGL_ALWAYS_SOFTWARE");
            facts.gallium_driver = env("GALLIUM_DRIVER");
            facts.x_direct_rendering = x_direct_rendering(window_);
            if (choose_present_path(facts) == PresentPath::Software)
                renderer_.reset(make_software_renderer(window_, flags));
            if (!renderer_) {
                renderer_.reset(SDL_CreateRenderer(window_, -1, flags));
                // Its context names the rasteriser for certain; where that is the CPU after all,
                // the software path still saves its cost at every frame.
                const std::string gl_renderer = gl_renderer_name(renderer_.get());
                facts.gl_renderer = gl_renderer;
                if (renderer_ && choose_present_path(facts) == PresentPath::Software) {
                    renderer_.reset(); // a window has one renderer at a time
                    renderer_.reset(make_software_renderer(window_, flags));
                    if (!renderer_)
                        renderer_.reset(SDL_CreateRenderer(window_, -1, flags));
                }
            }
            if (!renderer_)
                return false;
            texture_.reset(SDL_CreateTexture(
                renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, int(s.width), int(s.height)));
            return texture_ != nullptr;
        }

        bool wants_unchanged_frame() override
        {
            int ow = 0, oh = 0;
            if (!shown_ || SDL_GetRendererOutputSize(renderer_.get(), &ow, &oh) != 0 || ow != shown_w_ || oh != shown_h_
                || ++skipped_ >= kShowAgainAfter)
                return true;
            return false;
        }

        bool present(const uint32_t* pixels, uint32_t width, uint32_t height) override
        {
            shown_ = false;
            skipped_ = 0;
            if (SDL_UpdateTexture(texture_.get(), nullptr, pixels, int(width * 4)) != 0)
                return false;
            int ow = 0, oh = 0;
            if (SDL_GetRendererOutputSize(renderer_.get(), &ow, &oh) != 0 || ow <= 0 || oh <= 0)
                return false;
            shown_ = true;
            shown_w_ = ow;
            shown_h_ = oh;
            // Largest size of the frame's aspect that fits, centred; the rest stays black.
            SDL_Rect dst;
            if (uint64_t(ow) * height <= uint64_t(oh) * width) {
                dst.w = ow;
                dst.h = int(uint64_t(ow) * height / width);
            } else {
                dst.h = oh;
                dst.w = int(uint64_t(oh) * width / height);
            }
            dst.x = (ow - dst.w) / 2;
            dst.y = (oh - dst.h) / 2;
            SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
            SDL_RenderClear(renderer_.get());
            SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &dst);
            SDL_RenderPresent(renderer_.get());
            return true;
        }

    private:
        // A window covered and uncovered may have lost what it showed without a word to us: an
        // unchanged frame is still shown again once a second at 60 frames a second.
        static constexpr int kShowAgainAfter = 60;
        SDL_Window* window_ = nullptr;
        bool shown_ = false; // the last present reached the window
        int shown_w_ = 0, shown_h_ = 0; // the output size it was scaled to
        int skipped_ = 0; // unchanged frames not shown since
        // The texture must go before its renderer.
        std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
        std::unique_ptr<SDL_Texture, TextureDeleter> texture_;
    };

} // namespace

std::unique_ptr<Presenter> make_presenter(const PresenterSetup& setup)
{
    if (!setup.window)
        return std::make_unique<HeadlessPresenter>();
    auto p = std::make_unique<SdlPresenter>();
    if (!p->open(setup))
        return nullptr;
    return p;
}

bool window_size(SDL_Window* window, uint32_t& width, uint32_t& height)
{
    if (!window)
        return false;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w <= 0 || h <= 0)
        return false;
    width = uint32_t(w);
    height = uint32_t(h);
    return true;
}

} // namespace plat::gfx
