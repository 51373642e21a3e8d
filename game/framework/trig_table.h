#pragma once
#include <array>
#include <cstdint>

// Integer sine and cosine for 8-bit angles (256 steps per turn), scaled by 256. The ring menu and
// the enemies' aiming work in these; the engine's own 16-bit angles are separate.
//
// The sine table is negated (screen y grows downwards, so a positive angle turns upwards).
extern std::array<int16_t, 256> TrigSinTable;
extern std::array<int16_t, 256> TrigCosTable;

// Fills both tables; the boot callback runs it once.
void BuildTrigTables();

// Steps an 8-bit angle toward the target by step, landing on the target when it is closer than a
// step. Returns the 8-bit difference (angle - target) & 0xFF taken before the step.
uint32_t TurnAngleToward(uint32_t* angle, uint32_t target, uint32_t step);
