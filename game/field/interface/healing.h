#pragma once
#include <cstdint>

struct GameObject;

// which 0 heals HP, 1 restores SP, up to the maximum.
void HealObject(GameObject* object, int32_t amount, int32_t which);
