#include "platform/gfx/shade.h"

#include <climits>

#include <algorithm>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace plat::gfx::raster {

namespace {

    inline uint32_t ch(uint32_t c, int i) { return (c >> (8 * i)) & 0xFF; }
    inline uint32_t pack(const uint32_t c[4]) { return c[0] | (c[1] << 8) | (c[2] << 16) | (c[3] << 24); }
    inline uint32_t clamp255(int v) { return uint32_t(std::clamp(v, 0, 255)); }

    inline bool compare(uint32_t func, float a, float b)
    {
        switch (func) {
        case cmp_never:
            return false;
        case cmp_less:
            return a < b;
        case cmp_equal:
            return a == b;
        case cmp_less_equal:
            return a <= b;
        case cmp_greater:
            return a > b;
        case cmp_not_equal:
            return a != b;
        case cmp_greater_equal:
            return a >= b;
        default:
            return true;
        }
    }

    inline uint32_t fetch(const Stage& st, int iu, int iv)
    {
        const int x = address_texel(iu, st.tex_w, st.address_u);
        const int y = address_texel(iv, st.tex_h, st.address_v);
        if (x < 0 || y < 0)
            return st.border;
        const uint32_t t = texel_at(st, x, y);
        return st.tex_x8 ? (t | 0xFF000000u) : t;
    }

    uint32_t sample(const Stage& st, int64_t u, int64_t v, bool linear)
    {
        if (!st.texels)
            return 0xFFFFFFFFu;
        if (!linear)
            return fetch(st, int(u >> 32), int(v >> 32));
        // Bilinear: texel centres sit at +0.5, weights in 1/256 steps.
        u -= int64_t(1) << 31;
        v -= int64_t(1) << 31;
        const int iu = int(u >> 32), iv = int(v >> 32);
        const uint32_t fu = uint32_t(u >> 24) & 0xFF, fv = uint32_t(v >> 24) & 0xFF;
        const uint32_t t00 = fetch(st, iu, iv), t10 = fetch(st, iu + 1, iv);
        const uint32_t t01 = fetch(st, iu, iv + 1), t11 = fetch(st, iu + 1, iv + 1);
        uint32_t out[4];
        for (int i = 0; i < 4; ++i) {
            const uint32_t top = ch(t00, i) * (256 - fu) + ch(t10, i) * fu;
            const uint32_t bottom = ch(t01, i) * (256 - fu) + ch(t11, i) * fu;
            out[i] = (top * (256 - fv) + bottom * fv + 32768) >> 16;
        }
        return pack(out);
    }

    struct Registers {
        uint32_t diffuse, current, texel, temp, factor, constant, specular;
    };

    inline uint32_t argument(uint32_t sel, const Registers& r)
    {
        uint32_t v;
        switch (sel & ta_select_mask) {
        case ta_diffuse:
            v = r.diffuse;
            break;
        case ta_current:
            v = r.current;
            break;
        case ta_texture:
            v = r.texel;
            break;
        case ta_tfactor:
            v = r.factor;
            break;
        case ta_temp:
            v = r.temp;
            break;
        case ta_constant:
            v = r.constant;
            break;
        case ta_specular:
            v = r.specular;
            break;
        default:
            v = 0;
            break;
        }
        if (sel & ta_alpha_replicate)
            v = (v >> 24) * 0x01010101u;
        if (sel & ta_complement)
            v = ~v;
        return v;
    }

    inline uint32_t operate(uint32_t op, uint32_t x1, uint32_t x2, uint32_t x0, const Registers& r)
    {
        switch (op) {
        case top_select_arg2:
            return x2;
        case top_modulate:
            return mul255(x1, x2);
        case top_modulate2x:
            return std::min(255u, (x1 * x2 * 2 + 127) / 255);
        case top_modulate4x:
            return std::min(255u, (x1 * x2 * 4 + 127) / 255);
        case top_add:
            return std::min(255u, x1 + x2);
        case top_add_signed:
            return clamp255(int(x1 + x2) - 128);
        case top_add_signed2x:
            return clamp255((int(x1 + x2) - 128) * 2);
        case top_subtract:
            return x1 > x2 ? x1 - x2 : 0;
        case top_add_smooth:
            return std::min(255u, x1 + mul255(x2, 255 - x1));
        case top_blend_diffuse_alpha:
        case top_blend_texture_alpha:
        case top_blend_factor_alpha:
        case top_blend_current_alpha: {
            const uint32_t src = op == top_blend_diffuse_alpha ? r.diffuse
                : op == top_blend_texture_alpha                ? r.texel
                : op == top_blend_factor_alpha                 ? r.factor
                                                               : r.current;
            const uint32_t a = src >> 24;
            return (x1 * a + x2 * (255 - a) + 127) / 255;
        }
        case top_blend_texture_alpha_pm:
            return std::min(255u, x1 + mul255(x2, 255 - (r.texel >> 24)));
        default: // select arg 1, and operations no caller uses
            (void)x0;
            return x1;
        }
    }

