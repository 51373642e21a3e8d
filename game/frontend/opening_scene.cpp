/*
 * Runs the opening scene one frame per RunOpening call. Init loads the images and music on the
 * first frame, Update advances the phase and its timer from input and time, Draw paints either the
 * logo or the current cut-in group, and Release frees the images once the phase reaches done. The
 * phase, timer, cursor and result live in the shared scene globals. The Opening state and the
 * image set outlive each run, so entering the scene again continues the cut-in group, slide,
 * scrolls and blink where they stood. SpawnOpeningParticles and OpeningLayerSpots expose the burst
 * and the layer placement to tests.
 */
#include "game/frontend/opening_scene.h"

#include <algorithm>
#include <cstdio>

#include "engine/app/engine_api.h"
#include "engine/render2d/zoro3d.h"
#include "game/framework/bgm.h"
#include "game/framework/key_config_table.h"
#include "game/framework/scene_globals.h"
#include "game/frontend/scene_input_gate.h"
#include "platform/rand/rand.h"

OpeningState Opening;

namespace {

// Frame counts compared with SceneTimer: the logo fade length, the frame that ends the hold, one
// cut-in group's length and the frame its particle burst spawns.
constexpr int32_t kFadeTime = 60;
constexpr int32_t kHoldEnd = 120;
constexpr int32_t kCutInTime = 180;
constexpr int32_t kBurstFrame = 40;
// The prompt's blink counter counts down from kBlinkPeriod, and the prompt shows while the count
// is below kBlinkShown.
constexpr int32_t kBlinkPeriod = 60;
constexpr int32_t kBlinkShown = 30;
constexpr int32_t kScreenWidth = 640;
constexpr uint32_t kClearTarget = 0x1;

// Per-group signs, indexed by the clamped group, so the cut-in slide, the background scroll and
// the layer scroll change direction from one group to the next.
constexpr std::array<int32_t, kOpeningGroups> kCutInDirection = { 1, -1, 1, -1 };
constexpr std::array<int32_t, kOpeningGroups> kBackgroundDirection = { -1, 1, -1, 1 };
constexpr std::array<int32_t, kOpeningGroups> kLayerDirection = { -1, 1, -1, 1 };

struct Burst {
    int32_t cx, cy; // centre of the burst
    int32_t ax, ay; // the particles fly away from here
};
// Group g's burst spawns particles within kBurstSpread / 2 of (cx, cy), and each one starts moving
// along the line from (ax, ay) through its spawn point.
constexpr std::array<Burst, kOpeningGroups> kBursts = { {
    { -230, 240, -560, 140 },
    { 570, 240, 800, 240 },
    { -230, 240, -560, 240 },
    { 540, 200, 770, 340 },
} };
constexpr int32_t kBurstSpread = 300;
// A spawned particle's velocity is 0.05 of its offset from the burst's anchor point, and drag
// multiplies it by 0.987 every frame.
constexpr float kBurstSpeed = 0.05f;
constexpr float kParticleDrag = 0.987f;

// Layer i scrolls along a slope: period w, rise a over one period, height b, sign s.
constexpr std::array<int32_t, kOpeningLayers> kLayerPeriod = { 601, 640, 620, 629 };
constexpr std::array<int32_t, kOpeningLayers> kLayerSlope = { 218, 0, 165, 111 };
constexpr std::array<int32_t, kOpeningLayers> kLayerHeight = { 170, 0, 200, -320 };
constexpr std::array<int32_t, kOpeningLayers> kLayerSign = { -1, 1, 1, 1 };

constexpr std::array<const char*, kOpeningGroups> kCutInNames
    = { "cutin_brenna.png", "Cutin_tavia.png", "Cutin_Corva.png", "cutin_solei.png" };

// Each picture loads as a single cell; only the particle sheet is cut into 4 x 4 cells, four per
// group.
void LoadOne(CellImage& image, const char* name) { image.Load(name, 1, 1, 0, 0, false); }

void LoadImages()
{
    OpeningImages& images = GetOpeningImages();
    LoadOne(images.logo, "resource\\BMP\\Opening\\Logo.bmp");
    LoadOne(images.pressButton, "resource\\BMP\\TITLE\\TITLE02.png");
    LoadOne(images.wipe, "resource\\BMP\\Opening\\cutin_bk.png");
    images.particles.Load("resource\\BMP\\Opening\\particle.png", 4, 4, 0, 0, false);
    char path[64];
    // The letter 'a' + g names a group's background and layer files. For example, group 1, layer 2
    // loads b_03.png into layers[1 * 4 + 2 = 6].
    for (int32_t g = 0; g < kOpeningGroups; ++g) {
        std::snprintf(path, sizeof path, "resource\\BMP\\Opening\\%s", kCutInNames[static_cast<size_t>(g)]);
        LoadOne(images.cutIns[static_cast<size_t>(g)], path);
        std::snprintf(path, sizeof path, "resource\\BMP\\Opening\\%c_cutin_bg.png", 'a' + g);
        LoadOne(images.backgrounds[static_cast<size_t>(g)], path);
        for (int32_t layer = 0; layer < kOpeningLayers; ++layer) {
            std::snprintf(path, sizeof path, "resource\\BMP\\Opening\\%c_%02d.png", 'a' + g, layer + 1);
            LoadOne(images.layers[static_cast<size_t>(g * kOpeningLayers + layer)], path);
        }
    }
}

// Only the scene globals are reset here; Opening keeps its group, slide and scrolls from any
// earlier run.
void Init()
{
    FileSetRootPath("");
    LoadImages();
    Bgm::Load("resource\\BGM\\title.mp3");
    ScenePhase = kOpeningFadeIn;
    SceneTimer = 0;
    SceneCursor = 0;
    SceneResult = kSceneRunning;
    SceneInitialized = 1;
}

void MoveParticles()
{
    for (OpeningParticle& p : Opening.particles) {
        for (size_t axis = 0; axis < 3; ++axis) {
            p.position[axis] += p.velocity[axis];
            p.velocity[axis] *= kParticleDrag;
        }
    }
}

void UpdateCutIns()
{
    // The burst fires once per group, on the update that sees timer 40. The group is capped at 3
    // because a skip during the loop's fade-out enters the cut-ins with the group still at 4, and
    // kBursts is indexed unchecked.
    if (SceneTimer == kBurstFrame)
        SpawnOpeningParticles(std::min(Opening.group, kOpeningGroups - 1));
    if (SceneTimer < kCutInTime) {
        // The slide rushes in at 20 per frame while negative, then creeps at 2. From -1280 it
        // reaches 0 after 64 frames.
        Opening.slide += Opening.slide < 0 ? 20 : 2;
    } else {
        // At timer 180 the next group starts with the slide at -1280, one frame closer than the
        // first group's -1300.
        Opening.group += 1;
        SceneTimer = 0;
        Opening.slide = -1280;
        // After the last group the logo fades out once more and the cut-ins start again.
        if (Opening.group >= kOpeningGroups)
            ScenePhase = kOpeningFadeOut;
    }
    MoveParticles();
}

void Update()
{
    // Only pushes count, so a button still held from the scene before skips nothing.
    if (SceneReadsInput() && IsAnyButtonPushed(-1)) {
        // Phases 0 to 2 are the logo. A push there jumps into the cut-ins and keeps the group and
        // slide. Because the switch below runs in the same frame, the timer ends the frame at 1. A
        // push during the cut-ins ends the scene instead.
        if (ScenePhase <= kOpeningFadeOut) {
            ScenePhase = kOpeningCutIns;
            SceneTimer = 0;
        } else if (ScenePhase == kOpeningCutIns) {
            ScenePhase = kOpeningDone;
            SceneTimer = 0;
        }
    }
    switch (ScenePhase) {
    case kOpeningFadeIn:
        // The fade in goes from 0 to 1 over 60 frames; timer 30 gives 0.5.
        Opening.alpha = static_cast<float>(SceneTimer) / kFadeTime;
        if (SceneTimer >= kFadeTime) {
            ScenePhase = kOpeningHold;
            // The next phase counts from 1, and the increment below makes the timer 2 for its
            // first real update.
            SceneTimer = 1;
        }
        break;
    case kOpeningHold:
        Opening.alpha = 1.0f;
        if (SceneTimer >= kHoldEnd) {
            ScenePhase = kOpeningFadeOut;
            SceneTimer = 1;
        }
        break;
    case kOpeningFadeOut:
        // Alpha falls from 1 toward 0; at timer 30 it is 0.5.
        Opening.alpha = static_cast<float>(kFadeTime - SceneTimer) / kFadeTime;
        if (SceneTimer >= kFadeTime) {
            // Ending the fade out always restarts the cut-ins at group 0 with the slide at -1300,
            // which reaches 0 in 65 frames.
            Opening.group = 0;
            Opening.slide = -1300;
            ScenePhase = kOpeningCutIns;
            SceneTimer = 1;
        }
        break;
    case kOpeningCutIns:
        UpdateCutIns();
        break;
    default:
        break;
    }
    // The timer counts every update, so Draw sees a value one past the one the phase logic
    // compared.
    SceneTimer += 1;
}

void DrawLogo()
{
    OpeningImages& images = GetOpeningImages();
    // The screen is cleared behind the logo, and the logo is centred on (320, 240) at the alpha
    // Update set.
    Zoro3D_Clear(kClearTarget, 0xFFFFFFFFu, nullptr);
    images.logo.DrawCellAlpha(
        320 - images.logo.GetWidth() / 2, 240 - images.logo.GetHeight() / 2, 0, false, Opening.alpha);
    // The wipe moves 80 per frame and stands at -320 on the fade-out's last drawn frame, when the
    // timer is 60.
    if (ScenePhase == kOpeningFadeOut)
        images.wipe.DrawCell((SceneTimer - 64) * 80, 0, 0, false, 0);
}

void DrawLayers(int32_t g)
{
    OpeningImages& images = GetOpeningImages();
    const int32_t d = kLayerDirection[static_cast<size_t>(g)];
    for (size_t i = 0; i < kOpeningLayers; ++i) {
        // Each frame a layer steps 2 x (layer + 5) in the group's direction: layer 0 moves 10 and
        // layer 3 moves 16. Adding w first keeps pos in 0 to w - 1 for a negative step; for
        // example, w 601, pos 0 and step -10 give 591.
        const int32_t w = kLayerPeriod[i];
        int32_t& pos = Opening.layers[i];
        // C++'s remainder keeps the dividend's sign, as the scroll expects.
        pos = (w + 2 * (static_cast<int32_t>(i) + 5) * d + pos) % w;
        CellImage& layer = images.layers[static_cast<size_t>(g) * kOpeningLayers + i];
        // The picture is drawn at three spots one period apart, so a copy on either side fills the
        // gap as pos wraps.
        for (const OpeningLayerSpot& spot : OpeningLayerSpots(g, i, pos))
            layer.DrawCell(spot.x, spot.y, 0, false, 0);
    }
}

void DrawCutIns()
{
    OpeningImages& images = GetOpeningImages();
    Zoro3D_Clear(kClearTarget, 0xFF000000u, nullptr);
    // The group can stand at kOpeningGroups or beyond after a skip from the loop's fade-out, and
    // it indexes every per-group array below.
    const int32_t g = std::clamp(Opening.group, 0, kOpeningGroups - 1);
    const auto gi = static_cast<size_t>(g);

    // The background scrolls 30 per frame, wraps into 0 to 639, and is drawn again one screen to
    // the left to tile. For example, scroll 20 with direction -1 becomes 630 and is drawn at 630
    // and -10.
    Opening.backgroundScroll = (Opening.backgroundScroll + 30 * kBackgroundDirection[gi] + kScreenWidth) % kScreenWidth;
    images.backgrounds[gi].DrawCell(Opening.backgroundScroll, 0, 0, false, 0);
    images.backgrounds[gi].DrawCell(Opening.backgroundScroll - kScreenWidth, 0, 0, false, 0);

    // Groups 0 and 2 come in from the left, from x -1780 to -500 as the slide goes from -1280 to
    // 0. Groups 1 and 3 come in from the right, from 780 to -500.
    images.cutIns[gi].DrawCell(kCutInDirection[gi] * Opening.slide - 500, 0, 0, false, 0);

    // The burst spawns on the update that sees timer 40, so Draw first sees new positions at 41.
    // Until then the pool still holds the previous group's particles.
    if (SceneTimer > kBurstFrame) {
        for (const OpeningParticle& p : Opening.particles)
            images.particles.DrawCell(
                static_cast<int32_t>(p.position[0]) - 32, static_cast<int32_t>(p.position[1]) - 32, p.cell, false, 0);
    }

    DrawLayers(g);

    // Both wipes move 80 per frame. The first reaches -320 on a group's last frame (180), and the
    // second stands at -240 on the next group's frame 1, so the wipe carries on across the group
    // change.
    images.wipe.DrawCell((SceneTimer - 184) * 80, 0, 0, false, 0);
    images.wipe.DrawCell(80 * SceneTimer - 320, 0, 0, false, 0);

    // The countdown runs from 60 down to 1 and restarts at 60; the prompt shows only while it is
    // below 30.
    if (Opening.blink < kBlinkShown)
        images.pressButton.DrawCell(
            320 - images.pressButton.GetWidth() / 2, 448 - images.pressButton.GetHeight(), 0, false, 0);
    Opening.blink = Opening.blink <= 1 ? kBlinkPeriod : Opening.blink - 1;
}

void Draw()
{
    // At done nothing is drawn, since Release runs later in that same frame.
    if (ScenePhase <= kOpeningFadeOut)
        DrawLogo();
    else if (ScenePhase < kOpeningDone)
        DrawCutIns();
}

void Release()
{
    // Result 0 sends the dispatcher to the title. Clearing SceneInitialized makes the next
    // RunOpening call run Init again.
    SceneInitialized = 0;
    SceneResult = 0;
    OpeningImages& images = GetOpeningImages();
    images.logo.Release();
    images.pressButton.Release();
    images.wipe.Release();
    images.particles.Release();
    for (CellImage& image : images.cutIns)
        image.Release();
    for (CellImage& image : images.backgrounds)
        image.Release();
    for (CellImage& image : images.layers)
        image.Release();
}

} // namespace

