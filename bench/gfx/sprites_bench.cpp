// Our device against SDL's software renderer and against pixman, on two workloads per frame into
// 640x480, each contender in the same run:
//  - 2,000 alpha-blended, colour-keyed 64x64 sprites at fixed positions;
//  - 300 sprites the way the field draws them: cells of 16x16 to 180x180 from one sheet, some
//    scaled, some tinted or faded through the diffuse colour, a few rotated;
//  - (ours alone) 400 turned and scaled triangles, to watch the general triangle path.
// pixman works on premultiplied colour, so it gets the same pictures premultiplied, with keyed
// texels as alpha 0; its scaling and rotation go through its own transforms, fading through a
// solid mask and tinting through a component-alpha solid mask (its nearest equivalent).
#include "platform/gfx/device.h"
#include "platform/gfx/system.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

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
constexpr int kSheet = 512, kFieldSprites = 300;
// Every path treats a texel equal to this key as fully transparent: the device texture stores 0,
// SDL uses it as the colour key and premultiplied turns it into 0 for pixman.
constexpr uint32_t kKey = 0xFFFF00FFu;

// A soft-edged ball of n x n pixels on the magenta key colour, written into a picture of the
// given pitch.
void paint_ball(uint32_t* px, int pitch, int n)
{
    // c is the centre between the middle pixels, r leaves a two-pixel keyed margin and soft is the
    // width of the alpha ramp. For n = 64: c = 31.5, r = 30, soft = 6.4, so a pixel at distance 27
    // gets alpha 255 * 3 / 6.4 = 119 and one past 30 gets the key.
    const double c = (n - 1) / 2.0, r = n / 2.0 - 2, soft = std::max(1.0, n / 10.0);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const double d = std::hypot(x - c, y - c);
            if (d > r) {
                px[y * pitch + x] = kKey;
                continue;
            }
            const uint32_t a = d > r - soft ? uint32_t(255 * (r - d) / soft) : 255;
            // Red follows x and green follows y across the ball; blue is fixed at 0x80.
            px[y * pitch + x] = (a << 24) | (uint32_t(x * 255 / n) << 16) | (uint32_t(y * 255 / n) << 8) | 0x80;
        }
}

std::vector<uint32_t> sprite_image()
{
    std::vector<uint32_t> px(kSprite * kSprite);
    paint_ball(px.data(), kSprite, kSprite);
    return px;
}

// Multiplies each colour channel by alpha, rounding to nearest; the key becomes 0, transparent
// black. Example: channel 0x80 with alpha 128 gives (128 * 128 + 127) / 255 = 64.
uint32_t premultiplied(uint32_t c)
{
    if (c == kKey)
        return 0;
    const uint32_t a = c >> 24;
    auto m = [&](int shift) { return (((c >> shift) & 0xFF) * a + 127) / 255 << shift; };
    return (a << 24) | m(16) | m(8) | m(0);
}

struct Position {
    int x, y;
};

// A fixed seed gives every contender and every run the same positions. Top-left corners fall in
// -32..671 by -32..511, so some sprites hang half off an edge and each path must clip.
std::vector<Position> positions()
{
    std::vector<Position> p(kSprites);
    uint32_t s = 2024;
    for (Position& q : p) {
        // Linear congruential step; the low 8 bits are dropped before the modulo.
        s = s * 1103515245u + 12345u;
        q.x = int((s >> 8) % (kWidth + kSprite)) - kSprite / 2;
        s = s * 1103515245u + 12345u;
        q.y = int((s >> 8) % (kHeight + kSprite)) - kSprite / 2;
    }
    return p;
}

// The field's sheet: cells of several sizes packed in shelves, tallest first.
struct Cell {
    int x, y, n;
};

struct Sheet {
    // Starts as all key, so the gaps between cells stay transparent.
    std::vector<uint32_t> px = std::vector<uint32_t>(kSheet * kSheet, kKey);
    std::vector<Cell> cells;
};

