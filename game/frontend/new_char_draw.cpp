/*
 * Draws each frame of the new-character scene from the shared NewChar record and the state word
 * PlayerState[0]. DrawNewChar paints the background and then one of three pages: the menu (with
 * its job carousel and the job or points sub-page), the name grid, or the save-slot pages. Every
 * picture comes from GetNewCharImages().slots, indexed by the Slot enum. DrawCarousel also moves
 * NewChar.carousel toward zero on each frame it draws, so drawing is not free of side effects.
 * RunNewCharScene calls this after Update and after copying the typed name onto the preview.
 */
#include "game/frontend/new_char_draw.h"

#include <algorithm>
#include <cstdlib>

#include "game/field/records/object_tables.h"
#include "game/field/records/party_state.h"
#include "game/field/records/player_sprite_set.h"
#include "game/field/records/ring_menu_state.h"
#include "game/framework/key_config_table.h"
#include "game/framework/scene_globals.h"
#include "game/framework/text_writer.h"
#include "game/frontend/character_card_layout.h"
#include "game/frontend/character_panel.h"
#include "game/frontend/name_grid.h"
#include "game/frontend/new_char_scene.h"
#include "game/frontend/new_char_texts.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Indexes into GetNewCharImages().slots, in the order the scene loads its image files; slot 8
// (kPrompt) is reloaded by the scene, so it shows whichever prompt picture was loaded last.
enum Slot : size_t {
    kBackground = 0,
    kMenuEntries = 1,
    kGridWindow = 2,
    kSlotEntries = 3,
    kPanelFrame = 4,
    kFigure = 5,
    kFace = 6,
    kDigits = 7,
    kPrompt = 8,
    kCursors = 9,
    kSlotHighlight = 11,
    kJobNames = 12,
    kArrows = 13,
    kNameHelp = 14,
    kWindow = 15,
    kPointsPage = 16,
};

constexpr const char* kButtonLabels[4] = { "文字入力", "文字消去", "種類選択", "名前決定" };

CellImage& Image(size_t slot) { return GetNewCharImages().slots[slot]; }
int32_t Job() { return PartyJob[0]; }

// Prints the help lines in the bottom window, one every 25 pixels starting at y 375.
void DrawLines(const NewCharText& lines)
{
    for (size_t line = 0; line < kNewCharTextLines; ++line)
        TextWriter::Print(36, 375 + 25 * static_cast<int32_t>(line), kWhite, 20, 0, "%s", lines[line]);
}

// The card of a character: frame, then either "NO DATA" or its pictures and numbers.
void DrawPanel(int32_t x, int32_t y, GameObject& object)
{
    // The frame is drawn even for an inactive object, so an empty slot still shows its card
    // outline.
    Image(kPanelFrame).DrawCell(x, y, 1, false, 0);
    if (object.active == 0) {
        TextWriter::Print(x + 100, y + 110, kWhite, 20, 0, "NO DATA");
        return;
    }
    const CharacterPanelImages images { &Image(kFace), &Image(kFigure), &Image(kDigits) };
    DrawCharacterFigure(images, x, y, object);
    // A save character's card counts its own equipment; the preview's its new status record.
    CharStatus* status = GetCharStatus(&object);
    if (status == nullptr)
        status = NewChar.previewStatus.get();
    DrawCharacterNumbers(Image(kDigits), x, y, object, status, false);
}

void DrawCarousel(bool all)
{
    // The figure sheet holds four looks per job, so a picture's cell is look + 4 * job.
    const int32_t look = PartyLook[0];
    // Nine pictures 130 pixels apart, centred on x 229; outside the job page only the middle one,
    // the current job, is drawn.
    for (int32_t k = -4; k <= 4; ++k) {
        if (!all && k != 0)
            continue;
        // Adding 14 keeps the sum positive before the modulo: with job 0 and k = 4 it gives (0 - 4
        // + 14) % 7 = 3.
        const int32_t job = (Job() - k + 7 * 2) % 7;
        Image(kFigure).DrawCell(229 + 130 * k - NewChar.carousel, 183, static_cast<uint32_t>(look + 4 * job), true, 0);
    }
    // Each drawn frame moves the slide toward zero by a tenth of what remains plus ten, and snaps
    // to zero below 11: from 130 it goes 107, 87, 69, 53, 38, 25, 13, 2, then 0.
    const int32_t a = std::abs(NewChar.carousel);
    if (a < 11)
        NewChar.carousel = 0;
    else
        NewChar.carousel += NewChar.carousel > 0 ? -(a / 10 + 10) : a / 10 + 10;
}

