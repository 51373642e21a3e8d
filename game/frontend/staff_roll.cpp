#include "game/frontend/staff_roll.h"

namespace {

// A line padded with zeros to the table's width.
constexpr StaffRollLine Line(const char* text)
{
    StaffRollLine line {};
    for (size_t i = 0; text[i] != '\0' && i + 1 < line.size(); ++i)
        line[i] = text[i];
    return line;
}

} // namespace

// Credits go to the team as a whole; the placeholder pictures and sounds come from our own
// generator, and the font, the soundfonts and the libraries are the ones the program runs on. The
// music plays through the first soundfont, or through the second where the first is not installed.
const std::array<StaffRollLine, kStaffRollLines> StaffRoll = {
    Line("TESSALY"),
    Line(""),
    Line("DIRECTION"),
    Line("THE TESSALY TEAM"),
    Line(""),
    Line("PROGRAM"),
    Line("THE TESSALY TEAM"),
    Line(""),
    Line("STAGES AND SCENARIO"),
    Line("THE TESSALY TEAM"),
    Line(""),
    Line("TESTING"),
    Line("THE TESSALY TEAM"),
    Line(""),
    Line("ART, MUSIC AND SOUND"),
    Line("PLACEHOLDER SET MADE BY"),
    Line("tools/sample-resources"),
    Line(""),
    Line("FONT"),
    Line("IPAGothic"),
    Line(""),
    Line("SOUNDFONTS"),
    Line("FluidR3_GM / TimGM6mb"),
    Line(""),
    Line("LIBRARIES"),
    Line("SDL2"),
    Line("FreeType"),
    Line("fontconfig"),
    Line("libpng"),
    Line("libjpeg"),
    Line("zlib"),
    Line("libvorbis"),
    Line("mpg123"),
    Line("FluidSynth"),
    Line(""),
    Line("PRESENTED BY"),
    Line("THE TESSALY TEAM"),
    Line(""),
    Line(""),
    Line(""),
    Line("THANK YOU FOR PLAYING"),
};