Sheet field_sheet()
{
    Sheet s;
    const int sizes[] = { 180, 128, 128, 96, 96, 64, 64, 64, 64, 48, 48, 48, 48, 32, 32, 32, 32, 32, 32, 16, 16, 16, 16,
        16, 16, 16, 16 };
    int x = 0, y = 0, shelf = 0;
    for (const int n : sizes) {
        // A cell that would cross the right edge starts a new shelf below the tallest cell of the
        // current one. Trace: 180, 128 and 128 fill x up to 436; the first 96 would end at 532 >
        // 512, so it goes to x = 0, y = 180.
        if (x + n > kSheet) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        s.cells.push_back({ x, y, n });
        paint_ball(s.px.data() + y * kSheet + x, kSheet, n);
        x += n;
        shelf = std::max(shelf, n);
    }
    return s;
}

// One sprite of the field workload: a cell drawn at a scale, turned by an angle, with a diffuse
// colour (white, a tint or a fade).
struct FieldSprite {
    int cell;
    float scale;
    float angle; // radians, 0 for most
    uint32_t diffuse;
    int cx, cy; // centre on screen
};

// Seed 77 makes the sprites repeatable. Scale is 1 for six of the ten values of k, 2 for two and
// 1.5 for two; only i % 25 == 7 turns, 12 of the 300; the diffuse is the tint 0xFFFFA060 for a
// quarter, the half-alpha fade 0x80FFFFFF for a quarter and opaque white for the rest.
std::vector<FieldSprite> field_sprites(const Sheet& sheet)
{
    std::vector<FieldSprite> v(kFieldSprites);
    uint32_t s = 77;
    auto next = [&](uint32_t n) {
        s = s * 1103515245u + 12345u;
        return (s >> 8) % n;
    };
    for (int i = 0; i < kFieldSprites; ++i) {
        FieldSprite& f = v[i];
        f.cell = int(next(uint32_t(sheet.cells.size())));
        const uint32_t k = next(10);
        f.scale = k < 6 ? 1.0f : k < 8 ? 2.0f : 1.5f;
        f.angle = i % 25 == 7 ? float(next(360)) * 3.14159265f / 180 : 0.0f;
        const uint32_t c = next(4);
        f.diffuse = c == 0 ? 0xFFFFA060u : c == 1 ? 0x80FFFFFFu : 0xFFFFFFFFu;
        // Centres range over -32..671 and -32..511, so large cells run past the edges.
        f.cx = int(next(kWidth + 64)) - 32;
        f.cy = int(next(kHeight + 64)) - 32;
    }
    return v;
}

// The engine's screen-space vertex (FVF 0x444).
struct Vertex2D {
    // Position is already in screen pixels with rhw 1; only the first of the four coordinate pairs
    // is filled. The struct is 52 bytes, the stride given to the stream.
    float x, y, z, rhw;
    uint32_t color;
    float uv[4][2];
};

std::unique_ptr<Device> make_device(System& sys)
{
    PresentParams pp;
    pp.back_buffer_width = kWidth;
    pp.back_buffer_height = kHeight;
    pp.back_buffer_format = Format::X8R8G8B8;
    std::unique_ptr<Device> dev;
    // Returns null on failure so each benchmark can skip with an error instead of drawing.
    if (failed(sys.create_device(0, DeviceType::Hal, nullptr, create_mixed_vertex_processing, &pp, &dev)))
        return nullptr;
    // The engine's per-frame settings: blend type 1 with the alpha test, modulate on stage 0.
    dev->set_render_state(RenderState::Lighting, 0);
    dev->set_render_state(RenderState::CullMode, cull_none);
    dev->set_render_state(RenderState::AlphaBlendEnable, 1);
    dev->set_render_state(RenderState::SrcBlend, blend_src_alpha);
    dev->set_render_state(RenderState::DestBlend, blend_inv_src_alpha);
    // With the alpha test set to greater than 0, texels of alpha 0, the keyed ones, are dropped
    // rather than blended.
    dev->set_render_state(RenderState::AlphaTestEnable, 1);
    dev->set_render_state(RenderState::AlphaFunc, cmp_greater);
    dev->set_render_state(RenderState::AlphaRef, 0);
    // Alpha on stage 0 is modulated, so a diffuse alpha of 0x80 scales the texture's alpha down by
    // half.
    dev->set_texture_stage_state(0, TextureStageState::AlphaOp, top_modulate);
    return dev;
}

