#pragma once
#include <cairo.h>

#include "tools/sample-resources/art/art_colour.h"
#include "tools/sample-resources/art/item_icon_table.h"

// The icons of the ring menu and the shop, each drawn in a 32 x 32 box at the origin (scale the
// context for a larger cell). One light from the upper left, thin outlines, a weapon laid on the
// diagonal from the lower left to the upper right as an inventory shows it.
namespace art {

void DrawGearIcon(cairo_t* cr, const GearIcon& icon);
void DrawWeaponIcon(cairo_t* cr, const GearIcon& icon);
void DrawWearIcon(cairo_t* cr, const GearIcon& icon);
void DrawSkillIcon(cairo_t* cr, const SkillIcon& icon);

// The colour of a virtue's gem or tint (a plain piece has none: its metal stays plain).
Rgb VirtueColour(Virtue virtue);
// The outline width of icon art: lighter than a figure's, so small shapes keep their fill.
inline constexpr double kIconLine = 1.2;

} // namespace art
