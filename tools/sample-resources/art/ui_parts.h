#pragma once
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/sample-resources/art/art_colour.h"
#include "tools/sample-resources/art/art_lettering.h"
#include "tools/sample-resources/art/art_registry.h"

// Pieces the interface's drawers share: the players' colours, the lettering of menu words, the
// pointer shape, and the drawers each file of the interface registers.
namespace art {

// One colour per player, the same wherever a player is marked (pointers, target cursors, shop
// cursors): red, blue, green, gold for players 1-4. Out-of-range players get the first.
Rgb PlayerColour(int player);

// A manifest menu word as the screen shows it: "LOAD_GAME" becomes "Load Game"; words of one or
// two letters ("OK", "NO") stay capitals.
std::string MenuWord(const std::string& text);

// Whether a cells-text entry names a lettered cell ("-" and "" mark cells the scene never shows).
bool IsLetteredText(const std::string& text);

// The lettering of the interface: white on a dark outline, gold when selected.
TextStyle MenuStyle(double size, bool selected);

// A pointer: a lit, outlined wedge with its tip at `tip`, pointing along (dx, dy) (a unit
// vector), `length` long and `width` wide at its base.
void Pointer(cairo_t* cr, double tip_x, double tip_y, double dx, double dy, double length, double width, Rgb colour);

// The new character's value box (its cursor sheet's cell 2): the box about a status value, from
// this x of its cell and this wide. The points page's OK entry is lettered inside it too.
inline constexpr double kValueBoxX = 12, kValueBoxW = 50;

// A road of the quest board's map: one per pair of stages the board's graph joins, from < to.
struct BoardRoad {
    int from, to;
};
std::vector<BoardRoad> BoardRoads();
// The point a fraction t along a road, in screen pixels at zoom 1 (the map picture's pixel is
// this minus the map's top-left on the screen).
Pt BoardRoadPoint(const BoardRoad& road, double t);

// The drawers of the interface, one group per file.
void RegisterMenuArt(ArtRegistry& registry); // ui_menus.cpp
void RegisterStatusArt(ArtRegistry& registry); // ui_status.cpp
void RegisterShopArt(ArtRegistry& registry); // ui_shop.cpp
void RegisterQuestBoardArt(ArtRegistry& registry); // ui_quest_board.cpp
void RegisterScreenArt(ArtRegistry& registry); // ui_screens.cpp
void RegisterSceneParts(ArtRegistry& registry); // ui_scene_parts.cpp
void RegisterCardArt(ArtRegistry& registry); // ui_cards.cpp

} // namespace art
