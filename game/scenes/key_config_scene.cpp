/*
 * Runs the key-configuration scene one frame per call. The first call loads the sprites and the
 * key table. After a start delay, each frame lets every pad move its cursor, put a button on a
 * slot or confirm, and then draws each pad's rows. Assigning only swaps values within the pad's
 * row of KeyConfig, so each button keeps its count in the row; confirming checks the row's sum and
 * saves the whole table. When no pad is still editing, the phase becomes kKeyConfigFinished and
 * the release sets result 2.
 */
#include "game/scenes/key_config_scene.h"

#include <utility>

#include "engine/app/engine_api.h"
#include "game/framework/bgm.h"
#include "game/framework/game_input.h"
#include "game/framework/key_config_table.h"
#include "game/framework/se_bank.h"
#include "game/scenes/scene_dispatcher.h"

// KeyConfigInit starts pad 0 editing and the other pads done.
std::array<KeyConfigPadState, kKeyConfigScenePads> KeyConfigPads;

namespace {

constexpr uint32_t kEditableSlots = 6;
// 21, which ConfirmDone compares each row's six-slot sum against.
constexpr uint32_t kSlotSum = 1 + 2 + 3 + 4 + 5 + 6; // every button 1-6 once

constexpr uint32_t kSeCursor = 14;
constexpr uint32_t kSeAssign = 16;
constexpr uint32_t kSeDone = 44;

// Updates wait this many frames, so the push that entered the scene does nothing here.
constexpr int32_t kStartDelay = 10;

constexpr size_t kSpriteConfig = 0;
constexpr size_t kSpriteLayout = 1;

constexpr const char* kSlotLabels[kEditableSlots] = {
    "攻撃（弱)　(決定) ",
    "攻撃（強） (取消) ",
    "ジャンプ          ",
    "スキル            ",
    "ｽｷﾙｼｮｰﾄｶｯﾄ　　　　",
    "メニュー          ",
};

// Opaque grey with the same level in red, green and blue; for example, 127 gives 0xFF7F7F7F.
uint32_t Grey(uint32_t level) { return 0xFF000000u | level << 16 | level << 8 | level; }

// The first of buttons 1-6 pushed on the pad; button 1 when only Enter or Space was.
uint32_t PushedButton(const Pad& pad)
{
    // When several buttons are pushed on the same frame, the lowest one wins.
    for (uint32_t b = 1; b <= kEditableSlots; ++b)
        if (pad.Check(kPadPushed, PadButton(b)))
            return b;
    return 1;
}

void ConfirmDone(uint32_t p, KeyConfigPadState& pad)
{
    uint32_t sum = 0;
    // Only the six editable slots are summed, so entries past slot 6 are not checked.
    for (uint32_t k = 0; k < kEditableSlots; ++k)
        sum += KeyConfig.entry[p][k];
    // Only a hand-edited file can hold a row that is not each button once.
    if (sum != kSlotSum)
        return;
    pad.state = kKeyConfigDone;
    SeBank::Play(kSeDone);
    // Saves every pad's row, including rows that other pads are still editing.
    SaveKeyConfig(&KeyConfig);
}

void AssignButton(uint32_t p, const Pad& input, KeyConfigPadState& pad)
{
    SeBank::Play(kSeAssign);
    const uint32_t button = PushedButton(input);
    auto& row = KeyConfig.entry[p];
    // Swaps the slot that already holds the pushed button with the cursor's slot. For example, row
    // 1 2 3 4 5 6 with cursor 0 and button 2 becomes 2 1 3 4 5 6. If the button is already at the
    // cursor, or absent from the row, nothing changes.
    for (uint32_t j = 0; j < kEditableSlots; ++j) {
        if (row[j] == button) {
            if (j != static_cast<uint32_t>(pad.cursor))
                std::swap(row[j], row[static_cast<uint32_t>(pad.cursor)]);
            break;
        }
    }
    // The cursor advances even when nothing was swapped; after slot 5 it lands on the done row.
    pad.cursor += 1;
}

void UpdatePad(uint32_t p)
{
    const Pad* input = GetGameInput()->GetPad(p);
    // A pad the input layer does not provide is skipped.
    if (input == nullptr)
        return;
    KeyConfigPadState& pad = KeyConfigPads[p];
    if (pad.state == kKeyConfigEditing) {
        const int32_t up = input->Check(kPadPushed, kPadUp) ? 1 : 0;
        const int32_t down = input->Check(kPadPushed, kPadDown) ? 1 : 0;
        if (up || down) {
            SeBank::Play(kSeCursor);
            // Wraps over the seven rows: from row 0, up gives (0 - 1 + 0 + 7) % 7 = 6, the done
            // row.
            pad.cursor = (pad.cursor - up + down + kKeyConfigRows) % kKeyConfigRows;
        }
        // The cursor moves first, so a button pushed on the same frame acts on the row just
        // reached.
        if (IsAnyButtonPushed(static_cast<int32_t>(p))) {
            if (pad.cursor == kKeyConfigDoneRow)
                ConfirmDone(p, pad);
            else
                AssignButton(p, *input, pad);
        }
    } else if (IsAnyButtonPushed(static_cast<int32_t>(p))) {
        // A done pad rejoins at row 0, and the push that rejoins assigns nothing.
        pad.state = kKeyConfigEditing;
        pad.cursor = 0;
    }
}

} // namespace

