#pragma once
#include <array>
#include <cstdint>

#include "game/framework/cell_image.h"

struct GameObject;

// A conversation in the field: pages of the loaded script shown one after another in the
// message window. While one runs the field's other updates wait.
extern int32_t ConvActive;
extern int32_t ConvPageIndex;
// Cursor 0..choices-1; kept from page to page and script to script. A talk starts on choice 0,
// the leave question on its last choice (stay).
extern int32_t ConvChoice;
extern GameObject* ConvNpc; // may be null (quest board, all-clear, field intros)
extern GameObject* ConvPlayer; // may be null
extern int32_t ConvScript;
extern int32_t ConvMode; // 0 talk, 1 talk that only ends, 2 quest board, 3 all-clear, 4 field intro
extern int32_t MessageBlinkCounter; // frames since the page was shown

// A speaker's portrait sheet (the speaker code / 16): its file under resource\Message\ and the
// expressions its one row holds (the code mod 16 picks one).
struct PortraitSheet {
    const char* file;
    int32_t expressions;
};
extern const std::array<PortraitSheet, 11> PortraitSheets;

// The message window, its choice cursor, eight backgrounds and eleven portrait sheets.
struct MessageImages {
    CellImage window;
    CellImage cursor;
    std::array<CellImage, 8> backgrounds;
    std::array<CellImage, 11> portraits; // one row of expressions each
};
extern MessageImages MessagePictures;

// At every field set-up: the pictures, and no conversation.
void LoadMessageResources();
// Chooses the script by mode, quest state, stage, NPC type and story flags and starts it.
void StartConversation(GameObject* npc, GameObject* player, int32_t mode, int32_t number);
// The frame's input; true while a conversation runs.
bool UpdateConversation();
// What the end of a script does: the quest moves on, a town menu goes on, a shop opens.
void EndConversation();
void DrawMessageWindow();

// Every conversation global and picture back to its start-up value, without releasing textures
// that went with the engine.
void ResetConversation();