void DrawJobPage()
{
    for (int32_t y : { 31, 279 }) {
        Image(kArrows).DrawCell(234, y, 0, false, 0);
        Image(kArrows).DrawCell(374, y, 1, false, 0);
    }
    // The cursor follows the menu entry, which sits on rows 32 pixels apart.
    Image(kCursors).DrawCell(203, 32 * NewChar.menuCursor + 1, 1, false, 0);
    Image(kJobNames).DrawCell(256, 331, static_cast<uint32_t>(Job()), false, 0);
    Image(kWindow).DrawCell(10, 312, 0, false, 0);
    // Job() % 7 keeps the description index inside the seven entries.
    DrawLines(kJobDescriptions[static_cast<size_t>(Job() % 7)]);
}

void DrawPointsPage()
{
    const GameObject& preview = *NewChar.preview;
    Image(kWindow).DrawCell(10, 312, 0, false, 0);
    Image(kPointsPage).DrawCell(kPointsPageX, kPointsPageY, 0, false, 0);
    // Each row shows the cost of raising the stat beside its base value; the points left are
    // printed separately below the rows.
    for (int32_t stat = 0; stat < kPanelStatCount; ++stat) {
        const int32_t value = BaseStat(preview, stat);
        TextWriter::Print(kPointsRowX, kPointsFirstRowY + kPointsRowPitch * stat, kWhite, kPointsTextSize, 0,
            "%2d      %2d", static_cast<int>(StatRaiseCost(value)), static_cast<int>(value));
    }
    TextWriter::Print(
        kPointsLeftX, kPointsLeftY, kWhite, kPointsTextSize, 0, "%2d", static_cast<int>(preview.stats.statusPoints));
    // Cursor values 0 to 5 are stat rows with an arrow on either side; kNewCharPointsDone moves
    // the cursor to the done entry. The help text is indexed by the same cursor, so kPointsHelp
    // needs an entry for the done position as well.
    const int32_t c = NewChar.pointsCursor;
    if (c < kNewCharPointsDone) {
        Image(kArrows).DrawCell(296, 32 * c + 91, 0, false, 0);
        Image(kArrows).DrawCell(374, 32 * c + 91, 1, false, 0);
        Image(kCursors).DrawCell(310, 32 * c + 91, 2, false, 0);
    } else {
        Image(kCursors).DrawCell(kPointsDoneX, kPointsDoneY, 2, false, 0);
    }
    DrawLines(kPointsHelp[static_cast<size_t>(c)]);
}

void DrawMenuStates(int32_t state)
{
    for (int32_t i = 0; i < kNewCharMenuEntries; ++i)
        Image(kMenuEntries).DrawCell(12, 32 * i + 1, static_cast<uint32_t>(i), false, 0);
    // The x position moves five pixels left for each byte of the name: a four-byte name starts at
    // 320 - 20 = 300.
    TextWriter::Print((64 - NewChar.nameLength) * 5, 4, kWhite, 20, 0, "%s", NewChar.name.data());
    Image(kJobNames).DrawCell(253, 31, static_cast<uint32_t>(Job()), false, 0);
    // On the points page the status page moves right to x 418.
    DrawStatusPage(state == kNewCharPoints ? 418 : 230, 100, NewChar.preview, NewChar.previewStatus.get());
    Image(kCursors).DrawCell(12, 32 * NewChar.menuCursor + 1, 0, false, 0);
    // This is called in every menu state, so a slide started by a job change keeps running after
    // the job page closes.
    DrawCarousel(state == kNewCharJob);
    if (state == kNewCharJob)
        DrawJobPage();
    else if (state == kNewCharPoints)
        DrawPointsPage();
}

