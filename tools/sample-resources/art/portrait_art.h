#pragma once
#include "tools/sample-resources/art/art_registry.h"

// The cast drawn large: the full figures of the character screens, the speakers' portraits of
// the message window, the opening's cut-ins and the title's group. Each starts from the same
// looks as the field sheets (cast.h), so a character keeps hair, colours and clothes.
namespace art {

// art=figures [clear-top=F] [clear-bottom=F]: 4 x 7 full figures, cell = picture variant + 4 x
// job, standing facing right; clear-top and clear-bottom keep those fractions of the cell free
// above the head (the login panel writes numbers there) and below the feet (the character
// panel's frame ends before the cell does).
void DrawFigureCards(ArtSheet& sheet, const SheetJob& job);

// art=speaker who=NAME faces=WORD|WORD|...: a bust per cell with the face the script's word
// names (NOMAL, SMILE, ...), over a plate with the name lettered, since the message window
// names no speaker itself.
void DrawSpeaker(ArtSheet& sheet, const SheetJob& job);

// art=cut-in who=NAME at=X [row= stage= step= steps=] [face=WORD]: the character in an
// attack of their own, large, centred on column X of a blended picture, with a burst of their
// colour behind them.
void DrawCutIn(ArtSheet& sheet, const SheetJob& job);

// art=title-figure who=NAME x=X ground=Y height=H [row= ...] [face=WORD] [mirror]: one of the
// title's full-screen layers: the character standing on (X, Y), H pixels tall, on a clear
// ground, so the seven layers together make the group picture.
void DrawTitleFigure(ArtSheet& sheet, const SheetJob& job);

} // namespace art
