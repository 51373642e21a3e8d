#pragma once

struct GameObject;

// The merchant: the shared attacks with the same-row combo, a random throw and a ground wave
// that grows with his level.
void UpdateMerchant(GameObject* p);
