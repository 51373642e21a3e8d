/*
 * Lets the field's spawn parts be placed, taken up, removed and saved with the mouse and a few
 * keys, editing in place the MapPartImage that a MapEditor points at. Each frame UpdateMapEditor
 * steps the held type, moves the held part to the cursor and finds the hovered part. It then
 * handles the left button, the right button and the save key, in that order. DrawMapEditor reads
 * the same MapEditor afterwards, and the hovered pointer and frame counter it uses are set by the
 * update, so the update should run first. Entries form a fixed array in which type 0 marks a hole;
 * count is kept beside them and bounds none of the loops here.
 */
#include "game/field/world/map_editor.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/app/engine_api.h"
#include "engine/core/dik_codes.h"
#include "engine/render2d/sheet.h"
#include "game/field/interface/field_sprites.h"
#include "game/field/records/enemy_data.h"
#include "game/field/records/player_sprite_set.h"
#include "game/field/stage/field_state.h"
#include "game/framework/game_callbacks.h"
#include "game/framework/se_bank.h"
#include "game/framework/text_writer.h"

// 27-31 the talking NPCs, 32-65 the enemy kinds, 1000-1003 the breakable objects.
const std::array<int32_t, kEditorPartTypeCount> EditorPartTypes
    = { 0, 27, 28, 29, 30, 31, 32, 42, 43, 59, 33, 34, 35, 37, 38, 39, 40, 62, 41, 63, 60, 44, 54, 55, 57, 56, 46, 47,
          48, 49, 50, 51, 52, 53, 58, 61, 64, 65, 1000, 1001, 1002, 1003 };

// The editor that the parameterless UpdateMapEditor and DrawMapEditor work on; its parts pointer
// starts at the loader's MapParts.
MapEditor FieldMapEditor;

namespace {

// Picking radius, compared with a strict less-than against the full three-axis distance.
constexpr float kPickDistance = 164.0f;
constexpr uint32_t kSaveSound = 14;
// The hovered part is shown in the first 15 frames of each 30 and hidden in the rest.
constexpr int32_t kBlinkPeriod = 30;
// Types below this, holes included, are not drawn as placed parts.
constexpr int32_t kFirstSheetType = 7;
// Types 0 to 31 take their hit box from the player table, the rest from the enemy data.
constexpr int32_t kFirstEnemyType = 32;

// Entries count from index 0 in the file, so that is the order among equal depths.
float DepthKey(const MapPart* part) { return std::isnan(part->z) ? INFINITY : part->z; }

// Narrows to float before MapCoordinate; a false answer makes the caller skip the part.
bool Truncated(double value, int32_t& out) { return MapCoordinate(static_cast<float>(value), out); }

// A field saved before its header was ever filled (no part file when it was loaded) gets the
// size of the picture it is drawn on, so the saved field keeps its camera limits when reloaded.
MapPartImage WithPictureSize(const MapPartImage& image)
{
    MapPartImage saved = image;
    // Either size being zero replaces both; with no picture loaded the header is saved as it
    // stands. Only the copy changes, so the editor's image keeps its loaded header.
    if ((saved.width == 0 || saved.height == 0) && FieldPicture != nullptr) {
        saved.width = static_cast<float>(FieldPicture->GetWidth());
        saved.height = static_cast<float>(FieldPicture->GetHeight());
    }
    return saved;
}

HitBox HeldHitBox(int32_t type)
{
    if (type >= 0 && type < kFirstEnemyType)
        return PlayerHitBoxTable[static_cast<size_t>(type)][0];
    // Hit box 0 of the enemy kind when the enemy data has one, otherwise the fallback below.
    if (const HitBox* box = GetEnemyData().FindHitBox(type, 0))
        return *box;
    return HitBox { 0, 0, 0, 30 };
}

} // namespace

// Returns the first matching index, so 47 gives 27; an unknown type gives 0, whose list entry is
// type 0, so the next update holds nothing.
int32_t FindEditorTypeIndex(int32_t type)
{
    const auto at = std::find(EditorPartTypes.begin(), EditorPartTypes.end(), type);
    return at == EditorPartTypes.end() ? 0 : static_cast<int32_t>(at - EditorPartTypes.begin());
}

