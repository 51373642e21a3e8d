/*
 * Runs the option overlay as one static object; the dispatcher calls Init every frame, but only
 * the first call does any work, then Update and Draw. Init seeds the record from the sound
 * manager, lets the option file override it and pushes both volumes out to the sound players.
 * Update steps a four-state machine on F1 and, only while open, turns pad 0 into cursor moves and
 * volume steps, each applied and written at once. Draw slides the window toward its target and
 * paints the two gauges.
 */
#include "game/scenes/option_overlay.h"

#include <algorithm>

#include "engine/app/engine_api.h"
#include "engine/core/log.h"
#include "engine/core/math_table.h"
#include "game/framework/bgm.h"
#include "game/framework/game_input.h"
#include "game/framework/se_bank.h"
#include "game/framework/sound_manager.h"
#include "platform/paths/paths.h"

namespace {

// The single instance; GetOptionOverlay hands it out, and the free read and write functions work
// on its record directly.
OptionOverlay g_overlay;

constexpr uint32_t kSeCursor = 43;
constexpr uint32_t kNormalFrameRate = 60;
constexpr uint32_t kSlowFrameRate = 5;

// The gauge bar is this part of the gauge picture, its length scaled by the volume.
constexpr int32_t kBarLeft = 2;
constexpr int32_t kBarTop = 3;
constexpr int32_t kBarBottom = 7;
constexpr int32_t kBarLength = 107;

// Set by the first failed write and cleared only by Reset, so a run shows at most one message box
// however many writes fail.
bool g_writeFailureShown = false;

// Music goes to the sound manager when one exists and always to the music player, so the level
// holds even without a sound manager.
void ApplyMusicVolume(int32_t volume)
{
    if (SoundManager* manager = SoundManager::Current())
        manager->SetBgmVolume(static_cast<float>(volume));
    Bgm::SetVolume(static_cast<float>(volume));
}

// Effects reach only the sound manager; with none, the value lives in the record alone.
void ApplyEffectVolume(int32_t volume)
{
    if (SoundManager* manager = SoundManager::Current())
        manager->SetSeVolume(static_cast<float>(volume));
}

} // namespace

OptionOverlay& GetOptionOverlay()
{
    // A function-local static, so the record and state pointers are published once, on the first
    // call; the comma expression just gives the flag a value.
    static const bool published = (PublishOptionOverlay(&g_overlay.options, &g_overlay.state), true);
    (void)published;
    return g_overlay;
}

bool ReadOptionFile()
{
    // The root is emptied before resolving, as in Init, so the file name is not taken under a
    // folder another module left set.
    FileSetRootPath("");
    return ReadOptionFileAt(g_overlay.options, plat::paths::resolve(kOptionFileName));
}

bool WriteOptionFile()
{
    if (WriteOptionFileAt(g_overlay.options, plat::paths::resolve(kOptionFileName)))
        return true;
    LogPrintRed("　エラー : %s を書き込めませんでした", kOptionFileName);
    LogNewLine();
    // Every change writes the file; one box tells the player, the rest would only nag.
    if (!g_writeFailureShown) {
        g_writeFailureShown = true;
        AppMsgBox(MB_OK, "OptinoDataが書き込めませんでした", "%s", "OptinoData書込みエラー");
    }
    return false;
}

void OptionOverlay::Shutdown()
{
    // A run whose overlay never initialised leaves the file untouched instead of writing the empty
    // defaults.
    if (initialized)
        WriteOptionFile();
}

void OptionOverlay::Reset()
{
    state = kClosed;
    page = 0;
    cursor = 0;
    window = { 0, 0, 200, 100 };
    options = OptinoData {};
    maxVolume = kOptionMaxVolume;
    slide = kHidden;
    frameCounter = 0;
    initialized = false;
    // Cleared as well, so the next run in the same process can show its one failure box again.
    g_writeFailureShown = false;
}

void OptionOverlay::Init()
{
    // The dispatcher calls this every frame; the flag makes later calls do nothing, and only Reset
    // clears it.
    if (initialized)
        return;
    initialized = true;
    // Also clears the root the text writer leaves at its font folder.
    FileSetRootPath("");
    state = kClosed;
    page = 0;
    cursor = 0;
    frameCounter = 0;
    options = OptinoData {};
    if (const SoundManager* manager = SoundManager::Current()) {
        options.musicVolume = static_cast<int32_t>(manager->bgmVolume);
        options.seVolume = static_cast<int32_t>(manager->seVolume);
    }
    maxVolume = kOptionMaxVolume;
    slide = kHidden;

    // The result is ignored: a missing or unreadable file leaves the sound manager's defaults,
    // which are then applied.
    ReadOptionFile();
    ApplyEffectVolume(options.seVolume);
    ApplyMusicVolume(options.musicVolume);

    window = { 0, 0, 200, 100 };
    windowImage.Load("RESOURCE\\Menu\\MenuWindow.png", 1, 1, 0, 0, false);
    arrowImage.Load("RESOURCE\\Menu\\select.png", 2, 1, 0, 0, false);
    gaugeImage.Load("RESOURCE\\Menu\\StatusGage.png", 1, 8, 0, 0, false);
}