    uint32_t combine(const Pipeline& p, const SpanPixels& s, int i)
    {
        Registers r { s.color[i], s.color[i], 0xFFFFFFFFu, 0, p.texture_factor, 0,
            p.reads_specular ? s.specular[i] : 0u };
        for (int k = 0; k < p.stage_count; ++k) {
            const Stage& st = p.stages[k];
            r.texel = sample(st, s.u[k][i], s.v[k][i], s.linear[k]);
            r.constant = st.constant;
            const uint32_t c1 = argument(st.color_arg1, r), c2 = argument(st.color_arg2, r);
            const uint32_t c0 = argument(st.color_arg0, r);
            uint32_t out[4];
            for (int c = 0; c < 3; ++c)
                out[c] = operate(st.color_op, ch(c1, c), ch(c2, c), ch(c0, c), r);
            if (st.alpha_op == top_disable) {
                out[3] = r.current >> 24;
            } else {
                const uint32_t a1 = argument(st.alpha_arg1, r), a2 = argument(st.alpha_arg2, r);
                const uint32_t a0 = argument(st.alpha_arg0, r);
                out[3] = operate(st.alpha_op, a1 >> 24, a2 >> 24, a0 >> 24, r);
            }
            if ((st.result_arg & ta_select_mask) == ta_temp)
                r.temp = pack(out);
            else
                r.current = pack(out);
        }
        return r.current;
    }

    inline uint32_t factor(uint32_t sel, uint32_t src, uint32_t dst, uint32_t bf, int c)
    {
        const uint32_t sa = src >> 24, da = dst >> 24;
        switch (sel) {
        case blend_zero:
            return 0;
        case blend_one:
            return 255;
        case blend_src_color:
            return ch(src, c);
        case blend_inv_src_color:
            return 255 - ch(src, c);
        case blend_src_alpha:
        case blend_both_src_alpha:
            return sa;
        case blend_inv_src_alpha:
        case blend_both_inv_src_alpha:
            return 255 - sa;
        case blend_dest_alpha:
            return da;
        case blend_inv_dest_alpha:
            return 255 - da;
        case blend_dest_color:
            return ch(dst, c);
        case blend_inv_dest_color:
            return 255 - ch(dst, c);
        case blend_src_alpha_sat:
            return c == 3 ? 255 : std::min(sa, 255 - da);
        case blend_blend_factor:
            return ch(bf, c);
        case blend_inv_blend_factor:
            return 255 - ch(bf, c);
        default:
            return 255;
        }
    }

    // The colour channels of the specular colour added, saturating; alpha is left alone.
    inline uint32_t add_specular(uint32_t colour, uint32_t specular)
    {
        uint32_t out[4];
        for (int c = 0; c < 3; ++c)
            out[c] = std::min(255u, ch(colour, c) + ch(specular, c));
        out[3] = colour >> 24;
        return pack(out);
    }

    // The colour channels drawn towards the fog colour: factor 255 keeps the colour, 0 gives the
    // fog colour. Alpha is left alone.
    inline uint32_t apply_fog(uint32_t colour, uint32_t factor, uint32_t fog)
    {
        uint32_t out[4];
        for (int c = 0; c < 3; ++c)
            out[c] = (ch(colour, c) * factor + ch(fog, c) * (255 - factor) + 127) / 255;
        out[3] = colour >> 24;
        return pack(out);
    }

    uint32_t blend(const Pipeline& p, uint32_t src, uint32_t dst)
    {
        uint32_t out[4];
        for (int c = 0; c < 4; ++c) {
            const bool alpha = c == 3;
            uint32_t sf_sel = alpha ? p.src_blend_alpha : p.src_blend;
            uint32_t df_sel = alpha ? p.dest_blend_alpha : p.dest_blend;
            const uint32_t op = alpha ? p.blend_op_alpha : p.blend_op;
            // The two obsolete "both" factors set the destination factor too.
            if (sf_sel == blend_both_src_alpha)
                df_sel = blend_inv_src_alpha;
            else if (sf_sel == blend_both_inv_src_alpha)
                df_sel = blend_src_alpha;
            const uint32_t s = ch(src, c), d = ch(dst, c);
            const uint32_t x = mul255(s, factor(sf_sel, src, dst, p.blend_factor, c));
            const uint32_t y = mul255(d, factor(df_sel, src, dst, p.blend_factor, c));
            switch (op) {
            case blend_op_subtract:
                out[c] = x > y ? x - y : 0;
                break;
            case blend_op_rev_subtract:
                out[c] = y > x ? y - x : 0;
                break;
            case blend_op_min:
                out[c] = std::min(s, d);
                break;
            case blend_op_max:
                out[c] = std::max(s, d);
                break;
            default:
                out[c] = std::min(255u, x + y);
                break;
            }
        }
        return pack(out);
    }

} // namespace