MapPart* PickMapPart(MapPartImage& image, const float position[3])
{
    // Scans every entry in index order, whatever count says.
    for (MapPart& part : image.parts) {
        if (part.type == 0)
            continue;
        const float dx = part.x - position[0];
        const float dy = part.y - position[1];
        const float dz = part.z - position[2];
        if (std::sqrt(dx * dx + dy * dy + dz * dz) < kPickDistance)
            return &part;
    }
    return nullptr;
}

void AddMapPart(MapEditor& editor, const MapPart& part)
{
    for (MapPart& entry : editor.parts->parts) {
        if (entry.type != 0)
            continue;
        entry = part;
        // A negative count restarts at 1 instead of rising from below zero.
        editor.parts->count = std::max(editor.parts->count, 0) + 1;
        return;
    }
}

void RemoveMapPart(MapEditor& editor, MapPart* entry)
{
    if (entry == nullptr)
        return;
    *entry = MapPart { 0, 0, 0, 0 };
    // Only the index is reset; held.type itself turns to 0 at the next update, which reads entry 0
    // of the list.
    editor.typeIndex = 0;
    if (editor.parts->count > 0)
        editor.parts->count -= 1;
}

void UpdateMapEditor(MapEditor& editor, const MapEditorInput& input)
{
    const int32_t count = static_cast<int32_t>(kEditorPartTypeCount);
    // Each key moves one step and both together cancel. The double modulo keeps the result in 0 to
    // 41: from 0 with the 1 key, (0 - 1 + 0) % 42 is -1, and (-1 + 42) % 42 is 41, which is type
    // 1003.
    editor.typeIndex = ((editor.typeIndex - input.previousType + input.nextType) % count + count) % count;
    editor.held.type = EditorPartTypes[static_cast<size_t>(editor.typeIndex)];

    // Screen position plus camera gives the field position, and the wheel sum is the height. With
    // the camera at (300, 20), the mouse at (100, 200) and a wheel sum of -40, the part stands at
    // x 400, y -40, z 220.
    editor.held.x = static_cast<float>(static_cast<int64_t>(CameraX) + input.mouse.x);
    editor.held.y = static_cast<float>(input.mouse.wheel);
    editor.held.z = static_cast<float>(static_cast<int64_t>(CameraY) + input.mouse.y);
    const float position[3] = { editor.held.x, editor.held.y, editor.held.z };
    // Recomputed before the buttons, so a press acts on whatever lies under the cursor this frame,
    // height included.
    editor.hovered = PickMapPart(*editor.parts, position);

    // Only the frame of the press acts; a button that stays held does nothing.
    if (input.mouse.left == kMousePressed) {
        if (editor.held.type != 0) {
            // A copy goes in, so the same part stays held for further clicks.
            AddMapPart(editor, editor.held);
        } else if (editor.hovered != nullptr) {
            // The entry stays where it is; the editor takes up its type, and from the next frame
            // the held part follows the mouse again.
            editor.held = *editor.hovered;
            editor.typeIndex = FindEditorTypeIndex(editor.held.type);
        }
    }
    // Handled after the left button, so a frame that presses both places the part and then drops
    // it.
    if (input.mouse.right == kMousePressed) {
        if (editor.held.type != 0) {
            // The position is cleared too, not only the type.
            editor.held = MapPart { 0, 0, 0, 0 };
            editor.typeIndex = 0;
        } else if (editor.hovered != nullptr) {
            RemoveMapPart(editor, editor.hovered);
            // The entry is now a hole, so the pointer is dropped until the next pick.
            editor.hovered = nullptr;
        }
    }
    if (input.save) {
        SaveMapParts(WithPictureSize(*editor.parts), CurrentStage, CurrentQuest, CurrentField);
        SeBank::Play(kSaveSound);
    }
    // Advanced on every update; this drives the blink in DrawMapEditor.
    editor.frameCounter += 1;
}