void OptionOverlay::ChangeVolume(int32_t delta)
{
    // Cursor 0 picks the music volume and any other value the effects volume; the reference lets
    // one clamp and store serve both.
    int32_t& volume = cursor == 0 ? options.musicVolume : options.seVolume;
    const int32_t changed = std::clamp(volume + delta, 0, maxVolume);
    // Example: music at 100 plus 10 clamps back to 100, so nothing is applied or written; 70 minus
    // 10 gives 60, applied and written.
    if (changed == volume)
        return;
    volume = changed;
    if (cursor == 0)
        ApplyMusicVolume(volume);
    else
        ApplyEffectVolume(volume);
    // Written at once, so a crash later in the run loses nothing.
    WriteOptionFile();
}

int32_t OptionOverlay::Update()
{
    // Counted here and again at the end, so each frame adds 2 and the counter stays even.
    frameCounter += 1;
    const bool toggle = ZoroInput_IsKeyPush(DIK_F1);
    switch (state) {
    case kClosed:
        if (toggle) {
            state = kOpening;
            page = 0;
        }
        break;
    case kOpening:
        state = kOpen;
        // The game runs at full speed while the overlay is open.
        if (options.slowPlay != 0)
            AppSetFrameRate(kNormalFrameRate);
        break;
    case kOpen:
        if (toggle)
            state = kClosing;
        break;
    case kClosing:
        // This is the first place slow play sets the rate, since Init sets no frame rate.
        state = kClosed;
        AppSetFrameRate(options.slowPlay != 0 ? kSlowFrameRate : kNormalFrameRate);
        break;
    default:
        break;
    }

    // The switch runs first, so on the frame F1 turns open into closing the pad is already
    // ignored.
    if (state == kOpen) {
        if (const Pad* pad = GetGameInput()->GetPad(0)) {
            if (pad->Check(kPadPushed, kPadUp)) {
                cursor = 0;
                SeBank::Play(kSeCursor);
            }
            if (pad->Check(kPadPushed, kPadDown)) {
                cursor = 1;
                SeBank::Play(kSeCursor);
            }
            // The cursor sound plays on every left or right push, even when the volume is at its
            // end and does not change.
            if (pad->Check(kPadPushed, kPadLeft)) {
                SeBank::Play(kSeCursor);
                ChangeVolume(-10);
            }
            if (pad->Check(kPadPushed, kPadRight)) {
                SeBank::Play(kSeCursor);
                ChangeVolume(10);
            }
        }
    }
    frameCounter += 1;
    return static_cast<int32_t>(state);
}

void OptionOverlay::Draw()
{
    // slide moves 10 a frame toward 0 in any state but closed and toward kHidden when closed: from
    // -200 it takes 20 frames to reach 0, and F1 while sliding out reverses from the current
    // value.
    slide = std::clamp(slide + (state == kClosed ? -kSlideStep : kSlideStep), kHidden, 0);
    if (slide == kHidden)
        return;

    // The window rectangle holds left, top, width and height.
    const int32_t cellW = windowImage.GetCellWidth();
    const int32_t cellH = windowImage.GetCellHeight();
    // A zero cell size would divide by zero in the scale factors, so the window is then not drawn.
    if (cellW > 0 && cellH > 0) {
        windowImage.DrawCellScaled(window.left + window.right / 2, window.top + slide + window.bottom / 2,
            static_cast<float>(window.right) / static_cast<float>(cellW),
            static_cast<float>(window.bottom) / static_cast<float>(cellH), 0, false);
    }

    // The volume page.
    window = { 0, 20, 250, 50 };
    static constexpr const char* kLabels[2] = { "音楽", "効果音" };
    const int32_t volumes[2] = { options.musicVolume, options.seVolume };
    const int32_t x0 = window.left + 10;
    for (int32_t row = 0; row < 2; ++row) {
        // Rows are 16 pixels apart and ride on slide, so the text moves with the window.
        const int32_t y = window.top + slide + 14 + 16 * row;
        const bool selected = row == cursor;
        // Only the selected row sways, by up to 5 pixels; the left arrow adds sway and the right
        // one subtracts it, so the pair closes in and spreads out together.
        const int32_t sway = selected ? static_cast<int32_t>(5.0f * MathSin(frameCounter * 131070u / 60u)) : 0;
        const uint32_t colour = selected ? 0xFFFFFFFFu : 0x80FFFFFFu;
        arrowImage.DrawCell(x0 + sway, y - 12, 0, false, 0);
        arrowImage.DrawCell(x0 + 140 - sway, y - 12, 1, false, 0);
        gaugeImage.DrawCell(x0 + 30, y, 4, false, 0);
        // The right edge scales with the volume: 70 gives 70 * 107 / 100 = 74, 100 gives 107, and
        // 0 gives 0, which the check below skips.
        const RECT bar { kBarLeft, kBarTop, volumes[row] * kBarLength / 100, kBarBottom };
        // An empty gauge has no bar (the part would run backwards and draw mirrored).
        if (bar.right > bar.left)
            gaugeImage.Draw(x0 + 32, y + 3, &bar, false, 0);
        TextWriter::Print(x0 + 175, y - 3, colour, 14, 0, "%s", kLabels[row]);
    }
}