// A managed texture holding the picture, keyed texels as transparent black.
Ref<Texture> make_texture(Device& dev, const std::vector<uint32_t>& img, int w, int h)
{
    Ref<Texture> tex;
    dev.create_texture(uint32_t(w), uint32_t(h), 1, 0, Format::A8R8G8B8, Pool::Managed, tex.put());
    LockedRect lr;
    // No rectangle is given, so the whole level is locked.
    tex->lock_rect(0, &lr, nullptr, 0);
    for (int i = 0; i < w * h; ++i)
        static_cast<uint32_t*>(lr.bits)[i] = img[i] == kKey ? 0 : img[i];
    tex->unlock_rect(0);
    return tex;
}

// The engine's way of drawing one sprite: its four corners through a discarded dynamic buffer.
void draw_quad(Device& dev, VertexBuffer& vb, Texture& tex, const float (&corner)[4][4], uint32_t diffuse)
{
    void* data = nullptr;
    vb.lock(0, 0, &data, lock_discard);
    auto* v = static_cast<Vertex2D*>(data);
    // Corners are taken in the caller's order: top left, top right, bottom right, bottom left,
    // which a fan of two triangles covers. corner[i][2] and corner[i][3] are the texture
    // coordinates.
    for (int i = 0; i < 4; ++i)
        v[i] = { corner[i][0], corner[i][1], 0.0f, 1.0f, diffuse, { { corner[i][2], corner[i][3] } } };
    vb.unlock();
    dev.set_texture(0, &tex);
    dev.set_stream_source(0, &vb, 0, sizeof(Vertex2D));
    dev.set_fvf(0x444);
    dev.draw_primitive(PrimitiveType::TriangleFan, 0, 2);
    // The texture is unbound after each draw, so the next sprite binds it again.
    dev.set_texture(0, nullptr);
}

void Sprites2000_Device(benchmark::State& state)
{
    auto sys = System::create();
    auto dev = make_device(*sys);
    if (!dev) {
        state.SkipWithError("device");
        return;
    }
    Ref<Texture> tex = make_texture(*dev, sprite_image(), kSprite, kSprite);
    Ref<VertexBuffer> vb;
    // Room for 256 vertices, though each sprite writes four.
    dev->create_vertex_buffer(256 * sizeof(Vertex2D), usage_write_only | usage_dynamic, 0x444, Pool::Default, vb.put());
    const auto where = positions();
    for (auto _ : state) {
        dev->clear(0, nullptr, clear_target, 0xFF000000u, 1.0f, 0);
        dev->begin_scene();
        for (const Position& p : where) {
            // The half-pixel shift lines texel centres up with pixel centres, so a 64-pixel sprite
            // maps one texel to each pixel.
            const float x0 = float(p.x) - 0.5f, y0 = float(p.y) - 0.5f;
            const float x1 = x0 + kSprite, y1 = y0 + kSprite;
            const float c[4][4] = { { x0, y0, 0, 0 }, { x1, y0, 1, 0 }, { x1, y1, 1, 1 }, { x0, y1, 0, 1 } };
            draw_quad(*dev, *vb.get(), *tex.get(), c, 0xFFFFFFFFu);
        }
        dev->end_scene();
        // Reading the centre pixel after end_scene keeps the frame's drawing from being optimised
        // away.
        benchmark::DoNotOptimize(dev->back_buffer()->pixels()[kWidth * 240 + 320]);
    }
    // Items are sprites, so the reported rate is sprites per second.
    state.SetItemsProcessed(int64_t(state.iterations()) * kSprites);
}