void KeyConfigInit()
{
    SceneSprites[kSpriteConfig].Load("resource\\BMP\\config\\config.bmp", 1, 1, 0, 0, false);
    SceneSprites[kSpriteLayout].Load("resource\\BMP\\setumei.png", 1, 1, 0, 0, false);
    for (auto& pad : KeyConfigPads)
        pad = { kKeyConfigDone, 0 };
    KeyConfigPads[0].state = kKeyConfigEditing;
    SceneFrameCounter = 0;
    ScenePhase = 1;
    SceneResult = kSceneRunning;
    SceneInitialized = 1;
    LoadKeyConfig(&KeyConfig);
}

void KeyConfigUpdate()
{
    // While the frame counter is below 10, no pad is read and SceneTimer does not advance.
    if (SceneFrameCounter < kStartDelay)
        return;
    for (uint32_t p = 0; p < kKeyConfigScenePads; ++p)
        UpdatePad(p);

    // This runs after the pads and on every frame P is held, so pad 0 is pulled back to the done
    // row each frame and the other pads are set done.
    if (ZoroInput_IsKeyHold(DIK_P)) {
        for (uint32_t p = 0; p < kKeyConfigScenePads; ++p) {
            for (uint32_t k = 0; k < kEditableSlots; ++k)
                KeyConfig.entry[p][k] = k + 1;
            KeyConfigPads[p] = { kKeyConfigDone, 0 };
        }
        KeyConfigPads[0] = { kKeyConfigEditing, kKeyConfigDoneRow };
    }

    bool allDone = true;
    for (const auto& pad : KeyConfigPads)
        allDone = allDone && pad.state == kKeyConfigDone;
    // Pads are only editing or done, so the scene finishes on the frame the last editing pad
    // confirms.
    if (allDone)
        ScenePhase = kKeyConfigFinished;
    SceneTimer += 1;
}

void KeyConfigDraw()
{
    SceneSprites[kSpriteConfig].DrawCell(0, 0, 0, false, 0);
    const bool showLayout = ZoroInput_IsKeyHold(DIK_L);
    if (!showLayout) {
        for (uint32_t p = 0; p < kKeyConfigScenePads; ++p) {
            const KeyConfigPadState& pad = KeyConfigPads[p];
            // Editing pads (state 1) draw at level 255 and done pads (state 2) at 127.
            const uint32_t grey = Grey(255u / pad.state);
            // Two columns 310 apart and two rows 185 apart: pads 0 and 1 on top, pads 2 and 3
            // below.
            const int32_t x = static_cast<int32_t>(p % 2) * 310 + 90;
            const int32_t y0 = static_cast<int32_t>(p / 2) * 185 + 62;
            for (uint32_t row = 0; row < kEditableSlots; ++row) {
                const int32_t y = y0 + static_cast<int32_t>(row) * 16;
                const int32_t button = static_cast<int32_t>(KeyConfig.entry[p][row]);
                // Pads 0 and 1 have keyboard buttons to name.
                if (p < 2)
                    TextWriter::Print(
                        x, y, grey, 17, 0, "%s = %2dBTN (%s)", kSlotLabels[row], button, GetKeyName(p, row));
                else
                    TextWriter::Print(x, y, grey, 17, 0, "%s = %2dBTN", kSlotLabels[row], button);
            }
            TextWriter::Print(x, y0 + kKeyConfigDoneRow * 16, grey, 17, 0, "設定完了");
            if (pad.state == kKeyConfigEditing)
                TextWriter::Print(static_cast<int32_t>(p % 2) * 300 + 75, y0 + pad.cursor * 16, grey, 17, 0, "○");
        }
    }
    TextWriter::Print(100, 450, 0xFFFFFFFFu, 20, 0, "キー設定初期化：[P]キー  初期キー配置表示:[L]キー");
    if (showLayout)
        SceneSprites[kSpriteLayout].DrawCell(0, 0, 0, false, 0);
}

void KeyConfigRelease()
{
    // Clearing the flag makes the next RunKeyConfig call run KeyConfigInit again.
    SceneInitialized = 0;
    SceneResult = 2;
}

int32_t RunKeyConfig()
{
    if (SceneInitialized == 0)
        KeyConfigInit();
    KeyConfigUpdate();
    KeyConfigDraw();
    Bgm::Play(1);
    // Release runs after this frame's draw, once no pad is still editing.
    if (ScenePhase == kKeyConfigFinished)
        KeyConfigRelease();
    return SceneResult;
}