void DrawMapEditor(const MapEditor& editor)
{
    // NO shows the list index and TYPE the held type. The labels X, Y and W show held.x, held.y
    // (the wheel height) and held.z in that order, followed by the raw states of the left, right
    // and middle buttons.
    TextWriter::Print(0, 460, 0xFFFFFF, 10, 0,
        "PARTSELECT:[1]←→[2] SAVE:[7] NO:[%d] TYPE:[%d] MOUSE X:[%3.0f] Y:[%3.0f] W:[%3.0f]    L:[%d] R:[%d] W:[%d]",
        editor.typeIndex, editor.held.type, static_cast<double>(editor.held.x), static_cast<double>(editor.held.y),
        static_cast<double>(editor.held.z), static_cast<int>(CurrentMouse.left), static_cast<int>(CurrentMouse.right),
        static_cast<int>(CurrentMouse.middle));

    std::vector<const MapPart*> order;
    order.reserve(kMapPartEntries);
    for (const MapPart& part : editor.parts->parts)
        order.push_back(&part);
    // Pointers are sorted rather than entries, so the image keeps its own order. The stable sort
    // keeps equal depths in index order, and mapping NaN to infinity sends parts without a depth
    // last.
    std::stable_sort(
        order.begin(), order.end(), [](const MapPart* a, const MapPart* b) { return DepthKey(a) < DepthKey(b); });
    const bool blinkOn = editor.frameCounter % kBlinkPeriod < kBlinkPeriod / 2;
    for (const MapPart* part : order) {
        // This also skips holes, whose type is 0.
        if (part->type < kFirstSheetType)
            continue;
        SpriteInfo info;
        uint32_t flag = 0;
        GetSpriteInfo(part->type, &info, &flag);
        int32_t x = 0, y = 0;
        // Placed parts stand where a player's shadow would.
        if (info.sheet == nullptr || !Truncated(static_cast<double>(part->x) - CameraX - 90.0, x)
            || !Truncated(static_cast<double>(part->z) - CameraY - 180.0 + 30.0, y))
            continue;
        // In all, the sprite sits 90 left of and 180 up from the part's position relative to the
        // camera: a part at x 400, z 220 with the camera at (300, 20) is drawn at (10, 20).
        y -= 30;
        FieldSheets.shadow.DrawCell(x, y, 0, false, 0);
        // The shadow always shows; the sprite blinks while hovered.
        if (part != editor.hovered || blinkOn)
            info.sheet->DrawCell(x, y, static_cast<uint32_t>(info.cell), false, 0);
    }

    if (editor.held.type == 0)
        return;
    SpriteInfo info;
    uint32_t flag = 0;
    GetSpriteInfo(editor.held.type, &info, &flag);
    int32_t hx = 0, hy = 0, hz = 0;
    // A type without a sheet, or any coordinate that MapCoordinate rejects, leaves the held part
    // undrawn.
    if (info.sheet == nullptr || !MapCoordinate(editor.held.x, hx) || !MapCoordinate(editor.held.y, hy)
        || !MapCoordinate(editor.held.z, hz))
        return;
    // The held part stands as a live object of its type would.
    const HitBox box = HeldHitBox(editor.held.type);
    // Centred on x. The cell's bottom edge lands at hz - CameraY + footOffset - 30 on screen.
    const int32_t x = hx - info.cellWidth / 2 - CameraX;
    const int32_t ground = box.footOffset + hz - info.cellHeight - CameraY - 30;
    // Cell 0 of the sheet goes at ground level, then the type's own cell is drawn offset by the
    // height; a negative wheel sum draws it higher.
    info.sheet->DrawCell(x, ground, 0, false, 0);
    info.sheet->DrawCell(x, ground + hy, static_cast<uint32_t>(info.cell), false, 0);
}

void UpdateMapEditor()
{
    MapEditorInput input;
    // Keys 1, 2 and 7 feed previous, next and save; the mouse is this frame's state.
    input.previousType = ZoroInput_IsKeyPush(DIK_1);
    input.nextType = ZoroInput_IsKeyPush(DIK_2);
    input.save = ZoroInput_IsKeyPush(DIK_7);
    input.mouse = CurrentMouse;
    UpdateMapEditor(FieldMapEditor, input);
}

void DrawMapEditor() { DrawMapEditor(FieldMapEditor); }