void Field300_Device(benchmark::State& state)
{
    auto sys = System::create();
    auto dev = make_device(*sys);
    if (!dev) {
        state.SkipWithError("device");
        return;
    }
    const Sheet sheet = field_sheet();
    Ref<Texture> tex = make_texture(*dev, sheet.px, kSheet, kSheet);
    Ref<VertexBuffer> vb;
    dev->create_vertex_buffer(256 * sizeof(Vertex2D), usage_write_only | usage_dynamic, 0x444, Pool::Default, vb.put());
    const auto sprites = field_sprites(sheet);
    for (auto _ : state) {
        dev->clear(0, nullptr, clear_target, 0xFF000000u, 1.0f, 0);
        dev->begin_scene();
        for (const FieldSprite& f : sprites) {
            const Cell& cell = sheet.cells[size_t(f.cell)];
            // Half the drawn side: a 64-pixel cell at scale 1.5 gives 48, a quad 96 pixels across.
            const float half = cell.n * f.scale / 2;
            const float cs = std::cos(f.angle), sn = std::sin(f.angle);
            const float u0 = float(cell.x) / kSheet, v0 = float(cell.y) / kSheet;
            const float u1 = float(cell.x + cell.n) / kSheet, v1 = float(cell.y + cell.n) / kSheet;
            // Texture coordinates pick the cell out of the 512-pixel sheet; a cell at x = 180
            // starts at u = 0.3515625.
            const float local[4][4] = { { -half, -half, u0, v0 }, { half, -half, u1, v0 }, { half, half, u1, v1 },
                { -half, half, u0, v1 } };
            float c[4][4];
            for (int i = 0; i < 4; ++i) {
                // Each corner is turned about the centre, then shifted half a pixel as in
                // Sprites2000_Device; at angle 0, cs = 1 and sn = 0 leave an axis-aligned square.
                c[i][0] = float(f.cx) + local[i][0] * cs - local[i][1] * sn - 0.5f;
                c[i][1] = float(f.cy) + local[i][0] * sn + local[i][1] * cs - 0.5f;
                c[i][2] = local[i][2];
                c[i][3] = local[i][3];
            }
            draw_quad(*dev, *vb.get(), *tex.get(), c, f.diffuse);
        }
        dev->end_scene();
        benchmark::DoNotOptimize(dev->back_buffer()->pixels()[kWidth * 240 + 320]);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kFieldSprites);
}