OpeningImages& GetOpeningImages()
{
    // A function-local static, built on the first call and shared by LoadImages, the draw
    // functions and Release.
    static OpeningImages images;
    return images;
}

std::array<OpeningLayerSpot, 3> OpeningLayerSpots(int32_t group, size_t layer, int32_t pos)
{
    const int32_t d = kLayerDirection[static_cast<size_t>(std::clamp(group, 0, kOpeningGroups - 1))];
    const size_t i = std::min(layer, static_cast<size_t>(kOpeningLayers - 1));
    const int32_t w = kLayerPeriod[i];
    const int32_t k = kLayerSlope[i] * kLayerSign[i] * d;
    // Example: group 0, layer 0 and pos 300 give d -1, k 218 and y = 65400 / 601 + 170 + 150 =
    // 428. The spots are then (300, 428), (-301, 210) and (901, 646).
    const int32_t y = (pos * k) / w + kLayerHeight[i] + 150;
    return { { { pos, y }, { pos - w, y - k }, { pos + w, y + k } } };
}

int32_t OpeningLayerPeriod(size_t layer)
{
    return kLayerPeriod[std::min(layer, static_cast<size_t>(kOpeningLayers - 1))];
}

void SpawnOpeningParticles(int32_t group)
{
    // The group is not clamped here, so callers must pass 0 to 3, as UpdateCutIns does with its
    // min.
    const Burst& burst = kBursts[static_cast<size_t>(group)];
    for (OpeningParticle& p : Opening.particles) {
        // With rand below 32768, as the tests expect, rand() >> 13 gives 0 to 3, the variety
        // within the group's four cells.
        p.cell = static_cast<uint32_t>((plat::rand::rand() >> 13) + 4 * group);
        // (rand() * 300) >> 15 gives 0 to 299, so x falls in cx - 150 to cx + 149. For group 1
        // that is 420 to 719, and x 500 moves at (500 - 800) x 0.05 = -15 per frame.
        const int32_t x = burst.cx - kBurstSpread / 2 + ((plat::rand::rand() * kBurstSpread) >> 15);
        const int32_t y = burst.cy - kBurstSpread / 2 + ((plat::rand::rand() * kBurstSpread) >> 15);
        p.position = { static_cast<float>(x), static_cast<float>(y), 0.0f };
        p.velocity
            = { static_cast<float>(x - burst.ax) * kBurstSpeed, static_cast<float>(y - burst.ay) * kBurstSpeed, 0.0f };
    }
}

int32_t RunOpening()
{
    if (SceneInitialized == 0)
        Init();
    Update();
    Draw();
    Bgm::Play(1);
    // Release runs on the frame the phase reaches done, after that frame's draw, and its result 0
    // is returned at once.
    if (ScenePhase == kOpeningDone)
        Release();
    return SceneResult;
}

// Only the Opening state goes back to its defaults; the images and scene globals stay as they are.
void ResetOpening() { Opening = OpeningState {}; }