int address_outside(int i, int size, uint32_t mode)
{
    switch (mode) {
    case taddress_clamp:
        return i < 0 ? 0 : size - 1;
    case taddress_border:
        return -1;
    case taddress_mirror: {
        const int period = 2 * size;
        int m = i % period;
        if (m < 0)
            m += period;
        return m < size ? m : period - 1 - m;
    }
    case taddress_mirror_once: {
        const int m = i < 0 ? -(i + 1) : i;
        return std::min(m, size - 1);
    }
    default: {
        if ((size & (size - 1)) == 0)
            return i & (size - 1);
        int m = i % size;
        return m < 0 ? m + size : m;
    }
    }
}

void shade_span(const Pipeline& p, int x, int y, const SpanPixels& s)
{
    uint32_t* row = p.target + size_t(y) * p.target_pitch;
    float* zrow = p.depth ? p.depth + size_t(y) * p.depth_pitch : nullptr;
    const uint32_t ref = p.alpha_ref & 0xFF;
    for (int i = 0; i < s.n; ++i) {
        uint32_t colour = combine(p, s, i);
        if (p.specular_add)
            colour = add_specular(colour, s.specular[i]);
        if (p.fog)
            colour = apply_fog(colour, s.fog[i], p.fog_color);
        if (p.alpha_test && !compare(p.alpha_func, float(colour >> 24), float(ref)))
            continue;
        if (zrow) {
            const float z = std::clamp(s.z[i], 0.0f, 1.0f);
            if (!compare(p.depth_func, z, zrow[x + i]))
                continue;
            if (p.depth_write)
                zrow[x + i] = z;
        }
        uint32_t& d = row[x + i];
        uint32_t out = colour;
        if (p.blend)
            out = blend(p, colour, p.target_x8 ? (d | 0xFF000000u) : d);
        d = p.target_x8 ? (out | 0xFF000000u) : out;
    }
}

void prepare_fast_path(Pipeline& p)
{
    FastSetup f;
    auto is_tex = [](uint32_t a) { return a == ta_texture; };
    auto is_diffuse = [](uint32_t a) { return a == ta_diffuse || a == ta_current; };
    // Returns 0 not eligible, 1 texel alone, 2 texel times diffuse.
    auto classify = [&](uint32_t op, uint32_t a1, uint32_t a2) {
        if (op == top_select_arg1 && is_tex(a1))
            return 1;
        if (op == top_select_arg2 && is_tex(a2))
            return 1;
        if (op == top_modulate && ((is_tex(a1) && is_diffuse(a2)) || (is_diffuse(a1) && is_tex(a2))))
            return 2;
        return 0;
    };
    const Stage& st = p.stages[0];
    const int colour = p.stage_count == 1 ? classify(st.color_op, st.color_arg1, st.color_arg2) : 0;
    const int alpha = classify(st.alpha_op, st.alpha_arg1, st.alpha_arg2);
    bool ok = p.fast_paths && colour && alpha && st.texels && !p.depth && !p.specular_add && !p.fog
        && (st.result_arg & ta_select_mask) == ta_current;
    f.color_modulates = colour == 2;
    f.alpha_modulates = alpha == 2;
    if (p.alpha_test) {
        const uint32_t ref = p.alpha_ref & 0xFF;
        if (p.alpha_func == cmp_greater) {
            f.alpha_test = true;
            f.alpha_ref = ref;
        } else if (p.alpha_func == cmp_greater_equal) {
            f.alpha_test = ref > 0;
            f.alpha_ref = ref - 1;
        } else if (p.alpha_func != cmp_always) {
            ok = false;
        }
    }
    if (p.blend) {
        const bool alpha_blend = p.src_blend == blend_src_alpha && p.dest_blend == blend_inv_src_alpha
            && p.blend_op == blend_op_add && p.src_blend_alpha == blend_src_alpha
            && p.dest_blend_alpha == blend_inv_src_alpha && p.blend_op_alpha == blend_op_add;
        const bool copy = p.src_blend == blend_one && p.dest_blend == blend_zero && p.blend_op == blend_op_add
            && p.src_blend_alpha == blend_one && p.dest_blend_alpha == blend_zero && p.blend_op_alpha == blend_op_add;
        if (alpha_blend)
            f.blend = true;
        else if (!copy)
            ok = false;
    }
    f.eligible = ok;
    p.fast = f;
}

namespace {
    inline uint32_t fast_pixel(
        const FastSetup& f, uint32_t t, uint32_t d, uint32_t diffuse, uint32_t dst_or, bool& pass)
    {
        uint32_t s[4];
        for (int c = 0; c < 3; ++c)
            s[c] = f.color_modulates ? mul255(ch(t, c), ch(diffuse, c)) : ch(t, c);
        s[3] = f.alpha_modulates ? mul255(t >> 24, diffuse >> 24) : t >> 24;
        pass = !f.alpha_test || s[3] > f.alpha_ref;
        if (!f.blend)
            return pack(s) | dst_or;
        d |= dst_or;
        const uint32_t a = s[3];
        uint32_t out[4];
        for (int c = 0; c < 4; ++c)
            out[c] = std::min(255u, mul255(s[c], a) + mul255(ch(d, c), 255 - a));
        return pack(out) | dst_or;
    }

#if defined(__SSE2__)
    // (t + 1 + (t >> 8)) >> 8 equals t / 255 for every t below 65536 that can occur here.
    inline __m128i div255(__m128i t)
    {
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_set1_epi16(1)), _mm_srli_epi16(t, 8)), 8);
    }
    inline __m128i mul255v(__m128i a, __m128i b)
    {
        return div255(_mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(127)));
    }
    inline __m128i splat_alpha(__m128i v)
    {
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    }
#endif
} // namespace