// The general triangle path, which has no contender: 400 textured triangles of the field's
// sheet, turned and scaled, drawn as one triangle list per triangle. With range(0) == 0 they
// have one diffuse colour and point sampling (the path that gathers texels for the vectorised
// loop); with 1 their corners have different colours and the sampler filters, which takes the
// per-pixel loop.
void Triangles400_Device(benchmark::State& state)
{
    auto sys = System::create();
    auto dev = make_device(*sys);
    if (!dev) {
        state.SkipWithError("device");
        return;
    }
    // Linear filtering is set once here and stays for every frame of the shaded run.
    const bool shaded = state.range(0) != 0;
    if (shaded) {
        dev->set_sampler_state(0, SamplerState::MagFilter, texf_linear);
        dev->set_sampler_state(0, SamplerState::MinFilter, texf_linear);
    }
    const Sheet sheet = field_sheet();
    Ref<Texture> tex = make_texture(*dev, sheet.px, kSheet, kSheet);
    Ref<VertexBuffer> vb;
    dev->create_vertex_buffer(256 * sizeof(Vertex2D), usage_write_only | usage_dynamic, 0x444, Pool::Default, vb.put());
    constexpr int kTriangles = 400;
    // Triangles are built once before timing; only copying and drawing are measured.
    std::vector<Vertex2D> tri(kTriangles * 3);
    uint32_t s = 4242;
    auto next = [&](uint32_t n) {
        s = s * 1103515245u + 12345u;
        return (s >> 8) % n;
    };
    for (int i = 0; i < kTriangles; ++i) {
        const Cell& cell = sheet.cells[next(uint32_t(sheet.cells.size()))];
        // scale runs from 0.75 to 2.5 in steps of 0.25, and the angle is any whole degree.
        const float scale = 0.75f + float(next(8)) * 0.25f, angle = float(next(360)) * 3.14159265f / 180;
        const float cs = std::cos(angle) * scale, sn = std::sin(angle) * scale;
        const float cx = float(next(kWidth)), cy = float(next(kHeight)), h = float(cell.n) / 2;
        // Half of the cell's square, corners top left, top right, bottom left.
        const float local[3][2] = { { -h, -h }, { h, -h }, { -h, h } };
        for (int k = 0; k < 3; ++k) {
            Vertex2D& v = tri[size_t(i * 3 + k)];
            v = {};
            v.x = cx + local[k][0] * cs - local[k][1] * sn;
            v.y = cy + local[k][0] * sn + local[k][1] * cs;
            v.rhw = 1.0f;
            // Shaded corners put one channel at full strength over 0x40 in the others: k = 0 gives
            // 0xFF4040FF, k = 1 0xFF40FF40 and k = 2 0xFFFF4040.
            v.color = shaded ? 0xFF000000u | (0xFFu << (8 * k)) | 0x404040u : 0xFFFFFFFFu;
            // A corner on the positive side of the cell's centre takes the cell's far edge in u or
            // v, so the triangle shows the cell's top-left half.
            v.uv[0][0] = float(cell.x + (local[k][0] > 0 ? cell.n : 0)) / kSheet;
            v.uv[0][1] = float(cell.y + (local[k][1] > 0 ? cell.n : 0)) / kSheet;
        }
    }
    for (auto _ : state) {
        dev->clear(0, nullptr, clear_target, 0xFF000000u, 1.0f, 0);
        dev->begin_scene();
        for (int i = 0; i < kTriangles; ++i) {
            void* data = nullptr;
            // Each triangle gets its own discarded lock and one-triangle draw, as draw_quad does
            // for a sprite.
            vb->lock(0, 0, &data, lock_discard);
            std::memcpy(data, &tri[size_t(i * 3)], 3 * sizeof(Vertex2D));
            vb->unlock();
            dev->set_texture(0, tex.get());
            dev->set_stream_source(0, vb.get(), 0, sizeof(Vertex2D));
            dev->set_fvf(0x444);
            dev->draw_primitive(PrimitiveType::TriangleList, 0, 1);
        }
        dev->end_scene();
        benchmark::DoNotOptimize(dev->back_buffer()->pixels()[kWidth * 240 + 320]);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTriangles);
}

// Owns an ARGB surface that serves as SDL's software target, a renderer drawing into it, a surface
// over the caller's picture and a texture made from that surface. The picture surface refers to
// img's pixels instead of copying them, so img must outlive this object. Construction stops early
// on failure and leaves tex null, which the benchmarks test.
struct SdlTarget {
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* picture = nullptr;
    SDL_Texture* tex = nullptr;
    SdlTarget(std::vector<uint32_t>& img, int w, int h)
    {
        target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
        picture = SDL_CreateRGBSurfaceWithFormatFrom(img.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!renderer || !picture)
            return;
        // Pixels equal to the key become transparent in the texture made next.
        SDL_SetColorKey(picture, SDL_TRUE, kKey);
        tex = SDL_CreateTextureFromSurface(renderer, picture);
        // Alpha blending, to match the device's source-alpha and inverse-source-alpha setup.
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    }
    // Frees in reverse order of creation; after a failed constructor any of the pointers may be
    // null.
    ~SdlTarget()
    {
        if (tex)
            SDL_DestroyTexture(tex);
        if (picture)
            SDL_FreeSurface(picture);
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (target)
            SDL_FreeSurface(target);
    }
    // Copying would free the same SDL objects twice.
    SdlTarget(const SdlTarget&) = delete;
    SdlTarget& operator=(const SdlTarget&) = delete;
    uint32_t probe() const { return static_cast<uint32_t*>(target->pixels)[kWidth * 240 + 320]; }
};

