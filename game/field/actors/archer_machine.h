#pragma once

struct GameObject;

// The archer: attacks that shoot arrows from their cells, shots that hold him up in the air,
// a fan and a rain of arrows, and a boost of his own Dex and Agi.
void UpdateArcher(GameObject* p);

// The attack-cell step's part for the archer: the frame after one of his shooting cells comes up,
// one arrow leaves, aimed up by a held direction on the ground and down in the air.
void ShootArrowCell(GameObject* p);