#if defined(__x86_64__) || defined(__i386__)
namespace {
    // (a * b + 128) * 257 >> 16 equals (a * b + 127) / 255 for every pair of bytes: the
    // rounding and the division in one high multiply.
    __attribute__((target("avx2"))) inline __m256i mul255x(__m256i a, __m256i b)
    {
        return _mm256_mulhi_epu16(
            _mm256_add_epi16(_mm256_mullo_epi16(a, b), _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
    }
    // Each pixel's alpha byte as the two 16-bit words of its lane, in one byte shuffle.
    __attribute__((target("avx2"))) inline __m256i alpha_words(__m256i v)
    {
        const __m256i pick = _mm256_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1, 3, -1, 3, -1,
            7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1);
        return _mm256_shuffle_epi8(v, pick);
    }

    // The part [lo, hi) of a span of n pixels whose texels lie in columns [first, end) of their
    // texture row, pixel i reading column at + step * i (step 1 or -1).
    inline void cover_span(const RowCover& c, int at, int step, int n, int& lo, int& hi)
    {
        if (step > 0) {
            lo = std::clamp(c.first - at, 0, n);
            hi = std::clamp(c.end - at, 0, n);
        } else {
            lo = std::clamp(at - c.end + 1, 0, n);
            hi = std::clamp(at - c.first + 1, 0, n);
        }
        if (lo > hi)
            hi = lo;
    }

    // Where the 8-pixel loop reads its texels: rows of consecutive texels, pitches apart. With
    // covers, src[0] is in column col of its row and cover is that row's; each row's pixels
    // outside the cover read clear texels, which the caller has made sure change nothing.
    struct RowTexels {
        const uint32_t* src;
        int pitch;
        const RowCover* cover = nullptr;
        int col = 0;
        __attribute__((target("avx2"))) __m256i load(int i) const
        {
            return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        }
        __attribute__((target("avx2"))) __m256i load_first(int i, __m256i mask) const
        {
            return _mm256_maskload_epi32(reinterpret_cast<const int*>(src + i), mask);
        }
        void span(int n, int& lo, int& hi) const
        {
            lo = 0;
            hi = n;
            if (cover)
                cover_span(*cover, col, 1, n, lo, hi);
        }
        void next_row()
        {
            src += pitch;
            if (cover)
                ++cover;
        }
    };

    // Or one texture row stepped through in 32.32 fixed point (scaled or mirrored sprites), every
    // column read inside the row.
    // From pixel split on, the position jumps by jump (the second half of a sprite's row starts
    // from its own value, which rounding can leave a little off the first half's steps).
    struct SteppedTexels {
        const uint32_t* row;
        int64_t u, du;
        int split = INT_MAX;
        int64_t jump = 0;
        int64_t at(int j) const { return (u + du * j + (j >= split ? jump : 0)) >> 32; }
        __attribute__((target("avx2"))) __m256i load(int i) const
        {
            auto col = [&](int k) { return int(row[at(i + k)]); };
            return _mm256_setr_epi32(col(0), col(1), col(2), col(3), col(4), col(5), col(6), col(7));
        }
        // The lanes past n read the last texel again and are then cleared, so the block comes
        // out as eight scalar stores would leave it, without reloading those stores as one
        // vector (which waits on every one of them).
        __attribute__((target("avx2"))) __m256i load_first(int i, int n) const
        {
            auto col = [&](int k) { return int(row[at(i + std::min(k, n - 1))]); };
            const __m256i t = _mm256_setr_epi32(col(0), col(1), col(2), col(3), col(4), col(5), col(6), col(7));
            const __m256i keep = _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
            return _mm256_and_si256(t, keep);
        }
        void span(int n, int& lo, int& hi) const
        {
            lo = 0;
            hi = n;
        }
        void next_row() { }
    };

    // Or texture rows read backwards one texel a pixel (a mirrored sprite at its own size):
    // texel i of the span is row[last - i], so eight of them are one load turned round. Covers
    // as for RowTexels, row[0] being in column col.
    struct ReversedTexels {
        const uint32_t* row;
        int last;
        int pitch = 0;
        const RowCover* cover = nullptr;
        int col = 0;
        __attribute__((target("avx2"))) __m256i load(int i) const
        {
            const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + (last - i - 7)));
            return _mm256_permutevar8x32_epi32(t, _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0));
        }
        // The n texels end the eight before row[last - i] in memory; a masked load reads only
        // those (the rest come back zero, as do the lanes past n) and turns them round.
        __attribute__((target("avx2"))) __m256i load_first(int i, int n) const
        {
            const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
            const __m256i mask = _mm256_cmpgt_epi32(lanes, _mm256_set1_epi32(7 - n));
            const __m256i t = _mm256_maskload_epi32(
                reinterpret_cast<const int*>(reinterpret_cast<uintptr_t>(row) + (intptr_t(last) - i - 7) * 4), mask);
            return _mm256_permutevar8x32_epi32(t, _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0));
        }
        void span(int n, int& lo, int& hi) const
        {
            lo = 0;
            hi = n;
            if (cover)
                cover_span(*cover, col + last, -1, n, lo, hi);
        }
        void next_row()
        {
            row += pitch;
            if (cover)
                ++cover;
        }
    };

    // How the alpha test enters the 8-pixel loop: none; "alpha > ref"; or "alpha > 0", the test
    // of colour-keyed sprites, which under blending changes only the alpha byte of an X8 target
    // (a clear texel blends to the target's own pixel).
    enum class TestKind { None, Ref, Key };

    // The same arithmetic as the 4-pixel loop below, eight pixels at a time, over rows rows of
    // n pixels (the target's pitch in pixels). The states are template arguments so that the
    // pixel loop carries no branch on them; the constants are set up once for the whole
    // rectangle, which matters for sprites only a few blocks wide. The last one to seven pixels
    // of a row are read and written through a lane mask, so nothing past the row is touched.

    template <bool Blend, TestKind Test, bool Modulate, class Source>
    __attribute__((target("avx2"))) void fast_span_avx2_for(const FastSetup& f, uint32_t* dst, int dst_pitch,
        Source src, int n, int rows, uint32_t diffuse, uint32_t tex_or, uint32_t dst_or)
    {
        const __m256i zero = _mm256_setzero_si256();
        const __m256i k255 = _mm256_set1_epi16(255);
        const __m256i low_bytes = _mm256_set1_epi16(0xFF);
        const short kb = short(f.color_modulates ? ch(diffuse, 0) : 255);
        const short kg = short(f.color_modulates ? ch(diffuse, 1) : 255);
        const short kr = short(f.color_modulates ? ch(diffuse, 2) : 255);
        const short ka = short(f.alpha_modulates ? diffuse >> 24 : 255);
        const __m256i k = _mm256_setr_epi16(kb, kg, kr, ka, kb, kg, kr, ka, kb, kg, kr, ka, kb, kg, kr, ka);
        const __m256i vtex_or = _mm256_set1_epi32(int(tex_or));
        const __m256i vdst_or = _mm256_set1_epi32(int(dst_or));
        const __m256i vref = _mm256_set1_epi32(int(f.alpha_ref));
        const __m256i alpha_bits = _mm256_set1_epi32(int(0xFF000000u));
        const bool opaque_passes = Test == TestKind::None || f.alpha_ref < 255;
        // Returns false when the block leaves the target as it is; otherwise out is what the
        // target's eight pixels become.
        auto block = [&](__m256i t, auto load_target, __m256i& out) __attribute__((target("avx2")))
        {
            t = _mm256_or_si256(t, vtex_or);
            __m256i s = t;
            if constexpr (Modulate) {
                const __m256i slo = mul255x(_mm256_unpacklo_epi8(t, zero), k);
                const __m256i shi = mul255x(_mm256_unpackhi_epi8(t, zero), k);
                s = _mm256_packus_epi16(slo, shi);
            }
            // Eight clear texels change nothing under blending; eight opaque ones are copied
            // without reading the target, as they pass the test whenever its reference is
            // below 255. Both give exactly what the full formula gives.
            if (Blend && _mm256_testz_si256(s, alpha_bits))
                return false;
            const bool opaque = _mm256_testc_si256(s, alpha_bits);
            if (opaque && opaque_passes) {
                out = _mm256_or_si256(s, vdst_or);
                return true;
            }
            const __m256i d0 = load_target();
            if (Blend && !opaque) {
                // Channels b, r in the even bytes and g, a in the odd ones, each widened to 16
                // bits in place, share one alpha vector. The target's alpha byte only reaches
                // the output's alpha, which an X8 target overwrites below.
                const __m256i a = alpha_words(s), inv = _mm256_sub_epi16(k255, a);
                const __m256i d_br = _mm256_and_si256(d0, low_bytes), d_ga = _mm256_srli_epi16(d0, 8);
                const __m256i s_br = _mm256_and_si256(s, low_bytes), s_ga = _mm256_srli_epi16(s, 8);
                const __m256i o_br = _mm256_add_epi16(mul255x(s_br, a), mul255x(d_br, inv));
                const __m256i o_ga = _mm256_add_epi16(mul255x(s_ga, a), mul255x(d_ga, inv));
                const __m256i blended = _mm256_or_si256(o_br, _mm256_slli_epi16(o_ga, 8));
                if constexpr (Test == TestKind::Key) {
                    // Clear texels blended to d0 already; only the lanes that pass take the
                    // target's forced alpha.
                    const __m256i clear = _mm256_cmpeq_epi32(_mm256_and_si256(s, alpha_bits), zero);
                    out = _mm256_or_si256(blended, _mm256_andnot_si256(clear, vdst_or));
                    return true;
                }
                out = _mm256_or_si256(blended, vdst_or);
            } else {
                out = _mm256_or_si256(s, vdst_or);
            }
            if constexpr (Test != TestKind::None) {
                const __m256i pass = _mm256_cmpgt_epi32(_mm256_srli_epi32(s, 24), vref);
                out = _mm256_blendv_epi8(d0, out, pass);
            }
            return true;
        };
        const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        for (int y = 0; y < rows; ++y, dst += dst_pitch, src.next_row()) {
            int lo, hi;
            src.span(n, lo, hi);
            // Sprite rows are short and a sheet's rows lie far apart, so the next row's texels are
            // asked for while this one is drawn rather than waited for (those outside this row's
            // cover are taken to be clear there too).
            if (y + 1 < rows && lo < hi) {
                const char* next = nullptr;
                if constexpr (std::is_base_of_v<RowTexels, Source>)
                    next = reinterpret_cast<const char*>(src.src + src.pitch + lo);
                else if constexpr (std::is_same_v<Source, ReversedTexels>)
                    next = reinterpret_cast<const char*>(src.row + src.pitch + src.last - (hi - 1));
                if (next) {
                    for (int b = 0; b < (hi - lo) * 4; b += 64)
                        _mm_prefetch(next + b, _MM_HINT_T0);
                    _mm_prefetch(next + (hi - lo) * 4 - 1, _MM_HINT_T0);
                }
            }
            const int whole = lo + ((hi - lo) & ~7);
            if constexpr (!Modulate && !std::is_same_v<Source, SteppedTexels>) {
                // A row whose covered texels are all opaque is copied: every block of it would
                // take the opaque branch below.
                if (opaque_passes && src.cover && src.cover->opaque) {
                    for (int i = lo; i < whole; i += 8)
                        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_or_si256(src.load(i), vdst_or));
                    if (whole < hi) {
                        const __m256i tail = _mm256_cmpgt_epi32(_mm256_set1_epi32(hi - whole), lanes);
                        __m256i t;
                        if constexpr (std::is_same_v<Source, ReversedTexels>)
                            t = src.load_first(whole, hi - whole);
                        else
                            t = src.load_first(whole, tail);
                        _mm256_maskstore_epi32(reinterpret_cast<int*>(dst + whole), tail, _mm256_or_si256(t, vdst_or));
                    }
                    continue;
                }
            }
            for (int i = lo; i < whole; i += 8) {
                __m256i* d = reinterpret_cast<__m256i*>(dst + i);
                __m256i out;
                auto target = [&]() __attribute__((target("avx2"))) { return _mm256_loadu_si256(d); };
                if (block(src.load(i), target, out))
                    _mm256_storeu_si256(d, out);
            }
            if (whole < hi) {
                int* d = reinterpret_cast<int*>(dst + whole);
                const __m256i tail = _mm256_cmpgt_epi32(_mm256_set1_epi32(hi - whole), lanes);
                __m256i t;
                if constexpr (std::is_same_v<Source, SteppedTexels> || std::is_same_v<Source, ReversedTexels>)
                    t = src.load_first(whole, hi - whole);
                else
                    t = src.load_first(whole, tail);
                __m256i out;
                auto target = [&]() __attribute__((target("avx2"))) { return _mm256_maskload_epi32(d, tail); };
                if (block(t, target, out))
                    _mm256_maskstore_epi32(d, tail, out);
            }
        }
    }

    template <class Source>
    using SpanFn = void (*)(const FastSetup&, uint32_t*, int, Source, int, int, uint32_t, uint32_t, uint32_t);

    template <class Source> SpanFn<Source> pick_avx2(const FastSetup& f, uint32_t diffuse)
    {
        // Modulating by 255 changes nothing, so a white diffuse colour skips the multiply.
        const bool modulate
            = (f.color_modulates && (diffuse & 0xFFFFFF) != 0xFFFFFF) || (f.alpha_modulates && (diffuse >> 24) != 0xFF);
        using enum TestKind;
        static constexpr SpanFn<Source> table[12]
            = { fast_span_avx2_for<false, None, false, Source>, fast_span_avx2_for<false, None, true, Source>,
                  fast_span_avx2_for<false, Ref, false, Source>, fast_span_avx2_for<false, Ref, true, Source>,
                  fast_span_avx2_for<false, Key, false, Source>, fast_span_avx2_for<false, Key, true, Source>,
                  fast_span_avx2_for<true, None, false, Source>, fast_span_avx2_for<true, None, true, Source>,
                  fast_span_avx2_for<true, Ref, false, Source>, fast_span_avx2_for<true, Ref, true, Source>,
                  fast_span_avx2_for<true, Key, false, Source>, fast_span_avx2_for<true, Key, true, Source> };
        const int test = !f.alpha_test ? 0 : f.alpha_ref == 0 ? 2 : 1;
        return table[(f.blend ? 6 : 0) + 2 * test + (modulate ? 1 : 0)];
    }

    bool use_wide = __builtin_cpu_supports("avx2");
} // namespace
#endif