void Sprites2000_Sdl(benchmark::State& state)
{
    auto img = sprite_image();
    SdlTarget sdl(img, kSprite, kSprite);
    if (!sdl.tex) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    const auto where = positions();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
        SDL_RenderClear(sdl.renderer);
        for (const Position& p : where) {
            // Whole pixels, with no half-pixel shift and no scaling: the sprite is copied at its
            // size.
            const SDL_Rect dst { p.x, p.y, kSprite, kSprite };
            SDL_RenderCopy(sdl.renderer, sdl.tex, nullptr, &dst);
        }
        // The flush makes the renderer run its queued commands before the probe, so the frame's
        // cost falls inside the timed loop.
        SDL_RenderFlush(sdl.renderer);
        benchmark::DoNotOptimize(sdl.probe());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSprites);
}

void Field300_Sdl(benchmark::State& state)
{
    Sheet sheet = field_sheet();
    SdlTarget sdl(sheet.px, kSheet, kSheet);
    if (!sdl.tex) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    const auto sprites = field_sprites(sheet);
    for (auto _ : state) {
        SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
        SDL_RenderClear(sdl.renderer);
        for (const FieldSprite& f : sprites) {
            const Cell& cell = sheet.cells[size_t(f.cell)];
            // The scaled side is rounded to whole pixels: a 48-pixel cell at 1.5 gives 72, drawn
            // from cx - 36.
            const int n = int(std::lround(cell.n * f.scale));
            const SDL_Rect src { cell.x, cell.y, cell.n, cell.n };
            const SDL_Rect dst { f.cx - n / 2, f.cy - n / 2, n, n };
            // Colour and alpha modulation stand in for the diffuse colour: 0xFFFFA060 gives a
            // colour mod of (255, 160, 96), and 0x80FFFFFF an alpha mod of 128.
            SDL_SetTextureColorMod(
                sdl.tex, Uint8(f.diffuse >> 16 & 0xFF), Uint8(f.diffuse >> 8 & 0xFF), Uint8(f.diffuse & 0xFF));
            SDL_SetTextureAlphaMod(sdl.tex, Uint8(f.diffuse >> 24));
            if (f.angle != 0)
                SDL_RenderCopyEx(sdl.renderer, sdl.tex, &src, &dst, f.angle * 180 / 3.14159265, nullptr, SDL_FLIP_NONE);
            else
                SDL_RenderCopy(sdl.renderer, sdl.tex, &src, &dst);
        }
        SDL_RenderFlush(sdl.renderer);
        benchmark::DoNotOptimize(sdl.probe());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kFieldSprites);
}

struct PixmanTarget {
    // bits is declared before dst, so the vector exists when dst is created over its storage.
    // Copies are deleted because dst points into it.
    std::vector<uint32_t> bits = std::vector<uint32_t>(kWidth * kHeight);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, bits.data(), kWidth * 4);
    ~PixmanTarget() { pixman_image_unref(dst); }
    PixmanTarget() = default;
    PixmanTarget(const PixmanTarget&) = delete;
    PixmanTarget& operator=(const PixmanTarget&) = delete;
    // Fills with opaque black. pixman_fill takes its stride in 32-bit words, hence kWidth rather
    // than a byte count.
    void clear() { pixman_fill(bits.data(), kWidth, 32, 0, 0, kWidth, kHeight, 0xFF000000u); }
};

void Sprites2000_Pixman(benchmark::State& state)
{
    auto img = sprite_image();
    for (uint32_t& c : img)
        c = premultiplied(c);
    PixmanTarget target;
    // The source wraps img's premultiplied pixels without copying them; img lives until the unref
    // below.
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSprite, kSprite, img.data(), kSprite * 4);
    const auto where = positions();
    for (auto _ : state) {
        target.clear();
        for (const Position& p : where)
            pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, target.dst, 0, 0, 0, 0, p.x, p.y, kSprite, kSprite);
        benchmark::DoNotOptimize(target.bits[kWidth * 240 + 320]);
    }
    pixman_image_unref(src);
    state.SetItemsProcessed(int64_t(state.iterations()) * kSprites);
}

