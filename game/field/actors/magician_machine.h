#pragma once

struct GameObject;

// The magician: the shared attacks with the same-row combo, and spells charged by holding a
// button, every step of charge paid in SP.
void UpdateMagician(GameObject* p);
