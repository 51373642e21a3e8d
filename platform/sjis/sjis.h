#pragma once
#include <string>
#include <string_view>

// The game's strings are Shift-JIS (code page 932) bytes; SDL and FreeType want UTF-8. These two
// conversions are used only where text leaves or enters through those libraries. Bytes that
// don't convert become a replacement character ("\xEF\xBF\xBD" in UTF-8, '?' in CP932), so a
// damaged string still shows as much as it can and never stops the program.
namespace plat::sjis {

std::string to_utf8(std::string_view cp932);
std::string from_utf8(std::string_view utf8);

} // namespace plat::sjis