void allow_wide_vectors(bool on)
{
#if defined(__x86_64__) || defined(__i386__)
    use_wide = on && __builtin_cpu_supports("avx2");
#else
    (void)on;
#endif
}

#if defined(__x86_64__) || defined(__i386__)
namespace {
    // Where src lies in the stage's texture, in texels from its first; kOutside for texels
    // gathered elsewhere.
    constexpr size_t kOutside = SIZE_MAX;
    size_t texel_offset(const Stage& st, const uint32_t* src)
    {
        const uintptr_t at = reinterpret_cast<uintptr_t>(src), base = reinterpret_cast<uintptr_t>(st.texels);
        const size_t offset = (at - base) / sizeof(uint32_t);
        return at < base || offset >= size_t(st.tex_pitch) * size_t(st.stored_h) ? kOutside : offset;
    }

    // The bits forced into every texel read (an X8 texture's alpha means nothing) and into every
    // pixel written (nor does an X8 target's).
    uint32_t texel_or(const Pipeline& p) { return p.stages[0].tex_x8 ? 0xFF000000u : 0u; }
    uint32_t target_or(const Pipeline& p) { return p.target_x8 ? 0xFF000000u : 0u; }

    // The row cover of texel src of stage 0 and its column, when the stage has covers and src
    // lies in its texture (gathered texels do not).
    struct Place {
        const RowCover* cover = nullptr;
        int col = 0;
    };
    Place place(const Pipeline& p, const uint32_t* src)
    {
        const Stage& st = p.stages[0];
        if (!st.covers)
            return {};
        const size_t offset = texel_offset(st, src);
        if (offset == kOutside)
            return {};
        return { st.covers + offset / size_t(st.tex_pitch), int(offset % size_t(st.tex_pitch)) };
    }
} // namespace
#endif

