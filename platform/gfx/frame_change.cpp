#include "platform/gfx/frame_change.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat::gfx {

bool update_presented_copy(uint32_t* to, const uint32_t* from, size_t n, uint32_t or_bits)
{
    bool changed = false;
    size_t i = 0;
#if defined(__SSE2__)
    // Four pixels at a time, compared as they are copied; a frame that is all the same costs two
    // reads a pixel and no write.
    const __m128i bits = _mm_set1_epi32(int(or_bits));
    for (; i + 4 <= n; i += 4) {
        const __m128i next = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)), bits);
        const __m128i shown = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(next, shown)) != 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), next);
            changed = true;
        }
    }
#endif
    for (; i < n; ++i) {
        const uint32_t next = from[i] | or_bits;
        if (to[i] != next) {
            to[i] = next;
            changed = true;
        }
    }
    return changed;
}

} // namespace plat::gfx
