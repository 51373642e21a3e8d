#pragma once

struct GameObject;

// The novice: the shared attacks with the sordman's branches, a lunge that can follow itself and
// a walking flurry he can break into out of a hit.
void UpdateNovice(GameObject* p);