void fast_rect(const Pipeline& p, uint32_t* dst, int dst_pitch, const uint32_t* src, int src_pitch, int n, int rows,
    uint32_t diffuse)
{
#if defined(__x86_64__) || defined(__i386__)
    if (use_wide) {
        // Covers step one row a row, so they go with the texture's own pitch only.
        const Place at = src_pitch == p.stages[0].tex_pitch || rows == 1 ? place(p, src) : Place {};
        const RowTexels texels { src, src_pitch, at.cover, at.col };
        pick_avx2<RowTexels>(p.fast, diffuse)(
            p.fast, dst, dst_pitch, texels, n, rows, diffuse, texel_or(p), target_or(p));
        return;
    }
#endif
    for (int y = 0; y < rows; ++y, dst += dst_pitch, src += src_pitch)
        fast_span(p, dst, src, n, diffuse);
}

void fast_stepped_span(
    const Pipeline& p, uint32_t* dst, const uint32_t* row, int64_t u, int64_t du, int n, uint32_t diffuse)
{
#if defined(__x86_64__) || defined(__i386__)
    if (use_wide) {
        // A sprite at its own size reads consecutive texels, forwards or backwards; those need
        // no column worked out per pixel.
        constexpr int64_t one = int64_t(1) << 32;
        if (du == one) {
            fast_span(p, dst, row + (u >> 32), n, diffuse);
            return;
        }
        if (du == -one && n > 0) {
            const Place at = place(p, row);
            pick_avx2<ReversedTexels>(p.fast, diffuse)(p.fast, dst, 0,
                ReversedTexels { row, int(u >> 32), 0, at.cover, at.col }, n, 1, diffuse, texel_or(p), target_or(p));
            return;
        }
        pick_avx2<SteppedTexels>(p.fast, diffuse)(
            p.fast, dst, 0, SteppedTexels { row, u, du }, n, 1, diffuse, texel_or(p), target_or(p));
        return;
    }
#endif
    uint32_t texels[kBatch];
    for (int x = 0; x < n; x += kBatch) {
        const int m = std::min(kBatch, n - x);
        for (int i = 0; i < m; ++i, u += du)
            texels[i] = row[u >> 32];
        fast_span(p, dst + x, texels, m, diffuse);
    }
}

