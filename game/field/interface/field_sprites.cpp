/*
 * Builds lists of sprite-sheet files (file name, cell grid and the CellImage to load into, mostly
 * in FieldSheets, a few in RingPictures) and loads them in list order. Sheets that belong to a
 * job's effects are listed only when the party has a member with that job, judged by a bit mask of
 * jobs. GetSpriteInfo maps an object type to a sheet, a cell size and a first cell, so it depends
 * on the same sheets being loaded. ReleaseFieldSprites frees the result screen and the two
 * background textures, and ResetFieldSprites rebuilds FieldSheets and the ring images in place.
 */
#include "game/field/interface/field_sprites.h"

#include <cstdio>
#include <memory>

#include "engine/render2d/sheet.h"
#include "engine/render2d/texture_api.h"
#include "game/field/interface/result_screen.h"
#include "game/field/records/game_object.h"
#include "game/field/records/object_tables.h"
#include "game/field/records/ring_images.h"
#include "game/field/stage/field_state.h"

FieldSpriteSheets FieldSheets;

namespace {

// Job numbers used as bit positions in the mask that PartyJobMask builds.
constexpr int32_t kSordman = 0, kAcolyte = 1, kArcher = 3, kMerchant = 4, kMagician = 5;

// Columns and rows of the enemy sheets by type - 32; 0 columns for the types without one.
struct Grid {
    int32_t cols, rows;
};
// Indexed by type minus kFirstEnemyType; for example, index 0 is type 32, with 9 columns and 2
// rows. The {0,0} entries at indexes 4 and 21 are types 36 and 53. FieldSpriteFiles skips them,
// and GetSpriteInfo then finds their sheets empty.
constexpr std::array<Grid, kEnemySheetCount> kEnemyGrids = { {
    { 9, 2 }, { 3, 2 }, { 3, 2 }, { 5, 1 }, { 0, 0 }, { 4, 2 }, { 4, 2 }, { 4, 2 }, // 32-39
    { 3, 5 }, { 7, 1 }, { 9, 2 }, { 9, 2 }, { 4, 2 }, { 4, 4 }, { 6, 4 }, { 4, 4 }, // 40-47
    { 5, 1 }, { 5, 4 }, { 1, 3 }, { 5, 5 }, { 4, 4 }, { 0, 0 }, { 4, 4 }, { 4, 4 }, // 48-55
    { 6, 4 }, { 6, 4 }, { 7, 2 }, { 9, 2 }, { 4, 2 }, { 7, 2 }, { 3, 5 }, { 7, 1 }, // 56-63
    { 5, 4 }, { 7, 2 }, // 64-65
} };

// The enemy sheets' names are ours: enemyNN by type, the training doll by its own.
struct EnemyNames {
    // Fixed 64-char buffers, because the file lists keep pointers to these strings.
    std::array<std::array<char, 64>, kEnemySheetCount> names {};
    // For example, type 40 gives enemy40.png, and kLastSheetEnemyType gets test_doll.png instead
    // of a numbered name.
    EnemyNames()
    {
        for (size_t i = 0; i < kEnemySheetCount; ++i) {
            const int type = kFirstEnemyType + static_cast<int>(i);
            if (type == kLastSheetEnemyType)
                std::snprintf(names[i].data(), names[i].size(), "resource\\BMP\\charctor\\test_doll.png");
            else
                std::snprintf(names[i].data(), names[i].size(), "resource\\BMP\\charctor\\enemy%02d.png", type);
        }
    }
};
// A function-local static, built on first use and kept for the rest of the program, so the name
// pointers placed in file lists stay valid.
const EnemyNames& EnemySheetNames()
{
    static const EnemyNames names;
    return names;
}

// The shift binds tighter than &, so this tests bit job. For example, mask 0b100001 has jobs 0 and
// 5.
bool HasJob(uint32_t mask, int32_t job) { return (mask >> job & 1u) != 0; }

void LoadAll(const std::vector<FieldSpriteFile>& files)
{
    for (const FieldSpriteFile& file : files)
        file.image->Load(file.name, file.cols, file.rows, file.cellWidth, file.cellHeight, false);
}

} // namespace

// One bit per job found in PartyJob; values outside 0..kJobCount-1 add nothing.
uint32_t PartyJobMask()
{
    uint32_t mask = 0;
    for (int32_t job : PartyJob) {
        if (job >= 0 && job < kJobCount)
            mask |= 1u << job;
    }
    return mask;
}

