#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "game/field/records/char_status.h"
#include "game/field/records/game_object.h"
#include "game/field/records/stat_block.h"
#include "game/framework/cell_image.h"

// Scene 2, new-character creation: one player builds a character on a preview object (the first
// of the object pool) — a name from a grid of characters, one of the seven jobs with its starting
// equipment, 30 status points over the six stats — and saves it into a slot, a new one or over an
// existing character. The scene always leads back to the title (result 1).

// The scene's state word (PlayerState[0]).
enum NewCharState : int32_t {
    kNewCharMenu = 1,
    kNewCharJob = 2,
    kNewCharPoints = 4,
    kNewCharName = 7,
    kNewCharConfirm = 8,
    kNewCharSlot = 9,
    kNewCharOverwrite = 10,
    kNewCharSaved = 11,
    kNewCharCancelled = 12,
};
inline constexpr uint8_t kNewCharDone = 13; // ScenePhase at which the scene releases

inline constexpr int32_t kNewCharMenuEntries = 4; // name, job, status points, finish
inline constexpr int32_t kNewCharPointsDone = 6; // the points cursor past the six stats
inline constexpr int32_t kNewCharNameLimit = 16; // a character added past this many bytes replaces the last
inline constexpr size_t kNewCharNameBuffer = 21;
inline constexpr int32_t kNewCharEndFrames = 121;

struct NewCharacter {
    int32_t menuCursor = 0;
    int32_t pointsCursor = 0;
    StatBlock backup; // the stats as the points page found them
    int32_t yesNo = 0; // 0 yes, 1 no
    int32_t carousel = 0; // pixels the job pictures still have to slide
    std::array<char, kNewCharNameBuffer> name {};
    int32_t nameCount = 0;
    std::array<int32_t, kNewCharNameBuffer> widths {}; // bytes of each character
    int32_t nameLength = 0;
    int32_t page = 0;
    int32_t row = 0;
    int32_t column = 0;
    GameObject* preview = nullptr;
    std::unique_ptr<CharStatus> previewStatus;
};
extern NewCharacter NewChar;

inline constexpr size_t kNewCharImages = 17;
struct NewCharImages {
    std::array<CellImage, kNewCharImages> slots;
    // The ring menu's pictures, for the status page.
    CellImage ringIcons;
    CellImage ringStatus;
    CellImage ringDigits;
    CellImage weaponIcons;
    CellImage armourIcons;
};
NewCharImages& GetNewCharImages();

// The job's starting weapon, armour and accessory into the status record's equipment and lists;
// `previousJob` >= 0 takes that job's three out first.
void GiveStartingEquipment(CharStatus& status, int32_t job, int32_t previousJob);

int32_t RunNewCharScene();

// Back to the program's start (tests).
void ResetNewChar();