void fast_stepped_pair(const Pipeline& p, uint32_t* dst, const uint32_t* row, int64_t u, int split, int64_t u2,
    int64_t du, int n, uint32_t diffuse)
{
#if defined(__x86_64__) || defined(__i386__)
    if (use_wide) {
        const int64_t jump = u2 - (u + du * split);
        pick_avx2<SteppedTexels>(p.fast, diffuse)(
            p.fast, dst, 0, SteppedTexels { row, u, du, split, jump }, n, 1, diffuse, texel_or(p), target_or(p));
        return;
    }
#endif
    fast_stepped_span(p, dst, row, u, du, split, diffuse);
    fast_stepped_span(p, dst + split, row, u2, du, n - split, diffuse);
}

void fast_rect_mirrored(const Pipeline& p, uint32_t* dst, int dst_pitch, const uint32_t* row, int src_pitch, int last,
    int n, int rows, uint32_t diffuse)
{
    if (n <= 0)
        return;
#if defined(__x86_64__) || defined(__i386__)
    if (use_wide) {
        const Place at = src_pitch == p.stages[0].tex_pitch || rows == 1 ? place(p, row) : Place {};
        pick_avx2<ReversedTexels>(p.fast, diffuse)(p.fast, dst, dst_pitch,
            ReversedTexels { row, last, src_pitch, at.cover, at.col }, n, rows, diffuse, texel_or(p), target_or(p));
        return;
    }
#endif
    constexpr int64_t one = int64_t(1) << 32;
    for (int y = 0; y < rows; ++y, dst += dst_pitch, row += src_pitch)
        fast_stepped_span(p, dst, row, int64_t(last) * one, -one, n, diffuse);
}