// The speech bubbles and the exit cursor are always listed. The sordman wave sheet is pushed for
// the sordman, the merchant and the magician, so a party with more than one of these lists it, and
// loads it, more than once.
std::vector<FieldSpriteFile> JobEffectFiles(uint32_t jobMask)
{
    FieldSpriteSheets& s = FieldSheets;
    std::vector<FieldSpriteFile> files = {
        { &s.bubbles, "resource\\BMP\\EFFECT\\hukidasi.png", 4, 1, 0, 0 },
        { &s.exitCursor, "resource\\BMP\\EFFECT\\cursor.png", 4, 4, 0, 0 },
    };
    const FieldSpriteFile sordmanWave { &s.sordmanEffects[1],
        "resource\\BMP\\EFFECT\\sordman_effect\\sordman_effect01.bmp", 1, 8, 0, 0 };
    if (HasJob(jobMask, kSordman)) {
        files.push_back(
            { &s.sordmanEffects[0], "resource\\BMP\\EFFECT\\sordman_effect\\sordman_effect00.bmp", 4, 4, 0, 0 });
        files.push_back(sordmanWave);
        files.push_back(
            { &s.sordmanEffects[2], "resource\\BMP\\EFFECT\\sordman_effect\\sordman_effect02.bmp", 4, 2, 0, 0 });
    }
    if (HasJob(jobMask, kAcolyte)) {
        static constexpr std::array<const char*, 4> kNames
            = { "resource\\BMP\\EFFECT\\acolyte_effect\\aco_effect00.bmp",
                  "resource\\BMP\\EFFECT\\acolyte_effect\\aco_effect01.bmp",
                  "resource\\BMP\\EFFECT\\acolyte_effect\\aco_effect02.bmp",
                  "resource\\BMP\\EFFECT\\acolyte_effect\\aco_effect03.bmp" };
        // Rows of the four acolyte sheets, each four columns wide.
        static constexpr std::array<int32_t, 4> kRows = { 3, 4, 7, 4 };
        for (size_t i = 0; i < kNames.size(); ++i)
            files.push_back({ &s.acolyteEffects[i], kNames[i], 4, kRows[i], 0, 0 });
    }
    if (HasJob(jobMask, kArcher)) {
        files.push_back({ &s.archerWeapon, "resource\\BMP\\charctor\\archer_wpn.bmp", 6, 3, 0, 0 });
        files.push_back({ &s.archerEffect, "resource\\BMP\\EFFECT\\archer_effect\\archer_effect02.bmp", 4, 8, 0, 0 });
    }
    if (HasJob(jobMask, kMerchant)) {
        files.push_back({ &s.cart, "resource\\BMP\\effect\\merchant_effect\\cart.bmp", 5, 1, 0, 0 });
        files.push_back({ &s.hammer, "resource\\BMP\\effect\\merchant_effect\\hanma.bmp", 5, 1, 0, 0 });
        files.push_back({ &s.knife, "resource\\BMP\\effect\\merchant_effect\\naihu.bmp", 5, 1, 0, 0 });
        files.push_back({ &s.bomb, "resource\\BMP\\effect\\merchant_effect\\bom.bmp", 2, 1, 0, 0 });
        files.push_back({ &s.barrel, "resource\\BMP\\effect\\merchant_effect\\tara.bmp", 2, 1, 0, 0 });
        files.push_back({ &s.moneyBag, "resource\\BMP\\effect\\merchant_effect\\money.bmp", 2, 1, 0, 0 });
        files.push_back(sordmanWave);
    }
    if (HasJob(jobMask, kMagician)) {
        files.push_back(sordmanWave);
        files.push_back({ &s.magicianBomb, "resource\\BMP\\effect\\magician_effect\\bakudan.bmp", 2, 1, 0, 0 });
        static constexpr std::array<const char*, 4> kNames
            = { "resource\\BMP\\effect\\magician_effect\\magic_effect00.png",
                  "resource\\BMP\\effect\\magician_effect\\magic_effect01.png",
                  "resource\\BMP\\effect\\magician_effect\\magic_effect02.png",
                  "resource\\BMP\\effect\\magician_effect\\magic_effect03.png" };
        static constexpr std::array<Grid, 4> kGrids = { { { 4, 7 }, { 4, 4 }, { 3, 1 }, { 2, 1 } } };
        for (size_t i = 0; i < kNames.size(); ++i)
            files.push_back({ &s.magicEffects[i], kNames[i], kGrids[i].cols, kGrids[i].rows, 0, 0 });
    }
    return files;
}

