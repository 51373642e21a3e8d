#pragma once
#include <cairo.h>

#include "tools/sample-resources/art/art_colour.h"
#include "tools/sample-resources/art/creature_rows.h"

// The enemy designs, one per way of moving: each draws one cell of its sheet in the pose the
// cell's row means, standing (or hovering) on the ground line, facing right.
namespace art {

// What sets the types that share a design apart: colour, size and the detail a stronger one
// carries (0 plain; 1 horns or spines; 2 a crown, armour or a glowing mark).
struct Variant {
    uint32_t body = 0x6cbf4a;
    double scale = 1.0;
    int detail = 0;
    uint32_t accent = 0xe8c040;
};

// Everything a design needs to draw one cell.
struct CreatureCell {
    cairo_t* cr;
    double w, h; // the cell
    CellRole role;
    Act act;
    Variant v;
    double ground() const { return EnemyGroundY(h); }
};

void DrawSlime(const CreatureCell& c); // hops: squash and stretch
void DrawHare(const CreatureCell& c); // small hops with a bite in the air
void DrawBat(const CreatureCell& c); // flaps, dives

// The walkers, slow walkers, flyers, the floater, the shooter and its shot, and the training doll.
void DrawGoblin(const CreatureCell& c); // walks up, leaps in and brings a club down
void DrawSpearman(const CreatureCell& c); // plods in plate, draws the spear back and stabs
void DrawWasp(const CreatureCell& c); // hovers on beating wings, swoops in sting first
void DrawFloater(const CreatureCell& c); // hangs on a pulsing bell, darts with its tentacles out
void DrawConjurer(const CreatureCell& c); // keeps its distance, casts bolts from a staff
void DrawBolt(const CreatureCell& c); // the conjurer's bolt in flight
void DrawDoll(const CreatureCell& c); // a straw dummy on a post that rocks when struck
// The rushers, the rooted and the ones from under the ground.
void DrawCharger(const CreatureCell& c); // trots, paws the ground, rushes tusks first
void DrawTurret(const CreatureCell& c); // rooted: rears back and drives its roots into the ground
void DrawRoot(const CreatureCell& c); // a thorned root bursting up, as tall as its reach
// How high a root reaches in each of its cells (the game's hit grows with the cell).
double RootReach(int cell);
void DrawJumper(const CreatureCell& c); // a frog: puffs, leaps, lashes its tongue
void DrawBurrower(const CreatureCell& c); // a worm reared out of its hole, striking with its maw

} // namespace art
