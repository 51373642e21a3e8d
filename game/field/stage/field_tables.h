#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "game/field/stage/field_state.h"

// The fixed level data of the stages: quests, music, intro conversations, the stage-8 enemy
// waves and the random-enemy codes of the map part files.

// What finishes a stage's quest: collecting pick-ups (kind 0) or defeating enemies (kind 1) of
// one ObjectType, count times.
struct QuestRow {
    int32_t kind;
    int32_t target;
    int32_t count;
};
inline constexpr int32_t kQuestCollect = 0;
inline constexpr int32_t kQuestDefeat = 1;
extern const std::array<QuestRow, kStageCount> QuestTable;

inline constexpr int32_t kMusicFieldCount = 25;
// The two-character music code of a field ("10" plays "resource\BGM\stage10.wav"); null for a
// field without one, and for anything outside the table.
const char* FieldMusicCode(int32_t stage, int32_t quest, int32_t field);

// The conversation started the first time a field is entered; 0 for none.
int32_t FieldIntroConversation(int32_t stage, int32_t quest, int32_t field);

// Stage 8 sends enemy waves into fields that are not cleared yet: three choices a field, 0 for
// no wave. Only fields 0-9 of quests 0 and 1 have waves.
inline constexpr int32_t kWaveQuests = 2;
inline constexpr int32_t kWaveFields = 10;
extern const std::array<std::array<std::array<int32_t, 3>, kWaveFields>, kWaveQuests> WaveTable;
// The wave choices of a stage-8 field, null where it has none.
const std::array<int32_t, 3>* WaveChoices(int32_t quest, int32_t field);

// Map part codes 224-230 stand for an enemy drawn at random by stage.
inline constexpr int32_t kFirstRandomEnemyCode = 224;
inline constexpr int32_t kLastRandomEnemyCode = 999;
// The enemy type for a code on a stage with the draw r (0..9); 0 for no enemy.
int32_t RandomEnemyTypeFor(int32_t stage, int32_t code, int32_t r);
// Draws r from the run-time generator (one draw, whatever the code) for the current stage.
int32_t RandomEnemyType(int32_t code);

// ObjectTypes spawned from a map: 16..2000. Types 32..80 are the enemies a field must be rid of.
inline constexpr int32_t kFirstSpawnType = 16;
inline constexpr int32_t kLastSpawnType = 2000;
inline constexpr int32_t kFirstFieldEnemy = 32;
inline constexpr int32_t kLastFieldEnemy = 80;
