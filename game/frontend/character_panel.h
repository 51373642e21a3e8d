#pragma once
#include <cstdint>

class CellImage;
struct CharStatus;
struct GameObject;

// The character card of the file select and the new-character scene: face, figure and name of a
// character, and three columns of numbers drawn with digit cells.

// The pictures a card is drawn from; each scene has its own copies.
struct CharacterPanelImages {
    CellImage* face; // cell = picture variant + 4 x job
    CellImage* figure; // same cells
    CellImage* digits; // digit set 0 in cells 0-9
};

// The six stats in the order the cards and the points page list them.
enum PanelStat : int32_t { kPanelStr, kPanelVit, kPanelAgi, kPanelInt, kPanelDex, kPanelLuk, kPanelStatCount };

// A stat's base value and its temporary change, by PanelStat.
int32_t BaseStat(const GameObject& object, int32_t stat);
int32_t& BaseStatRef(GameObject& object, int32_t stat);
int32_t StatChange(const GameObject& object, int32_t stat);

// Points it costs to raise a stat from `value` by one.
constexpr int32_t StatRaiseCost(int32_t value) { return value / 10 + 1; }

// Face at (x + 24, y + 14), figure at (x + 55, y + 51) and the name at (x + 22, y + 73).
void DrawCharacterFigure(const CharacterPanelImages& images, int32_t x, int32_t y, const GameObject& object);

// The numbers of a card with origin (x, y), rows 13 pixels apart from y + 13: level, maximum HP
// and SP, experience at x + 73; the six stats at x + 114 with their raise cost at x + 140; attack,
// defence, magic attack, magic defence, critical rate and Agi value at x + 220. The file select
// shows the values with equipment (effective), the new-character scene the base ones; the last
// column is computed with `status` (null: the object's own record).
void DrawCharacterNumbers(
    CellImage& digits, int32_t x, int32_t y, const GameObject& object, CharStatus* status, bool effective);
