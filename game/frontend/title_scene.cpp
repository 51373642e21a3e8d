/*
 * Runs the title scene one frame per call. The first call loads the images, music, key table and
 * save characters. Each later call updates the current phase, draws it and, once the phase reaches
 * done, releases the images so that the next call loads them again. The phases go flight, waiting,
 * menu, chosen, done, and a button during flight or waiting jumps straight to the menu. Title
 * keeps the picture offsets, cursor and idle count between calls, while the shared scene globals
 * hold the phase, timer and result that the caller reads back.
 */
#include "game/frontend/title_scene.h"

#include <cmath>
#include <cstdio>

#include "engine/app/engine_api.h"
#include "engine/render2d/zoro3d.h"
#include "game/field/records/party_state.h"
#include "game/framework/bgm.h"
#include "game/framework/key_config_table.h"
#include "game/framework/pad.h"
#include "game/framework/scene_globals.h"
#include "game/framework/se_bank.h"
#include "game/framework/text_writer.h"
#include "game/frontend/scene_input_gate.h"

// Init and the first flight frame reset every field except bounceSpeed and stepDelay; only
// ResetTitle restores those two.
TitleState Title;

namespace {

constexpr uint32_t kSePick = 43;
constexpr uint32_t kSeConfirm = 44;
constexpr uint32_t kClearTarget = 0x1;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

constexpr size_t kSpriteLogo = 0;
constexpr size_t kSpritePress = 1;
constexpr size_t kSpriteFrame = 2;
constexpr size_t kSpriteEntries = 3;
constexpr size_t kSpriteCursor = 4;

// Index 7, the logo: it is the last to fly in, and it bounces instead of sliding to rest.
constexpr size_t kLogo = kTitlePictures - 1;
constexpr int32_t kLandingFrames = 60; // the logo bounces this long
constexpr int32_t kButtonDelay = 2; // pushes in the first frames of a state are not taken
constexpr int32_t kChosenFrames = 60;

constexpr std::array<const char*, kTitlePictures> kPictureNames
    = { "TITLE_orska.png", "TITLE_tavia.png", "TITLE_quilla.png", "TITLE_morrel.png", "TITLE_brenna.png",
          "TITLE_corva.png", "TITLE_solvei.png", "TITLE01_rogo.bmp" };

// Each picture starts 300 pixels per step off its place, in its own direction.
constexpr std::array<TitleOffset, kTitlePictures> kStartOffsets = { {
    { 900, 0, 0 },
    { -900, 0, 0 },
    { 600, 600, 0 },
    { 600, -600, 0 },
    { -600, 600, 0 },
    { -600, -600, 0 },
    { 0, 900, 0 },
    { 0, -900, 0 },
} };

// Returns -1, 0 or 1, used to spot the logo crossing height 0.
int32_t Sign(float v) { return (v > 0.0f) - (v < 0.0f); }
int32_t Sign(int32_t v) { return (v > 0) - (v < 0); }

void Init()
{
    FileSetRootPath("");
    SceneSprites[kSpriteLogo].Load("resource\\BMP\\title\\TITLE01_rogo.bmp", 1, 1, 0, 0, false);
    SceneSprites[kSpritePress].Load("resource\\BMP\\title\\title02.bmp", 1, 1, 0, 0, false);
    SceneSprites[kSpriteFrame].Load("resource\\BMP\\title\\title03.bmp", 1, 1, 0, 0, false);
    SceneSprites[kSpriteEntries].Load("resource\\BMP\\title\\title04.bmp", 1, 6, 0, 0, false);
    SceneSprites[kSpriteCursor].Load("resource\\BMP\\title\\title05.bmp", 1, 1, 0, 0, false);
    char path[64];
    for (size_t i = 0; i < kTitlePictures; ++i) {
        std::snprintf(path, sizeof path, "resource\\BMP\\Title\\%s", kPictureNames[i]);
        GetTitlePictures()[i].Load(path, 1, 1, 0, 0, false);
    }
    Bgm::Load("resource\\BGM\\title.mp3");
    LoadKeyConfig(&KeyConfig);
    SceneFrameCounter = 0;
    // SceneTimer and flyIndex both 0 make the next UpdateFlight take its starting branch.
    ScenePhase = kTitleFlight;
    SceneTimer = 0;
    SceneCursor = 0;
    Title.cursor = 0;
    SceneResult = kSceneRunning;
    Title.flyIndex = 0;
    SceneInitialized = 1;
    LoadSaveCharacters();
}

void SnapPictures()
{
    for (TitleOffset& offset : Title.offsets)
        offset = {};
}

// Any button, after the first frames of the state, skips straight to the menu.
void WaitForButton()
{
    // SceneTimer counts from its last reset, so a push on timer 0, 1 or 2 is dropped;
    // SceneReadsInput is false while the option overlay has the pad.
    if (SceneTimer > kButtonDelay && SceneReadsInput() && IsAnyButtonPushed(-1)) {
        SeBank::Play(kSePick);
        ScenePhase = kTitleMenu;
        // Zeroing every offset shows the menu over finished pictures even when the flight is cut
        // short.
        SnapPictures();
    }
}

void BounceLogo()
{
    TitleOffset& logo = Title.offsets[kLogo];
    logo.y += Title.bounceSpeed;
    // Speed rises by 3 while y is at most 0 and falls by 3 once y is positive, so the logo swings
    // about y = 0.
    Title.bounceSpeed += logo.y <= 0.0f ? 3.0f : -3.0f;
    if (Title.bounceSpeed > 25.0f)
        Title.bounceSpeed = 25.0f;
    // A sign change from the last frame means the logo crossed 0, and losing 40% of the speed
    // there damps the swing; on the first bounce frame y is -540 and previousHeight -100, both
    // negative, so no damping.
    if (Sign(logo.y) != Sign(Title.previousHeight))
        Title.bounceSpeed *= 0.6f;
    // Truncated to int, so a height between -1 and 1 counts as 0 at the next sign test.
    Title.previousHeight = static_cast<int32_t>(logo.y);
}

// Returns true on the frame the logo lands.
bool UpdateFlight()
{
    // Only the scene's first frame has both at 0, since the first step advance moves flyIndex to
    // 1.
    if (SceneTimer == 0 && Title.flyIndex == 0) {
        Title.offsets = kStartOffsets;
        Title.idle = 0;
        Title.previousHeight = -100;
    }
    bool landed = false;
    if (Title.flyIndex < static_cast<int32_t>(kLogo)) {
        // With the default 10, each picture gets ten 0.6 decays before the next one starts, which
        // is enough to reach zero: 900 × 0.6^9 ≈ 9 < 10.
        if (SceneTimer >= static_cast<int32_t>(Title.stepDelay)) {
            Title.flyIndex += 1;
            SceneTimer = 0;
        }
        TitleOffset& offset = Title.offsets[static_cast<size_t>(Title.flyIndex)];
        // Only the current picture decays, and it also decays on the frame the index advances, so
        // the logo goes from -900 to -540 once before bouncing takes over.
        offset.x *= 0.6f;
        offset.y *= 0.6f;
        // Scaling alone never reaches exactly 0, so the offset snaps to 0 within 10 pixels.
        if (std::hypot(offset.x, offset.y, offset.z) < 10.0f)
            offset = {};
    } else {
        BounceLogo();
        // SceneTimer restarted when flyIndex reached the logo, so the bounce runs until the timer
        // passes 60 and then the logo is pinned to 0.
        if (SceneTimer > kLandingFrames) {
            Title.offsets[kLogo].y = 0.0f;
            ScenePhase = kTitleWaiting;
            Title.idle = 0;
            SceneTimer = 0;
            landed = true;
        }
    }
    // During flight the timer never passes 60 here, so a button can cut the flight short after the
    // first three frames of any step.
    if (SceneTimer <= kLandingFrames)
        WaitForButton();
    return landed;
}

void UpdateMenu()
{
    if (SceneReadsInput()) {
        const bool up = IsPadMaskPushed(kPadPushed, kPadUp, -1);
        const bool down = IsPadMaskPushed(kPadPushed, kPadDown, -1);
        if (up || down) {
            // Adding kTitleEntries keeps the value non-negative before %: cursor 0 with up gives
            // (0 - 1 + 0 + 4) % 4 = 3. Up and down together cancel out but still play the sound.
            Title.cursor = static_cast<int8_t>((Title.cursor - up + down + kTitleEntries) % kTitleEntries);
            SeBank::Play(kSePick);
            Title.idle = 0;
        }
        // Resetting SceneTimer lets the chosen entry blink for 60 frames before the result is set.
        if (IsButtonPushed(kButtonOk, -1)) {
            SeBank::Play(kSeConfirm);
            SceneTimer = 0;
            Title.idle = 0;
            ScenePhase = kTitleChosen;
        }
    }
}

// Counts a frame nobody touched the game; too many lead back to the opening. The count holds
// while the option overlay has the pad.
void CountIdle()
{
    if (!SceneReadsInput())
        return;
    Title.idle += 1;
    // The test is strictly greater, so the scene ends on the 901st counted frame.
    if (Title.idle > kTitleIdleLimit) {
        SceneResult = kTitleToOpening;
        ScenePhase = kTitleDone;
    }
}

void Update()
{
    switch (ScenePhase) {
    case kTitleFlight:
        // The landing frame is not counted, because UpdateFlight has just reset idle there.
        if (!UpdateFlight())
            CountIdle();
        break;
    case kTitleWaiting:
        WaitForButton();
        CountIdle();
        break;
    case kTitleMenu:
        UpdateMenu();
        CountIdle();
        break;
    case kTitleChosen:
        if (SceneTimer > kChosenFrames) {
            // The cursor doubles as the result: entries 0-3 match kTitleLoadGame through
            // kTitleQuit.
            SceneResult = Title.cursor;
            if (SceneResult == kTitleLoadGame && UsableSaveCount() == 0)
                SceneResult = kTitleNewCharacter;
            ScenePhase = kTitleDone;
        }
        break;
    default:
        break;
    }
    // This runs after any phase change, so a phase that reset the timer to 0 starts its next frame
    // at 1.
    SceneTimer += 1;
}

void DrawPictures()
{
    for (size_t i = 0; i < kTitlePictures; ++i)
        GetTitlePictures()[i].DrawCell(
            static_cast<int32_t>(Title.offsets[i].x), static_cast<int32_t>(Title.offsets[i].y), 0, false, 0);
}

void DrawMenu()
{
    SceneSprites[kSpriteFrame].DrawCell(217, 350, 0, false, 0);
    for (int32_t entry = 0; entry < kTitleEntries; ++entry) {
        // The chosen entry blinks.
        if (ScenePhase == kTitleChosen && entry == Title.cursor && SceneTimer % 15 < 7)
            continue;
        // Entry 0 draws cell 0 and entries 1-3 draw cells 3-5, so cells 1 and 2 are never drawn
        // here.
        const uint32_t cell = entry == 0 ? 0u : static_cast<uint32_t>(entry + 2);
        SceneSprites[kSpriteEntries].DrawCell(230, 363 + 24 * entry, cell, false, 0);
    }
    // The cursor sits on the same 24-pixel rows as the entries, one pixel higher.
    SceneSprites[kSpriteCursor].DrawCell(230, 362 + 24 * Title.cursor, 0, false, 0);
    TextWriter::Print(30, 448, kWhite, 10, 0, "[%s]決定", GetKeyName(0, 0));
}

void Draw()
{
    TextWriter::Begin();
    Zoro3D_Clear(kClearTarget, kWhite, nullptr);
    switch (ScenePhase) {
    case kTitleFlight:
        DrawPictures();
        break;
    case kTitleWaiting:
        DrawPictures();
        // After 60 frames, (timer / 5) % 10 < 5 shows the prompt for 25 frames and hides it for
        // 25.
        if (SceneTimer >= 60 && (SceneTimer / 5) % 10 < 5)
            SceneSprites[kSpritePress].DrawCell(220, 361, 0, false, 0);
        break;
    case kTitleMenu:
    case kTitleChosen:
        DrawPictures();
        DrawMenu();
        break;
    default:
        break;
    }
}

void Release()
{
    // Clearing the flag makes the next RunTitleScene call run Init again.
    SceneInitialized = 0;
    // Every SceneSprites slot is released, whether or not this scene loaded it.
    for (CellImage& sprite : SceneSprites)
        sprite.Release();
    for (CellImage& picture : GetTitlePictures())
        picture.Release();
}

} // namespace

std::array<CellImage, kTitlePictures>& GetTitlePictures()
{
    // A function-local static is built on the first call, so Init, Draw and Release all share one
    // set.
    static std::array<CellImage, kTitlePictures> pictures;
    return pictures;
}

int32_t RunTitleScene()
{
    if (SceneInitialized == 0)
        Init();
    Update();
    Draw();
    Bgm::Play(1);
    // Release runs after this frame's draw, so the done frame still clears the screen.
    if (ScenePhase == kTitleDone)
        Release();
    return SceneResult;
}

// Unlike Init, this also restores bounceSpeed and stepDelay.
void ResetTitle() { Title = TitleState {}; }