void fast_span(const Pipeline& p, uint32_t* dst, const uint32_t* src, int n, uint32_t diffuse)
{
#if defined(__x86_64__) || defined(__i386__)
    if (use_wide) {
        fast_rect(p, dst, 0, src, 0, n, 1, diffuse);
        return;
    }
#endif
    const FastSetup& f = p.fast;
    const uint32_t tex_or = p.stages[0].tex_x8 ? 0xFF000000u : 0u;
    const uint32_t dst_or = p.target_x8 ? 0xFF000000u : 0u;
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i k255 = _mm_set1_epi16(255);
    const short kb = short(f.color_modulates ? ch(diffuse, 0) : 255);
    const short kg = short(f.color_modulates ? ch(diffuse, 1) : 255);
    const short kr = short(f.color_modulates ? ch(diffuse, 2) : 255);
    const short ka = short(f.alpha_modulates ? diffuse >> 24 : 255);
    // Modulating by 255 changes nothing, so a white diffuse colour skips the multiply.
    const bool modulate = kb != 255 || kg != 255 || kr != 255 || ka != 255;
    const __m128i k = _mm_setr_epi16(kb, kg, kr, ka, kb, kg, kr, ka);
    const __m128i vtex_or = _mm_set1_epi32(int(tex_or));
    const __m128i vdst_or = _mm_set1_epi32(int(dst_or));
    const __m128i vref = _mm_set1_epi32(int(f.alpha_ref));
    auto block = [&](const uint32_t* s_ptr, uint32_t* d_ptr) {
        const __m128i t = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s_ptr)), vtex_or);
        const __m128i d0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d_ptr));
        __m128i slo = _mm_unpacklo_epi8(t, zero), shi = _mm_unpackhi_epi8(t, zero);
        if (modulate) {
            slo = mul255v(slo, k);
            shi = mul255v(shi, k);
        }
        const __m128i s = modulate ? _mm_packus_epi16(slo, shi) : t;
        // Four clear texels change nothing under blending; four opaque ones are copied. Both
        // give exactly what the full formula gives.
        const int alpha_zero = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), zero));
        if (f.blend && alpha_zero == 0xFFFF)
            return;
        const bool opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), _mm_set1_epi32(255))) == 0xFFFF;
        __m128i out;
        if (f.blend && !opaque) {
            const __m128i d = _mm_or_si128(d0, vdst_or);
            const __m128i alo = splat_alpha(slo), ahi = splat_alpha(shi);
            const __m128i dlo = _mm_unpacklo_epi8(d, zero), dhi = _mm_unpackhi_epi8(d, zero);
            const __m128i olo = _mm_add_epi16(mul255v(slo, alo), mul255v(dlo, _mm_sub_epi16(k255, alo)));
            const __m128i ohi = _mm_add_epi16(mul255v(shi, ahi), mul255v(dhi, _mm_sub_epi16(k255, ahi)));
            out = _mm_or_si128(_mm_packus_epi16(olo, ohi), vdst_or);
        } else {
            out = _mm_or_si128(s, vdst_or);
        }
        if (f.alpha_test) {
            const __m128i pass = _mm_cmpgt_epi32(_mm_srli_epi32(s, 24), vref);
            out = _mm_or_si128(_mm_and_si128(pass, out), _mm_andnot_si128(pass, d0));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d_ptr), out);
    };
    for (; i + 4 <= n; i += 4)
        block(src + i, dst + i);
    if (i < n) {
        // The last one to three pixels go through the same block via a small copy.
        uint32_t s4[4] = {}, d4[4] = {};
        std::copy(src + i, src + n, s4);
        std::copy(dst + i, dst + n, d4);
        block(s4, d4);
        std::copy(d4, d4 + (n - i), dst + i);
        i = n;
    }
#endif
    for (; i < n; ++i) {
        bool pass = true;
        const uint32_t out = fast_pixel(f, src[i] | tex_or, dst[i], diffuse, dst_or, pass);
        if (pass)
            dst[i] = out;
    }
}

} // namespace plat::gfx::raster
