#pragma once
// The front-end scenarios' common start: a player who makes the character "テスト" from the title.
#include "tests/support/key_player.h"

#include "platform/input/dik_codes.h"

#include <cstdint>

namespace front_end {

// Frames along the way a test may look at.
struct NewCharacterMarks {
    uint64_t newCharacter = 0; // the new-character scene is up
    uint64_t named = 0; // "テスト" typed, the name not yet done
};

// From the opening's first frames to the slot choice: skips on to the title menu, takes the
// new-character entry, types "テスト" on the katakana page, finishes, and says yes to the
// prompt, which leaves the cursor on the first free slot.
inline NewCharacterMarks NewCharacterUpToTheSlotChoice(scenario::Player& player)
{
    using namespace plat::input::dik;
    NewCharacterMarks marks;
    player.Press(DIK_Z); // the logo: on to the cut-ins
    player.Press(DIK_Z); // the cut-ins: on to the title
    player.Press(DIK_Z); // the title pictures snap into place
    player.Press(DIK_DOWN).Press(DIK_RETURN).Wait(70); // new character
    marks.newCharacter = player.frame();
    // Name entry on the katakana page: テ (row 1, column 8), ス (column 2), ト (column 9).
    player.Press(DIK_RETURN).Press(DIK_C);
    player.Press(DIK_DOWN).Press(DIK_RIGHT, 8).Press(DIK_Z);
    player.Press(DIK_LEFT, 6).Press(DIK_Z);
    player.Press(DIK_RIGHT, 7).Press(DIK_Z);
    marks.named = player.frame();
    player.Press(DIK_V); // the name is done
    player.Press(DIK_DOWN, 3).Press(DIK_RETURN).Wait(60); // finish: the prompt
    player.Press(DIK_RETURN); // the slot choice
    return marks;
}

} // namespace front_end
