#pragma once
#include <cstdint>

// Where a field can be left: the exits of every field of stages 1-8 (the town has none).
struct FieldExit {
    int32_t destQuest = 0;
    int32_t destField = 0;
    int32_t arrival = 0; // the exit of the destination field where the party comes out
    int32_t x = 0;
    int32_t halfWidth = 0; // of the trigger zone around x
    int32_t kind = 0; // FieldExitKind
};

enum FieldExitKind : int32_t {
    kExitNone = 0,
    kExitBack = 1, // the back line, depth 190
    kExitFront = 2, // the front line, depth 510
    kExitRight = 3, // the right end
    kExitLeft = 4, // the left end
};

// Exit n of a field; an empty exit (kind 0) for anything outside the table.
const FieldExit& GetFieldExit(int32_t stage, int32_t quest, int32_t field, int32_t exit);