void DrawNamePage()
{
    Image(kGridWindow).DrawCell(334, 18, 0, false, 0);
    // Cells holding an empty string are skipped; every fifth column adds a 12-pixel gap.
    for (int32_t row = 0; row < kNameGridReachableRows; ++row) {
        for (int32_t column = 0; column < kNameGridColumns; ++column) {
            const char* cell = NameGridCell(NewChar.page, row, column);
            if (cell[0] != '\0')
                TextWriter::Print(344 + 25 * column + 12 * (column / 5), 30 + 25 * row, kWhite, 25, 0, "%s", cell);
        }
    }
    // The cursor uses the same column spacing as the text but sits 19 pixels to its left: (column
    // + 13) * 25 = 325 + 25 * column, against 344 + 25 * column for the text.
    Image(kCursors).DrawCell(
        (NewChar.column + 13) * 25 + 12 * (NewChar.column / 5), 25 * NewChar.row + 27, 3, false, 0);
    DrawPanel(27, 18, *NewChar.preview);
    Image(kNameHelp).DrawCell(27, 250, 0, false, 0);
    // Each of the four labels is followed by the key name that GetKeyName gives for pad 0 and
    // index k.
    for (uint32_t k = 0; k < 4; ++k) {
        const int32_t y = 290 + 20 * static_cast<int32_t>(k);
        TextWriter::Print(77, y, kWhite, 20, 0, "%s", kButtonLabels[k]);
        TextWriter::Print(177, y, kWhite, 20, 0, "：[%s]", GetKeyName(0, k));
    }
}

void DrawSlotStates(int32_t state)
{
    // The upper card with the preview appears only once a name has been typed.
    if (NewChar.nameLength > 0)
        DrawPanel(27, 18, *NewChar.preview);
    Image(kGridWindow).DrawCell(334, 18, 0, false, 0);
    // There is one entry per save character plus one for a new character, capped at ten entries;
    // count is the highest index drawn.
    const int32_t count = std::min(SaveCharCount, kSaveSlots - 1);
    // With three saves the four entries appear at frames 0, 15, 30 and 45.
    for (int32_t i = 0; i <= count; ++i) {
        // The entries appear one after another over the first second.
        if (SceneTimer >= (60 / (count + 1)) * i)
            Image(kSlotEntries).DrawCell(345, 30 + 41 * i, static_cast<uint32_t>(i), false, 0);
    }
    const int32_t slot = PartySaveIndex[0];
    GameObject empty(GameObject::Zero {});
    // The lower card shows the character in the slot under the cursor; a slot that SaveSlotUsable
    // rejects gets a zeroed object instead.
    DrawPanel(27, 250, SaveSlotUsable(slot) ? SaveCharacters[static_cast<size_t>(slot)] : empty);
    if (state == kNewCharConfirm || state == kNewCharOverwrite)
        Image(kPrompt).DrawCell(194, 170, 0, false, 0);
    if (state == kNewCharSlot)
        Image(kSlotHighlight).DrawCell(345, 30 + 41 * slot, 0, false, 0);
    if (state == kNewCharOverwrite)
        Image(kArrows).DrawCell(210, 25 * (NewChar.yesNo + 9), 1, false, 0);
}

} // namespace

// Cancelled shares the menu page and saved shares the slot page; any other state shows the
// background alone.
void DrawNewChar()
{
    Image(kBackground).DrawCell(0, 0, 0, false, 0);
    const int32_t state = PlayerState[0];
    switch (state) {
    case kNewCharMenu:
    case kNewCharJob:
    case kNewCharPoints:
    case kNewCharCancelled:
        DrawMenuStates(state);
        break;
    case kNewCharName:
        DrawNamePage();
        break;
    case kNewCharConfirm:
    case kNewCharSlot:
    case kNewCharOverwrite:
    case kNewCharSaved:
        DrawSlotStates(state);
        break;
    default:
        break;
    }
}
