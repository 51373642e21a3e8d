#pragma once
#include "platform/gfx/raster.h"

#include <cstddef>

// Per-pixel work shared by triangles, lines and points: sampling, the stage combiner, the
// alpha and depth tests, blending and the write.
namespace plat::gfx::raster {

inline constexpr int kBatch = 64;

// The interpolated inputs of up to kBatch consecutive pixels of one row. Texture coordinates
// are in texels of the stage's texture, 32.32 fixed point.
struct SpanPixels {
    int n = 0;
    uint32_t color[kBatch];
    // Filled only when the pipeline reads them (Pipeline::reads_specular, Pipeline::fog); the
    // fog factor in 0..255.
    uint32_t specular[kBatch];
    uint32_t fog[kBatch];
    int64_t u[kMaxStages][kBatch];
    int64_t v[kMaxStages][kBatch];
    float z[kBatch];
    bool linear[kMaxStages] = {};
};

void shade_span(const Pipeline& p, int x, int y, const SpanPixels& s);

// The vectorised loop of FastSetup: n texels of src, modulated by diffuse, onto dst.
void fast_span(const Pipeline& p, uint32_t* dst, const uint32_t* src, int n, uint32_t diffuse);
// The same over rows rows of n pixels, rows pitches apart (in pixels) in dst and in src.
void fast_rect(const Pipeline& p, uint32_t* dst, int dst_pitch, const uint32_t* src, int src_pitch, int n, int rows,
    uint32_t diffuse);

// The same with texel i of the span at row[(u + du * i) >> 32] (u and du in 32.32 fixed
// point), every one of them inside the row.
void fast_stepped_span(
    const Pipeline& p, uint32_t* dst, const uint32_t* row, int64_t u, int64_t du, int n, uint32_t diffuse);

// Two of those side by side in one call: pixels [0, split) step from u, [split, n) from u2.
void fast_stepped_pair(const Pipeline& p, uint32_t* dst, const uint32_t* row, int64_t u, int split, int64_t u2,
    int64_t du, int n, uint32_t diffuse);

// The same over rows rows of n pixels read backwards: pixel i of a row takes row[last - i]
// (a sprite mirrored left to right at its own size), the next row src_pitch texels on.
void fast_rect_mirrored(const Pipeline& p, uint32_t* dst, int dst_pitch, const uint32_t* row, int src_pitch, int last,
    int n, int rows, uint32_t diffuse);

// The vectorised loop uses 8-pixel (AVX2) steps where the processor has them; tests turn that
// off to check the 4-pixel form too.
void allow_wide_vectors(bool on);

// Texel index after addressing; -1 means the border colour.
int address_outside(int i, int size, uint32_t mode);
inline int address_texel(int i, int size, uint32_t mode)
{
    return unsigned(i) < unsigned(size) ? i : address_outside(i, size, mode);
}

// The texel at an addressed column and row of stage st (both inside the texture), as stored:
// those beyond the stored part are clear.
inline uint32_t texel_at(const Stage& st, int col, int row)
{
    if (col >= st.stored_w || row >= st.stored_h)
        return 0;
    return st.texels[size_t(row) * size_t(st.tex_pitch) + size_t(col)];
}

// Whether texels [first, last] of row `row` all lie in the stored part, so that they may be
// read straight from memory.
inline bool stored_span(const Stage& st, int64_t row, int64_t first, int64_t last)
{
    return row >= 0 && row < st.stored_h && first >= 0 && last >= 0 && first < st.stored_w && last < st.stored_w;
}

} // namespace plat::gfx::raster
