#pragma once
#include <cstddef>
#include <cstdint>

namespace plat::gfx {

// Brings the presented copy of a frame up to date with the back buffer: n pixels from `from`,
// each or-ed with or_bits (an X8 back buffer's top byte means nothing), over `to`. Returns
// whether any pixel differed from the copy, that is whether the frame has anything new to show:
// a still menu redraws the same picture every frame, and showing it again would cost the upload
// and the present for nothing. Pixels already equal are left unwritten.
bool update_presented_copy(uint32_t* to, const uint32_t* from, size_t n, uint32_t or_bits);

} // namespace plat::gfx