// The order is: NPC and shadow, the enemy sheets (enemy52b straight after type 52's), the shared
// effects, the job effects, then the items, money, ring, icon, status and cursor sheets.
std::vector<FieldSpriteFile> FieldSpriteFiles(uint32_t jobMask)
{
    FieldSpriteSheets& s = FieldSheets;
    std::vector<FieldSpriteFile> files = {
        { &s.npc, "resource\\BMP\\charctor\\npc.png", 6, 1, 0, 0 },
        { &s.shadow, "resource\\BMP\\charctor\\kage.png", 1, 1, 0, 0 },
    };
    for (size_t i = 0; i < kEnemySheetCount; ++i) {
        // Types with no sheet (36 and 53) get no file.
        if (kEnemyGrids[i].cols == 0)
            continue;
        files.push_back(
            { &s.enemies[i], EnemySheetNames().names[i].data(), kEnemyGrids[i].cols, kEnemyGrids[i].rows, 0, 0 });
        if (kFirstEnemyType + static_cast<int32_t>(i) == 52)
            files.push_back({ &s.enemy52b, "resource\\BMP\\charctor\\enemy52b.png", 4, 2, 0, 0 });
    }
    const std::vector<FieldSpriteFile> middle = {
        { &s.breakObject, "resource\\BMP\\charctor\\break_object.png", 5, 4, 0, 0 },
        { &s.treasureBox, "resource\\BMP\\charctor\\TreasureBox.png", 4, 4, 0, 0 },
        { &s.damage, "resource\\BMP\\damege.bmp", 10, 5, 0, 0 },
        { &s.kuraiBlue, "resource\\BMP\\EFFECT\\kurai_blue.bmp", 4, 4, 0, 0 },
        { &s.suna, "resource\\BMP\\EFFECT\\suna.bmp", 4, 4, 0, 0 },
        { &s.kuraiRed, "resource\\BMP\\EFFECT\\kurai_red.bmp", 4, 4, 0, 0 },
        { &s.hitEffect, "resource\\BMP\\EFFECT\\hit_effect.bmp", 4, 4, 0, 0 },
        { &s.levelUp, "resource\\BMP\\EFFECT\\lv_up.bmp", 8, 7, 0, 0 },
    };
    files.insert(files.end(), middle.begin(), middle.end());
    const std::vector<FieldSpriteFile> effects = JobEffectFiles(jobMask);
    files.insert(files.end(), effects.begin(), effects.end());
    const std::vector<FieldSpriteFile> tail = {
        { &s.item, "resource\\BMP\\item.bmp", 14, 1, 0, 0 },
        { &s.money, "resource\\BMP\\money.bmp", 10, 1, 0, 0 },
        { &RingPictures.icons, "resource\\BMP\\ring\\ring_icon.bmp", 10, 10, 0, 0 },
        { &RingPictures.status, "resource\\BMP\\ring\\ring_status01.bmp", 1, 1, 0, 0 },
        { &RingPictures.statusParts, "resource\\BMP\\ring\\ring_status02.bmp", 14, 1, 0, 0 },
        { &s.weaponIcons, "resource\\BMP\\ring\\weapon_icon.png", 16, 16, 0, 0 },
        { &s.armourIcons, "resource\\BMP\\ring\\armor_icon.png", 16, 16, 0, 0 },
        { &s.accessoryIcons, "resource\\BMP\\ring\\Acce_icon.png", 16, 16, 0, 0 },
        { &RingPictures.skillIcons, "resource\\BMP\\ring\\Skill_icon.png", 16, 16, 0, 0 },
        { &s.statusBase, "resource\\BMP\\status\\stebase.bmp", 1, 1, 0, 0 },
        { &s.bars, "resource\\BMP\\status\\ber.bmp", 1, 3, 0, 0 },
        { &s.labels, "resource\\BMP\\status\\moji.bmp", 1, 6, 28, 18 },
        { &s.jobLabels, "resource\\BMP\\status\\job.bmp", 1, 2, 0, 0 },
        { &s.statusDigits, "resource\\BMP\\status\\suuji.bmp", 10, 1, 0, 0 },
        { &s.gaugeBar, "resource\\BMP\\status\\ber2.bmp", 1, 1, 0, 0 },
        { &s.gaugeBase, "resource\\BMP\\status\\stebase2.bmp", 1, 1, 0, 0 },
        { &s.targetCursor, "resource\\BMP\\CURSORS\\targetcursor.bmp", 4, 1, 0, 0 },
        { &s.playerPointer, "resource\\BMP\\CURSORS\\players_pointer.bmp", 4, 1, 0, 0 },
        { &s.faces, "resource\\BMP\\face.bmp", 4, 7, 0, 0 },
    };
    files.insert(files.end(), tail.begin(), tail.end());
    return files;
}

// Loads only the job-dependent list, together with the two sheets that list always holds.
void LoadJobEffects(uint32_t jobMask) { LoadAll(JobEffectFiles(jobMask)); }

