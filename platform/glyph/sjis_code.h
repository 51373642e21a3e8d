#pragma once
#include <string>
#include <string_view>

namespace plat::glyph {

// Shift-JIS face names -> UTF-8 for fontconfig; bytes that are no character are dropped.
std::string cp932_to_utf8(std::string_view text);

} // namespace plat::glyph