// Builds a solid mask from an ARGB diffuse, premultiplied and widened to 16 bits by multiplying by
// 257, so 0xFF becomes 0xFFFF. For the fade 0x80FFFFFF each channel is 255 * 128 / 255 = 128, then
// 128 * 257 = 0x8080. component turns on per-channel masking.
pixman_image_t* solid(uint32_t argb, bool component)
{
    const uint32_t a = argb >> 24;
    auto chan = [&](int shift) { return uint16_t(((argb >> shift & 0xFF) * a / 255) * 257); };
    const pixman_color_t c { chan(16), chan(8), chan(0), uint16_t(a * 257) };
    pixman_image_t* img = pixman_image_create_solid_fill(&c);
    pixman_image_set_component_alpha(img, component);
    return img;
}

void Field300_Pixman(benchmark::State& state)
{
    Sheet sheet = field_sheet();
    for (uint32_t& c : sheet.px)
        c = premultiplied(c);
    PixmanTarget target;
    // One picture per cell over the sheet's own pixels, so that transformed reads stop at the cell.
    std::vector<pixman_image_t*> cells;
    for (const Cell& c : sheet.cells) {
        cells.push_back(
            pixman_image_create_bits(PIXMAN_a8r8g8b8, c.n, c.n, sheet.px.data() + c.y * kSheet + c.x, kSheet * 4));
        // Nearest filtering, matching the point sampling the device uses unless told otherwise.
        pixman_image_set_filter(cells.back(), PIXMAN_FILTER_NEAREST, nullptr, 0);
    }
    std::map<uint32_t, pixman_image_t*> masks;
    const auto sprites = field_sprites(sheet);
    for (const FieldSprite& f : sprites)
        if (f.diffuse != 0xFFFFFFFFu && !masks.count(f.diffuse))
            masks[f.diffuse] = solid(f.diffuse, (f.diffuse & 0xFFFFFF) != 0xFFFFFF);
    for (auto _ : state) {
        target.clear();
        for (const FieldSprite& f : sprites) {
            const Cell& cell = sheet.cells[size_t(f.cell)];
            pixman_image_t* src = cells[size_t(f.cell)];
            pixman_image_t* mask = f.diffuse == 0xFFFFFFFFu ? nullptr : masks[f.diffuse];
            if (f.scale == 1 && f.angle == 0) {
                // The same cell image may still carry a transform from an earlier sprite, so it is
                // cleared before a plain copy.
                pixman_image_set_transform(src, nullptr);
                pixman_image_composite32(PIXMAN_OP_OVER, src, mask, target.dst, 0, 0, 0, 0, f.cx - cell.n / 2,
                    f.cy - cell.n / 2, cell.n, cell.n);
                continue;
            }
            // Destination pixel centres map back into the cell: around its centre, unturned and
            // unscaled.
            const double half = cell.n * f.scale / 2;
            // box is the side of the destination square to composite. It is the scaled side, or
            // for a turned sprite the diagonal rounded up, which is enough for any angle.
            const double box = f.angle == 0 ? 2 * half : std::ceil(2 * half * std::sqrt(2.0));
            // pixman's transform maps destination pixels back to the source, so this is the
            // inverse: a turn by minus the angle, divided by the scale.
            const double cs = std::cos(f.angle) / f.scale, sn = std::sin(f.angle) / f.scale;
            const double a = cs, b = sn, c = -sn, d = cs;
            // The translation sends the box's centre to the cell's centre. Example: a 64-pixel
            // cell at scale 2, unturned, gives half = 64, box = 128, a = d = 0.5 and tx = 32 - 0.5
            // * 64 = 0, so destination 0..128 reads source 0..64.
            const double tx = cell.n / 2.0 - (a + b) * box / 2, ty = cell.n / 2.0 - (c + d) * box / 2;
            pixman_transform_t m
                = { { { pixman_double_to_fixed(a), pixman_double_to_fixed(b), pixman_double_to_fixed(tx) },
                    { pixman_double_to_fixed(c), pixman_double_to_fixed(d), pixman_double_to_fixed(ty) },
                    { 0, 0, pixman_fixed_1 } } };
            pixman_image_set_transform(src, &m);
            const int n = int(box);
            // Composited as a box centred on (cx, cy); samples outside the cell read as
            // transparent under pixman's default of no repeat, leaving the target unchanged.
            pixman_image_composite32(
                PIXMAN_OP_OVER, src, mask, target.dst, 0, 0, 0, 0, f.cx - n / 2, f.cy - n / 2, n, n);
        }
        benchmark::DoNotOptimize(target.bits[kWidth * 240 + 320]);
    }
    // Cell images and masks are released after timing; the sheet pixels they read stay alive until
    // return.
    for (pixman_image_t* c : cells)
        pixman_image_unref(c);
    for (auto& m : masks)
        pixman_image_unref(m.second);
    state.SetItemsProcessed(int64_t(state.iterations()) * kFieldSprites);
}