// Loads every sheet for the current party's jobs, then creates the result screen.
void LoadFieldSprites()
{
    LoadAll(FieldSpriteFiles(PartyJobMask()));
    CreateResultScreen();
}

// Each texture is released only if set, and its pointer is then cleared, so a second call releases
// nothing twice.
void ReleaseFieldSprites()
{
    DeleteResultScreen();
    if (FieldPicture != nullptr)
        TextureRelease(FieldPicture);
    FieldPicture = nullptr;
    if (BackLoopPicture != nullptr)
        TextureRelease(BackLoopPicture);
    BackLoopPicture = nullptr;
}

// The flag is always cleared when given, and a null info returns before anything else. Types are
// matched in order: player jobs, the fixed effect types, NPCs, enemies, then the item, icon,
// break-object and money ranges. Any other type gets an empty SpriteInfo.
void GetSpriteInfo(int32_t type, SpriteInfo* info, uint32_t* flag)
{
    if (flag != nullptr)
        *flag = 0;
    if (info == nullptr)
        return;
    FieldSpriteSheets& s = FieldSheets;
    // Fills info as sheet, cell width, cell height, first cell.
    auto set = [info](CellImage* sheet, int32_t w, int32_t h, int32_t cell) { *info = { sheet, w, h, cell }; };
    // Takes the cell size from the loaded sheet itself rather than from fixed numbers.
    auto own
        = [&set](CellImage& sheet, int32_t cell) { set(&sheet, sheet.GetCellWidth(), sheet.GetCellHeight(), cell); };
    // No sheet is given, only a 180×180 cell.
    if (type >= 0 && type < kJobCount) {
        set(nullptr, 180, 180, 0); // the player's own sheets, chosen by the draw
        return;
    }
    switch (type) {
    case 7:
        return set(&s.archerWeapon, 60, 90, 0);
    case 8:
        return set(&s.cart, 64, 64, 0);
    case 9:
        return set(&s.magicEffects[0], 50, 80, 0);
    case 10:
        return set(&s.magicianBomb, 32, 62, 0);
    case 11:
        return set(&s.magicEffects[1], 600, 215, 0);
    case 12:
        return set(&s.magicEffects[2], 30, 65, 0);
    case 13:
        return set(&s.magicEffects[3], 100, 100, 0);
    case 14:
        return set(&s.hammer, 101, 132, 0);
    case 15:
        return set(&s.knife, 30, 61, 0);
    case 16:
        return set(&s.bomb, 30, 54, 0);
    case 17:
        return set(&s.barrel, 43, 60, 0);
    case 18:
        return set(&s.moneyBag, 26, 46, 0);
    case 90:
        return set(&s.treasureBox, 96, 96, 0);
    default:
        break;
    }
    // NPC types 27-31 map to cells 1-5 of the six-column NPC sheet; for example, type 28 → cell 2.
    if (type >= 27 && type <= 31)
        return set(&s.npc, 180, 180, type - 26);
    if (type >= kFirstEnemyType && type <= kLastSheetEnemyType) {
        CellImage& sheet = s.enemies[static_cast<size_t>(type - kFirstEnemyType)];
        // A sheet that was never loaded has no cells; then no sheet is given, with cell 1.
        if (sheet.GetCellCount() != 0) // 36 and 53 have none
            return own(sheet, 0);
        return set(nullptr, 0, 0, 1);
    }
    // For example, type 80 → item cell 1.
    if (type >= 80 && type <= 85)
        return set(&s.item, 64, 64, type - 79);
    // Each of the three icon ranges starts at cell 16. For example, 96 → 16 and 100 → 20 on the
    // weapon icons, and 320 → 16 on the armour icons.
    if (type >= 96 && type <= 319)
        return set(&s.weaponIcons, 32, 32, type - 80);
    if (type >= 320 && type <= 543)
        return set(&s.armourIcons, 32, 32, type - 304);
    if (type >= 544 && type <= 767)
        return set(&s.accessoryIcons, 32, 32, type - 528);
    // Each break object is five cells further on: 1000 → cell 1, 1001 → 6, 1003 → 16.
    if (type >= 1000 && type <= 1003)
        return own(s.breakObject, 5 * type - 4999);
    // 1200 → money cell 1 through 1209 → cell 10.
    if (type >= 1200 && type <= 1209)
        return set(&s.money, 64, 64, type - 1199);
    *info = SpriteInfo {};
}

void ResetFieldSprites()
{
    // Destroying and then constructing in place gives every sheet its default state without
    // assigning a FieldSpriteSheets.
    std::destroy_at(&FieldSheets);
    std::construct_at(&FieldSheets);
    ResetRingImages();
}
