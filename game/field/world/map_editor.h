#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/core/mouse_data.h"
#include "game/field/stage/map_parts.h"

// The map editor: with the map-edit switch on, the field scene hands its gameplay frame to the
// editor, which places, takes up and removes the spawn parts of the loaded field under the mouse
// and writes the field's part file back on the 7 key.

// The types the 1 and 2 keys step through; entry 0 holds nothing.
inline constexpr size_t kEditorPartTypeCount = 42;
extern const std::array<int32_t, kEditorPartTypeCount> EditorPartTypes;

struct MapEditor {
    MapPartImage* parts = &MapParts; // the field loader's image, edited in place
    MapPart held { 0, 0, 0, 0 }; // follows the mouse; type 0 = nothing held
    MapPart* hovered = nullptr; // the placed part at the held position this frame
    int32_t frameCounter = 0; // drives the hovered part's blinking
    int32_t typeIndex = 0;
};
extern MapEditor FieldMapEditor;

// One frame of the editor's input.
struct MapEditorInput {
    bool previousType = false; // the 1 key pushed
    bool nextType = false; // the 2 key pushed
    bool save = false; // the 7 key pushed
    MouseData mouse {};
};

void UpdateMapEditor(MapEditor& editor, const MapEditorInput& input);
void DrawMapEditor(const MapEditor& editor);
// The field scene's calls: FieldMapEditor with the keys and the mouse of this frame.
void UpdateMapEditor();
void DrawMapEditor();

// The part goes into the first empty entry and the count rises; a full image takes nothing.
void AddMapPart(MapEditor& editor, const MapPart& part);
// The entry empties where it is, the count falls (not below 0) and the held type returns to none.
void RemoveMapPart(MapEditor& editor, MapPart* entry);
// 0 for a type that is not in the list.
int32_t FindEditorTypeIndex(int32_t type);
// The first placed part (lowest entry) within 164 pixels of the position in x, height and
// depth; every entry is looked at, empty ones skipped. Null when none.
MapPart* PickMapPart(MapPartImage& image, const float position[3]);
