// 2,000 alpha-blended, colour-keyed 64x64 sprites per frame into 640x480: our device against
// SDL's software renderer on the same sprites and positions, in the same run.
#include "platform/gfx/device.h"
#include "platform/gfx/system.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace plat::gfx;

constexpr int kWidth = 640, kHeight = 480, kSprite = 64, kSprites = 2000;
constexpr uint32_t kKey = 0xFFFF00FFu;

// A soft-edged ball on the magenta key colour.
std::vector<uint32_t> sprite_image()
{
    std::vector<uint32_t> px(kSprite * kSprite);
    for (int y = 0; y < kSprite; ++y)
        for (int x = 0; x < kSprite; ++x) {
            const double d = std::hypot(x - 31.5, y - 31.5);
            if (d > 30) {
                px[y * kSprite + x] = kKey;
                continue;
            }
            const uint32_t a = d > 24 ? uint32_t(255 * (30 - d) / 6) : 255;
            px[y * kSprite + x] = (a << 24) | (uint32_t(x * 4) << 16) | (uint32_t(y * 4) << 8) | 0x80;
        }
    return px;
}

struct Position {
    int x, y;
};

std::vector<Position> positions()
{
    std::vector<Position> p(kSprites);
    uint32_t s = 2024;
    for (Position& q : p) {
        s = s * 1103515245u + 12345u;
        q.x = int((s >> 8) % (kWidth + kSprite)) - kSprite / 2;
        s = s * 1103515245u + 12345u;
        q.y = int((s >> 8) % (kHeight + kSprite)) - kSprite / 2;
    }
    return p;
}

// The engine's screen-space vertex (FVF 0x444).
struct Vertex2D {
    float x, y, z, rhw;
    uint32_t color;
    float uv[4][2];
};

void OurDevice(benchmark::State& state)
{
    auto sys = System::create();
    PresentParams pp;
    pp.back_buffer_width = kWidth;
    pp.back_buffer_height = kHeight;
    pp.back_buffer_format = Format::X8R8G8B8;
    std::unique_ptr<Device> dev;
    if (failed(sys->create_device(0, DeviceType::Hal, nullptr, create_mixed_vertex_processing, &pp, &dev))) {
        state.SkipWithError("device");
        return;
    }
    Ref<Texture> tex;
    dev->create_texture(kSprite, kSprite, 1, 0, Format::A8R8G8B8, Pool::Managed, tex.put());
    LockedRect lr;
    tex->lock_rect(0, &lr, nullptr, 0);
    const auto img = sprite_image();
    for (int i = 0; i < kSprite * kSprite; ++i)
        static_cast<uint32_t*>(lr.bits)[i] = img[i] == kKey ? 0 : img[i];
    tex->unlock_rect(0);
    Ref<VertexBuffer> vb;
    dev->create_vertex_buffer(256 * sizeof(Vertex2D), usage_write_only | usage_dynamic, 0x444, Pool::Default, vb.put());

    // The engine's per-frame settings: blend type 1 with the alpha test, modulate on stage 0.
    dev->set_render_state(RenderState::Lighting, 0);
    dev->set_render_state(RenderState::CullMode, cull_none);
    dev->set_render_state(RenderState::AlphaBlendEnable, 1);
    dev->set_render_state(RenderState::SrcBlend, blend_src_alpha);
    dev->set_render_state(RenderState::DestBlend, blend_inv_src_alpha);
    dev->set_render_state(RenderState::AlphaTestEnable, 1);
    dev->set_render_state(RenderState::AlphaFunc, cmp_greater);
    dev->set_render_state(RenderState::AlphaRef, 0);
    dev->set_texture_stage_state(0, TextureStageState::AlphaOp, top_modulate);
    const auto where = positions();

    for (auto _ : state) {
        dev->clear(0, nullptr, clear_target, 0xFF000000u, 1.0f, 0);
        dev->begin_scene();
        for (const Position& p : where) {
            void* data = nullptr;
            vb->lock(0, 0, &data, lock_discard);
            auto* v = static_cast<Vertex2D*>(data);
            const float x0 = float(p.x) - 0.5f, y0 = float(p.y) - 0.5f;
            const float x1 = x0 + kSprite, y1 = y0 + kSprite;
            const float c[4][4] = { { x0, y0, 0, 0 }, { x1, y0, 1, 0 }, { x1, y1, 1, 1 }, { x0, y1, 0, 1 } };
            for (int i = 0; i < 4; ++i)
                v[i] = { c[i][0], c[i][1], 0.0f, 1.0f, 0xFFFFFFFFu, { { c[i][2], c[i][3] } } };
            vb->unlock();
            dev->set_texture(0, tex.get());
            dev->set_stream_source(0, vb.get(), 0, sizeof(Vertex2D));
            dev->set_fvf(0x444);
            dev->draw_primitive(PrimitiveType::TriangleFan, 0, 2);
            dev->set_texture(0, nullptr);
        }
        dev->end_scene();
        benchmark::DoNotOptimize(dev->back_buffer()->pixels()[kWidth * 240 + 320]);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSprites);
}

void SdlSoftwareRenderer(benchmark::State& state)
{
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    auto img = sprite_image();
    SDL_Surface* sprite
        = SDL_CreateRGBSurfaceWithFormatFrom(img.data(), kSprite, kSprite, 32, kSprite * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!renderer || !sprite) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_SetColorKey(sprite, SDL_TRUE, kKey);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, sprite);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    const auto where = positions();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const Position& p : where) {
            const SDL_Rect dst { p.x, p.y, kSprite, kSprite };
            SDL_RenderCopy(renderer, tex, nullptr, &dst);
        }
        SDL_RenderFlush(renderer);
        benchmark::DoNotOptimize(static_cast<uint32_t*>(target->pixels)[kWidth * 240 + 320]);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSprites);
    SDL_DestroyTexture(tex);
    SDL_FreeSurface(sprite);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

// The machine may be shared: repetitions are interleaved and the best one of each counts.
double best(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
BENCHMARK(OurDevice)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(8)->ComputeStatistics("min", best);
BENCHMARK(SdlSoftwareRenderer)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->Repetitions(8)
    ->ComputeStatistics("min", best);

// Keeps the sprites-per-second figure of each run so the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Aggregate)
                continue;
            const double seconds = r.GetAdjustedCPUTime() / 1e3; // milliseconds per frame
            const std::string name = r.run_name.function_name;
            if (seconds > 0 && (best_frame.count(name) == 0 || seconds < best_frame[name]))
                best_frame[name] = seconds;
        }
    }
    std::map<std::string, double> best_frame; // seconds of CPU per frame, best repetition
};
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ours = reporter.best_frame.find("OurDevice"), sdl = reporter.best_frame.find("SdlSoftwareRenderer");
    if (ours != reporter.best_frame.end() && sdl != reporter.best_frame.end()) {
        const double a = kSprites / ours->second, b = kSprites / sdl->second;
        std::printf("sprites/s (best repetition, CPU time): device %.0f, SDL software renderer %.0f, ratio %.2f\n", a,
            b, a / b);
    }
    benchmark::Shutdown();
    return 0;
}