// The machine may be shared: repetitions are interleaved and the best one of each counts.
double best(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
// Each benchmark runs 8 repetitions of at least half a second, reported in milliseconds, and adds
// a min row computed by best.
#define SPRITE_BENCHMARK(fn)                                                                                           \
    BENCHMARK(fn)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(8)->ComputeStatistics("min", best)
SPRITE_BENCHMARK(Sprites2000_Device);
SPRITE_BENCHMARK(Sprites2000_Sdl);
SPRITE_BENCHMARK(Sprites2000_Pixman);
SPRITE_BENCHMARK(Field300_Device);
SPRITE_BENCHMARK(Field300_Sdl);
SPRITE_BENCHMARK(Field300_Pixman);
// Args 0 and 1 run the flat point-sampled variant and the shaded, filtered one.
SPRITE_BENCHMARK(Triangles400_Device)->Arg(0)->Arg(1);

// Keeps the best CPU time per frame of each benchmark so the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Prints as the console reporter does, then keeps the smallest CPU time for each function
    // name. Aggregate rows are skipped, so only real repetitions count.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Aggregate)
                continue;
            // The adjusted time is in the run's unit, milliseconds under SPRITE_BENCHMARK, so
            // dividing by 1e3 gives seconds.
            const double seconds = r.GetAdjustedCPUTime() / 1e3; // milliseconds per frame
            // Keyed by function name alone, so both arguments of Triangles400_Device share one
            // entry.
            const std::string name = r.run_name.function_name;
            if (seconds > 0 && (best_frame.count(name) == 0 || seconds < best_frame[name]))
                best_frame[name] = seconds;
        }
    }
    // Sprites per second from the best frame, or 0 if the benchmark never ran. Example: 2,000
    // sprites in a best frame of 0.004 s give 500,000.
    double per_second(const std::string& name, int sprites) const
    {
        const auto it = best_frame.find(name);
        return it == best_frame.end() ? 0 : sprites / it->second;
    }
    std::map<std::string, double> best_frame; // seconds of CPU per frame, best repetition
};

void print_ratios(const RatioReporter& r, const char* workload, int sprites)
{
    const std::string w = workload;
    const double ours = r.per_second(w + "_Device", sprites), sdl = r.per_second(w + "_Sdl", sprites);
    const double pix = r.per_second(w + "_Pixman", sprites);
    // Nothing is printed when the device run is absent, for example when the command line filters
    // it out.
    if (ours <= 0)
        return;
    std::printf("%s sprites/s (best repetition, CPU time): device %.0f", workload, ours);
    // A ratio above 1 means the device drew more sprites per second than the contender.
    if (sdl > 0)
        std::printf(", SDL software renderer %.0f (ratio %.2f)", sdl, ours / sdl);
    if (pix > 0)
        std::printf(", pixman %.0f (ratio %.2f)", pix, ours / pix);
    std::printf("\n");
}
} // namespace

int main(int argc, char** argv)
{
    // Repetitions of the contenders take turns unless the command line says otherwise, so that a
    // burst of load elsewhere on the machine does not fall on one of them alone.
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    // The interleave flag goes right after the program name, ahead of the user's own flags.
    std::vector<char*> args { argv[0], interleave };
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    int count = int(args.size());
    // Initialize consumes the flags it recognises and updates count.
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The ratios come after all runs, from the best times the reporter kept.
    print_ratios(reporter, "Sprites2000", kSprites);
    print_ratios(reporter, "Field300", kFieldSprites);
    benchmark::Shutdown();
    return 0;
}
