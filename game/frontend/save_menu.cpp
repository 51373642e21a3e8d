/*
 * Runs the save menu one frame per RunSaveMenu call. Init loads the sprites and the save
 * characters, Update moves the cursor and phase on pushes, and Draw prints either the entries or
 * the confirmation. Choosing save opens the confirmation, whose OK writes the party and returns to
 * the entries. On reaching done, the cursor becomes the result and the next call initialises
 * afresh.
 */
#include "game/frontend/save_menu.h"

#include "game/field/records/party_state.h"
#include "game/field/records/save_failure_box.h"
#include "game/framework/bgm.h"
#include "game/framework/key_config_table.h"
#include "game/framework/pad.h"
#include "game/framework/scene_globals.h"
#include "game/framework/se_bank.h"
#include "game/framework/text_writer.h"
#include "game/frontend/party_save.h"
#include "game/frontend/scene_input_gate.h"

namespace {

// The sound effects played on a cursor move and on a failed save.
constexpr uint32_t kSeMove = 14;
constexpr uint32_t kSeRefused = 15;
constexpr uint32_t kBlack = 0; // the text writer draws colour 0 as opaque black
constexpr size_t kSpriteBackground = 0;

void Init()
{
    SceneSprites[kSpriteBackground].Load("resource\\BMP\\save\\save00.bmp", 1, 1, 0, 0, false);
    SceneSprites[1].Load("resource\\BMP\\save\\save01.bmp", 2, 2, 0, 0, false);
    SceneSprites[2].Load("resource\\BMP\\save\\save02.bmp", 1, 1, 0, 0, false);
    SceneSprites[3].Load("resource\\BMP\\save\\save03.bmp", 4, 7, 0, 0, false);
    SceneSprites[4].Load("resource\\BMP\\save\\save04.bmp", 14, 1, 0, 0, false);
    SceneSprites[5].Load("resource\\BMP\\save\\face.bmp", 4, 7, 0, 0, false);
    SceneFrameCounter = 0;
    ScenePhase = kSaveMenuChoosing;
    SceneCursor = 0;
    SceneResult = kSceneRunning;
    LoadSaveCharacters();
    SceneInitialized = 1;
}

// Each player goes into the slot it was loaded from, so two characters of one name keep their
// own files. The save characters are read again first, as the other scenes expect them current.
// A failed save is told at once; the menu stays, so the player can try again.
void SaveParty()
{
    LoadSaveCharacters();
    const SaveResult saved = SaveLiveParty();
    if (!saved.written) {
        SeBank::Play(kSeRefused);
        ShowSaveFailure(saved);
    }
}

void Update()
{
    if (!SceneReadsInput())
        return;
    // Up and down share one move sound; when both are pushed, up decides the direction.
    const bool upDown = IsPadMaskPushed(kPadPushed, kPadUp, 0) || IsPadMaskPushed(kPadPushed, kPadDown, 0);
    const bool up = IsPadMaskPushed(kPadPushed, kPadUp, 0);
    const bool ok = IsButtonPushed(kButtonOk, 0);
    const bool cancel = IsButtonPushed(kButtonCancel, 0);
    if (ScenePhase == kSaveMenuChoosing) {
        if (upDown) {
            SeBank::Play(kSeMove);
            // Up adds 2 modulo 3, so from entry 0 it wraps to entry 2, the title; down adds 1.
            SceneCursor = (SceneCursor + (up ? kSaveMenuEntries - 1 : 1)) % kSaveMenuEntries;
        }
        if (ok) {
            // Entry 0 asks for confirmation; entries 1 and 2 end the scene, and RunSaveMenu turns
            // the cursor into the result.
            if (SceneCursor == 0)
                ScenePhase = kSaveMenuConfirm;
            else
                ScenePhase = kSaveMenuDone;
        } else if (cancel) {
            // Cancel ends on entry 1 from any entry, so its result is the stage select.
            SceneCursor = 1;
            ScenePhase = kSaveMenuDone;
        }
    } else if (ScenePhase == kSaveMenuConfirm) {
        if (upDown) {
            SeBank::Play(kSeMove);
            // The two choices, OK at 0 and cancel at 1, toggle on either direction.
            SceneCursor ^= 1;
        }
        if (ok && SceneCursor == 0) {
            SaveParty();
            // After a save the cursor is still 0, so the menu comes back on the save entry.
            ScenePhase = kSaveMenuChoosing;
        } else if (ok || cancel) {
            SceneCursor = 0;
            ScenePhase = kSaveMenuChoosing;
        }
    }
}

// The cursor moves 30 pixels per entry, in step with the rows at 220, 250 and 280.
void DrawCursor() { TextWriter::Print(345, 223 + 30 * SceneCursor, kBlack, 20, 0, "▲"); }

void Draw()
{
    TextWriter::Begin();
    if (ScenePhase == kSaveMenuChoosing) {
        SceneSprites[kSpriteBackground].DrawCell(0, 0, 0, false, 0);
        TextWriter::Print(345, 100, kBlack, 25, 0, "クエストご苦労様です");
        TextWriter::Print(370, 220, kBlack, 20, 0, "セーブする");
        TextWriter::Print(370, 250, kBlack, 20, 0, "ステージセレクトへ戻る");
        TextWriter::Print(370, 280, kBlack, 20, 0, "タイトルへ戻る");
        DrawCursor();
    } else if (ScenePhase == kSaveMenuConfirm) {
        SceneSprites[kSpriteBackground].DrawCell(0, 0, 0, false, 0);
        TextWriter::Print(370, 220, kBlack, 20, 0, "ＯＫ");
        TextWriter::Print(370, 250, kBlack, 20, 0, "ＣＡＮＣＥＬ");
        DrawCursor();
    }
}

} // namespace

int32_t RunSaveMenu()
{
    if (SceneInitialized == 0)
        Init();
    Update();
    Draw();
    Bgm::Play(1);
    if (ScenePhase == kSaveMenuDone) {
        TextWriter::Begin();
        // Done is reached only from entries 1 and 2, so the result is 0 (stage select) or 1
        // (title). Only the title stops the music.
        SceneResult = static_cast<int8_t>(SceneCursor) - 1;
        if (SceneResult == kSaveMenuToTitle)
            Bgm::Stop();
        // The next call runs Init again, reloading the sprites and the save characters.
        SceneInitialized = 0;
    }
    return SceneResult;
}
