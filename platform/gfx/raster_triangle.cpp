#include "platform/gfx/raster_common.h"

namespace plat::gfx::raster {

using namespace detail;

namespace {

    // Positions are snapped to 1/256 pixel; pixel centres sit at integer coordinates.
    constexpr int kSubBits = 8;
    constexpr double kSub = 1 << kSubBits;

    inline void floor_divmod(int64_t k, int64_t d, int64_t& q, int64_t& r)
    {
        q = k / d;
        r = k % d;
        if (r < 0) {
            r += d;
            --q;
        }
    }

    // One edge as a constraint on the pixels of each row: a*px + b*py + c >= 0. For a != 0 the
    // row's bound on px is floor(K / d), with K stepping by a constant from row to row, so it
    // is tracked without a division per row.
    struct EdgeWalk {
        enum Kind { Rows, Lower, Upper } kind;
        int64_t b = 0, c = 0; // Rows: the row is inside when b*py + c >= 0
        int64_t d = 1, q = 0, r = 0; // current bound = q, remainder r in [0, d)
        int64_t step_q = 0, step_r = 0;

        void start(int64_t a, int64_t bb, int64_t cc, int y0)
        {
            if (a == 0) {
                kind = Rows;
                b = bb;
                c = cc;
                return;
            }
            int64_t k, s;
            if (a > 0) { // px >= ceil(-(b*py + c) / a)
                kind = Lower;
                d = a;
                k = -(bb * y0 + cc) + a - 1;
                s = -bb;
            } else { // px <= floor((b*py + c) / -a)
                kind = Upper;
                d = -a;
                k = bb * y0 + cc;
                s = bb;
            }
            floor_divmod(k, d, q, r);
            floor_divmod(s, d, step_q, step_r);
        }

        // Narrows [xs, xe) for the current row and advances to the next.
        void apply(int y, int64_t& xs, int64_t& xe)
        {
            switch (kind) {
            case Rows:
                if (b * y + c < 0)
                    xe = xs;
                return;
            case Lower:
                xs = std::max(xs, q);
                break;
            case Upper:
                xe = std::min(xe, q + 1);
                break;
            }
            q += step_q;
            r += step_r;
            if (r >= d) {
                r -= d;
                ++q;
            }
        }
    };

    struct Plane {
        double c, dx, dy;
        double at(double x, double y) const { return c + dx * x + dy * y; }
    };

    struct Setup {
        double x0, y0, e1x, e1y, e2x, e2y, inv_det;
        Plane plane(double a0, double a1, double a2) const
        {
            Plane p { a0, 0, 0 };
            const double d1 = a1 - a0, d2 = a2 - a0;
            if (d1 == 0 && d2 == 0)
                return p;
            p.dx = (d1 * e2y - d2 * e1y) * inv_det;
            p.dy = (d2 * e1x - d1 * e2x) * inv_det;
            p.c = a0 - p.dx * x0 - p.dy * y0;
            return p;
        }
    };

} // namespace

namespace {

    // Everything one triangle needs per row, prepared once.
    struct Triangle {
        int y_lo = 0, y_hi = 0, x_lo = 0, x_hi = 0;
        int64_t X[3] = {}, Y[3] = {}; // snapped corners, clockwise
        EdgeWalk edges[3];
        bool affine = true;
        bool fast = false;
        bool gather = false; // fast pixels even where the texels are not consecutive along a row
        uint32_t fast_diffuse = 0;
        Plane rhw, z, color[4], tu[kMaxStages], tv[kMaxStages];
        Plane specular[4], fog; // set only when the pipeline reads them
        bool linear[kMaxStages] = {};
        int64_t dU[kMaxStages], dV[kMaxStages];
    };

    bool setup(const Pipeline& p, const Vertex& va, const Vertex& vb, const Vertex& vc, Triangle& t)
    {
        if (!usable(va) || !usable(vb) || !usable(vc))
            return false;
        const Vertex* v[3] = { &va, &vb, &vc };
        int64_t X[3], Y[3];
        for (int i = 0; i < 3; ++i) {
            X[i] = round_to_int64(double(v[i]->x) * kSub);
            Y[i] = round_to_int64(double(v[i]->y) * kSub);
        }
        const int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
        if (area == 0)
            return false;
        // Positive area is clockwise on screen (y grows downwards).
        if ((p.cull == cull_cw && area > 0) || (p.cull == cull_ccw && area < 0))
            return false;
        const Vertex* provoking = v[0];
        if (area < 0) {
            std::swap(v[1], v[2]);
            std::swap(X[1], X[2]);
            std::swap(Y[1], Y[2]);
        }
        for (int i = 0; i < 3; ++i) {
            t.X[i] = X[i];
            t.Y[i] = Y[i];
        }

        // Rows and columns whose pixel centres can be inside, within the clip rectangle.
        const int64_t min_x = std::min({ X[0], X[1], X[2] }), max_x = std::max({ X[0], X[1], X[2] });
        const int64_t min_y = std::min({ Y[0], Y[1], Y[2] }), max_y = std::max({ Y[0], Y[1], Y[2] });
        auto ceil_div = [](int64_t a) { return -((-a) >> kSubBits); };
        t.x_lo = int(std::max<int64_t>(p.clip.left, ceil_div(min_x)));
        t.x_hi = int(std::min<int64_t>(p.clip.right, (max_x >> kSubBits) + 1));
        t.y_lo = int(std::max<int64_t>(p.clip.top, ceil_div(min_y)));
        t.y_hi = int(std::min<int64_t>(p.clip.bottom, (max_y >> kSubBits) + 1));
        if (t.x_lo >= t.x_hi || t.y_lo >= t.y_hi)
            return false;

        // Attribute planes over the snapped positions.
        Setup s;
        s.x0 = double(X[0]) / kSub;
        s.y0 = double(Y[0]) / kSub;
        s.e1x = double(X[1] - X[0]) / kSub;
        s.e1y = double(Y[1] - Y[0]) / kSub;
        s.e2x = double(X[2] - X[0]) / kSub;
        s.e2y = double(Y[2] - Y[0]) / kSub;
        s.inv_det = 1.0 / (s.e1x * s.e2y - s.e2x * s.e1y);

        t.affine = v[0]->w == v[1]->w && v[1]->w == v[2]->w;
        if (!t.affine && !(v[0]->w > 0 && v[1]->w > 0 && v[2]->w > 0))
            t.affine = true; // no usable rhw: interpolate in screen space
        const double w0 = t.affine ? 1.0 : v[0]->w, w1 = t.affine ? 1.0 : v[1]->w, w2 = t.affine ? 1.0 : v[2]->w;
        t.rhw = s.plane(w0, w1, w2);
        // Depth is read by nothing but the depth test.
        t.z = p.depth ? s.plane(v[0]->z, v[1]->z, v[2]->z) : Plane { 0, 0, 0 };

        bool constant_color = true;
        for (int c = 0; c < 4; ++c) {
            if (p.flat)
                t.color[c] = s.plane(provoking->color[c], provoking->color[c], provoking->color[c]);
            else
                t.color[c] = s.plane(v[0]->color[c] * w0, v[1]->color[c] * w1, v[2]->color[c] * w2);
            constant_color = constant_color && t.color[c].dx == 0 && t.color[c].dy == 0;
        }
        // Flat shading takes the specular colour from the leading vertex too; the fog factor is
        // always interpolated.
        for (int c = 0; c < 4 && p.reads_specular; ++c) {
            if (p.flat)
                t.specular[c] = s.plane(provoking->specular[c], provoking->specular[c], provoking->specular[c]);
            else
                t.specular[c] = s.plane(v[0]->specular[c] * w0, v[1]->specular[c] * w1, v[2]->specular[c] * w2);
        }
        if (p.fog)
            t.fog = s.plane(v[0]->fog * 255.0 * w0, v[1]->fog * 255.0 * w1, v[2]->fog * 255.0 * w2);

        for (int k = 0; k < p.stage_count; ++k) {
            const Stage& st = p.stages[k];
            if (!st.texels)
                continue;
            const uint32_t idx = std::min(st.coord_index, max_texture_coordinate_sets - 1);
            double u[3], vv[3];
            for (int i = 0; i < 3; ++i) {
                u[i] = double(v[i]->uv[idx][0]) * st.tex_w;
                vv[i] = double(v[i]->uv[idx][1]) * st.tex_h;
            }
            t.tu[k] = s.plane(u[0] * w0, u[1] * w1, u[2] * w2);
            t.tv[k] = s.plane(vv[0] * w0, vv[1] * w1, vv[2] * w2);
            t.dU[k] = to_fixed_step(t.tu[k].dx);
            t.dV[k] = to_fixed_step(t.tv[k].dx);
            // Magnification or minification, judged once per triangle from the screen-space slope.
            // Screen-space triangles weigh every corner by 1, which leaves the planes as they are.
            const Plane du = t.affine ? t.tu[k] : s.plane(u[0], u[1], u[2]);
            const Plane dv = t.affine ? t.tv[k] : s.plane(vv[0], vv[1], vv[2]);
            const double rho = std::max(du.dx * du.dx + dv.dx * dv.dx, du.dy * du.dy + dv.dy * dv.dy);
            t.linear[k] = rho > 1.0 ? st.min_linear : st.mag_linear;
        }

        // The vectorised loop takes rows that read one texel per pixel along a texture row.
        const bool point_sampled = p.fast.eligible && t.affine && constant_color && !t.linear[0];
        t.fast = point_sampled && t.dU[0] == (int64_t(1) << 32) && t.dV[0] == 0;
        // Scaled, mirrored or turned sprites, and rows that wrap around the texture: the texels
        // are gathered first. The border colour is not a texel of the picture, so that mode
        // stays on the general loop.
        t.gather
            = point_sampled && p.stages[0].address_u != taddress_border && p.stages[0].address_v != taddress_border;
        if (t.fast || t.gather)
            for (int c = 0; c < 4; ++c)
                t.fast_diffuse |= to_byte(t.color[c].c) << (8 * c);
        return true;
    }

    // Edge i runs from vertex i to vertex i+1. A pixel centre on an edge belongs to the
    // triangle only for top edges (horizontal, running rightwards in clockwise order) and left
    // edges (running upwards), so two triangles sharing an edge never both draw a pixel. Only
    // triangles walked row by row need them: a sprite drawn as one rectangle skips the divisions.
    void start_edges(Triangle& t)
    {
        for (int i = 0; i < 3; ++i) {
            const int j = (i + 1) % 3;
            const int64_t dx = t.X[j] - t.X[i], dy = t.Y[j] - t.Y[i];
            const bool top_left = dy < 0 || (dy == 0 && dx > 0);
            const int64_t a = -dy * int64_t(kSub);
            const int64_t b = dx * int64_t(kSub);
            const int64_t c = -dx * t.Y[i] + dy * t.X[i] - (top_left ? 0 : 1);
            t.edges[i].start(a, b, c, t.y_lo);
        }
    }

    // The next row's span [xs, xe); rows must be asked for in order from y_lo, after start_edges.
    inline void row_span(Triangle& t, int y, int64_t& xs, int64_t& xe)
    {
        xs = t.x_lo;
        xe = t.x_hi;
        for (EdgeWalk& e : t.edges)
            e.apply(y, xs, xe);
    }

    // For a fast triangle: the texels the span [xs, xs + n) reads, when they are consecutive.
    inline const uint32_t* fast_texels(const Pipeline& p, const Triangle& t, int y, int64_t xs, int n)
    {
        const Stage& st = p.stages[0];
        const int64_t U = to_fixed(t.tu[0].at(double(xs), double(y)));
        const int64_t V = to_fixed(t.tv[0].at(double(xs), double(y)));
        const int row = address_texel(int(V >> 32), st.tex_h, st.address_v);
        const int first = address_texel(int(U >> 32), st.tex_w, st.address_u);
        const int last = address_texel(int(U >> 32) + n - 1, st.tex_w, st.address_u);
        if (row < 0 || first < 0 || last - first != n - 1 || !stored_span(st, row, first, last))
            return nullptr;
        return st.texels + size_t(row) * st.tex_pitch + first;
    }

    // For a gathering triangle: the row's texels, stepped exactly as the general loop steps
    // them (one start value per row, a constant step per pixel), copied out and handed to the
    // vectorised loop a batch at a time.
    void gather_row(const Pipeline& p, const Triangle& t, int y, int64_t xs, int64_t xe)
    {
        const Stage& st = p.stages[0];
        int64_t U = to_fixed(t.tu[0].at(double(xs), double(y)));
        int64_t V = to_fixed(t.tv[0].at(double(xs), double(y)));
        const int64_t dU = t.dU[0], dV = t.dV[0];
        uint32_t* dst = p.target + size_t(y) * p.target_pitch + xs;
        if (dV == 0) {
            // Columns move monotonically, so when both ends of the row are inside the texture
            // every column between is too: the vectorised loop reads them itself.
            const int64_t first = U >> 32, last = (U + dU * (xe - xs - 1)) >> 32;
            const int row = address_texel(int(V >> 32), st.tex_h, st.address_v);
            if (stored_span(st, row, first, last)) {
                fast_stepped_span(p, dst, st.texels + size_t(row) * st.tex_pitch, U, dU, int(xe - xs), t.fast_diffuse);
                return;
            }
        }
        uint32_t texels[kBatch];
        for (int64_t x = xs; x < xe; x += kBatch) {
            const int n = int(std::min<int64_t>(kBatch, xe - x));
            if (dV == 0) { // one texture row: scaled or mirrored, not turned
                const int row = address_texel(int(V >> 32), st.tex_h, st.address_v);
                // Columns move monotonically, so when both ends of the batch are inside the
                // stored texels every column between is too and needs no addressing.
                const int64_t first = U >> 32, last = (U + dU * (n - 1)) >> 32;
                if (stored_span(st, row, first, last)) {
                    const uint32_t* texel_row = st.texels + size_t(row) * st.tex_pitch;
                    for (int i = 0; i < n; ++i, U += dU)
                        texels[i] = texel_row[U >> 32];
                } else {
                    for (int i = 0; i < n; ++i, U += dU)
                        texels[i] = texel_at(st, address_texel(int(U >> 32), st.tex_w, st.address_u), row);
                }
            } else {
                for (int i = 0; i < n; ++i, U += dU, V += dV) {
                    const int col = address_texel(int(U >> 32), st.tex_w, st.address_u);
                    const int row = address_texel(int(V >> 32), st.tex_h, st.address_v);
                    texels[i] = texel_at(st, col, row);
                }
            }
            fast_span(p, dst, texels, n, t.fast_diffuse);
            dst += n;
        }
    }

    // Where a gathering triangle's row reads one texture row inside the texture (what gather_row
    // hands to fast_stepped_span): that row and the start of the span in 32.32 fixed point.
    struct SteppedRow {
        const uint32_t* row = nullptr;
        int64_t u = 0;
    };
    SteppedRow stepped_row(const Pipeline& p, const Triangle& t, int y, int64_t xs, int64_t xe)
    {
        const Stage& st = p.stages[0];
        if (t.fast || !t.gather || t.dV[0] != 0)
            return {};
        const int64_t U = to_fixed(t.tu[0].at(double(xs), double(y)));
        const int64_t V = to_fixed(t.tv[0].at(double(xs), double(y)));
        const int64_t first = U >> 32, last = (U + t.dU[0] * (xe - xs - 1)) >> 32;
        const int row = address_texel(int(V >> 32), st.tex_h, st.address_v);
        if (!stored_span(st, row, first, last))
            return {};
        return { st.texels + size_t(row) * st.tex_pitch, U };
    }

    // The two halves of a scaled sprite's row, side by side on one texture row with one step:
    // one pass of the vectorised loop instead of two, each half still stepping from its own
    // start, so every pixel reads the texel it would read alone.
    bool draw_stepped_pair(
        const Pipeline& p, const Triangle& l, const Triangle& r, int y, int64_t xs, int64_t split, int64_t xe)
    {
        constexpr int64_t one = int64_t(1) << 32;
        const int64_t du = l.dU[0];
        if (du != r.dU[0] || du == one || du == -one || l.fast_diffuse != r.fast_diffuse)
            return false;
        const SteppedRow a = stepped_row(p, l, y, xs, split);
        const SteppedRow b = stepped_row(p, r, y, split, xe);
        if (!a.row || a.row != b.row)
            return false;
        fast_stepped_pair(p, p.target + size_t(y) * p.target_pitch + xs, a.row, a.u, int(split - xs), b.u, du,
            int(xe - xs), l.fast_diffuse);
        return true;
    }

    // The specular colour and the fog factor of pixels [x, x + n) of row y, for the pipelines
    // that read them; w_of(i) gives pixel i's 1/rhw (1 for screen-space triangles).
    template <class W>
    inline void shade_extras(const Pipeline& p, const Triangle& t, int64_t x, double fy, int n, SpanPixels& px, W w_of)
    {
        for (int i = 0; i < n && (p.reads_specular || p.fog); ++i) {
            const double fx = double(x + i), w = w_of(i);
            if (p.reads_specular) {
                uint32_t packed = 0;
                for (int c = 0; c < 4; ++c)
                    packed |= to_byte(t.specular[c].at(fx, fy) * w) << (8 * c);
                px.specular[i] = packed;
            }
            if (p.fog)
                px.fog[i] = to_byte(t.fog.at(fx, fy) * w);
        }
    }

    void shade_row(const Pipeline& p, const Triangle& t, int y, int64_t xs, int64_t xe, SpanPixels& px)
    {
        if (t.fast) {
            if (const uint32_t* src = fast_texels(p, t, y, xs, int(xe - xs))) {
                fast_span(p, p.target + size_t(y) * p.target_pitch + xs, src, int(xe - xs), t.fast_diffuse);
                return;
            }
        }
        if (t.gather) {
            gather_row(p, t, y, xs, xe);
            return;
        }
        for (int k = 0; k < p.stage_count; ++k)
            px.linear[k] = t.linear[k];
        const double fy = y;
        if (t.affine) {
            int64_t U[kMaxStages], V[kMaxStages];
            for (int k = 0; k < p.stage_count; ++k) {
                if (!p.stages[k].texels)
                    continue;
                U[k] = to_fixed(t.tu[k].at(double(xs), fy));
                V[k] = to_fixed(t.tv[k].at(double(xs), fy));
            }
            int64_t C[4], dC[4];
            for (int c = 0; c < 4; ++c) {
                C[c] = round_to_int64(std::clamp(t.color[c].at(double(xs), fy), -1.0, 256.0) * 65536.0);
                dC[c] = round_to_int64(std::clamp(t.color[c].dx, -256.0, 256.0) * 65536.0);
            }
            for (int64_t x = xs; x < xe; x += kBatch) {
                const int n = int(std::min<int64_t>(kBatch, xe - x));
                px.n = n;
                for (int i = 0; i < n; ++i) {
                    uint32_t packed = 0;
                    for (int c = 0; c < 4; ++c) {
                        const int64_t value = (C[c] + dC[c] * i + 32768) >> 16;
                        packed |= uint32_t(std::clamp<int64_t>(value, 0, 255)) << (8 * c);
                    }
                    px.color[i] = packed;
                    px.z[i] = float(t.z.at(double(x + i), fy));
                }
                shade_extras(p, t, x, fy, n, px, [](int) { return 1.0; });
                for (int k = 0; k < p.stage_count; ++k) {
                    if (!p.stages[k].texels)
                        continue;
                    for (int i = 0; i < n; ++i) {
                        px.u[k][i] = U[k] + t.dU[k] * i;
                        px.v[k][i] = V[k] + t.dV[k] * i;
                    }
                    U[k] += t.dU[k] * n;
                    V[k] += t.dV[k] * n;
                }
                for (int c = 0; c < 4; ++c)
                    C[c] += dC[c] * n;
                shade_span(p, int(x), y, px);
            }
            return;
        }
        for (int64_t x = xs; x < xe; x += kBatch) {
            const int n = int(std::min<int64_t>(kBatch, xe - x));
            px.n = n;
            for (int i = 0; i < n; ++i) {
                const double fx = double(x + i);
                const double w = 1.0 / t.rhw.at(fx, fy);
                uint32_t packed = 0;
                for (int c = 0; c < 4; ++c)
                    packed |= to_byte(t.color[c].at(fx, fy) * w) << (8 * c);
                px.color[i] = packed;
                px.z[i] = float(t.z.at(fx, fy));
                for (int k = 0; k < p.stage_count; ++k) {
                    if (!p.stages[k].texels)
                        continue;
                    px.u[k][i] = to_fixed(t.tu[k].at(fx, fy) * w);
                    px.v[k][i] = to_fixed(t.tv[k].at(fx, fy) * w);
                }
            }
            shade_extras(p, t, x, fy, n, px, [&](int i) { return 1.0 / t.rhw.at(double(x + i), fy); });
            shade_span(p, int(x), y, px);
        }
    }

    bool quad_path = true;
    bool pair_rows = true;

    // The two halves of a screen-aligned sprite. When the pair covers an axis-aligned rectangle
    // split along a diagonal, the shared diagonal gives each of its pixels to exactly one half, so
    // together they cover exactly the rectangle's pixels (top and left edges in, bottom and right
    // out). When both halves also read texels 1:1 through the same planes, with no rounding in
    // u = c + x, a pixel's texel depends only on its column and row; the rectangle then goes
    // through the vectorised loop row by row with no edge walking, giving the same bytes. A
    // sprite mirrored left to right (u = c - x) reads its rows backwards the same way.
    bool draw_screen_quad(const Pipeline& p, const Triangle& a, const Triangle& b)
    {
        if (!quad_path || a.fast_diffuse != b.fast_diffuse)
            return false;
        auto same = [](const Plane& x, const Plane& y) { return x.c == y.c && x.dx == y.dx && x.dy == y.dy; };
        if (!same(a.tu[0], b.tu[0]) || !same(a.tv[0], b.tv[0]))
            return false;
        const Plane& u = a.tu[0];
        const Plane& v = a.tv[0];
        // Mirrored halves are gathered, each row stepping back one texel a pixel from c - xs.
        const bool mirrored = u.dx == -1.0 && a.gather && b.gather;
        if (!mirrored && !(a.fast && b.fast))
            return false;
        // c a multiple of 2^-20 and well inside the fixed-point range: c + x is exact for any column.
        // Scaling by 2^20 is exact in this range, so a multiply stands in for the library's ldexp.
        auto coarse = [](double c) {
            const double scaled = c * 1048576.0;
            return std::fabs(c) < 268435456.0 && std::floor(scaled) == scaled;
        };
        if ((u.dx != 1.0 && !mirrored) || u.dy != 0.0 || v.dx != 0.0 || !coarse(u.c))
            return false;

        const int64_t xl = std::min({ a.X[0], a.X[1], a.X[2], b.X[0], b.X[1], b.X[2] });
        const int64_t xr = std::max({ a.X[0], a.X[1], a.X[2], b.X[0], b.X[1], b.X[2] });
        const int64_t yt = std::min({ a.Y[0], a.Y[1], a.Y[2], b.Y[0], b.Y[1], b.Y[2] });
        const int64_t yb = std::max({ a.Y[0], a.Y[1], a.Y[2], b.Y[0], b.Y[1], b.Y[2] });
        // Corners numbered 0 top left, 1 top right, 2 bottom left, 3 bottom right; each half
        // takes three distinct ones and the corners they leave out must be opposite.
        auto missing = [&](const Triangle& t) {
            int seen = 0;
            for (int i = 0; i < 3; ++i) {
                if ((t.X[i] != xl && t.X[i] != xr) || (t.Y[i] != yt && t.Y[i] != yb))
                    return -1;
                seen |= 1 << (int(t.X[i] == xr) + 2 * int(t.Y[i] == yb));
            }
            switch (seen) {
            case 0xE:
                return 0;
            case 0xD:
                return 1;
            case 0xB:
                return 2;
            case 0x7:
                return 3;
            default:
                return -1;
            }
        };
        const int ma = missing(a), mb = missing(b);
        if (ma < 0 || mb < 0 || ma + mb != 3)
            return false;

        auto ceil_div = [](int64_t n) { return -((-n) >> kSubBits); };
        const int x0 = int(std::max<int64_t>(p.clip.left, ceil_div(xl)));
        const int x1 = int(std::min<int64_t>(p.clip.right, ceil_div(xr)));
        const int y0 = int(std::max<int64_t>(p.clip.top, ceil_div(yt)));
        const int y1 = int(std::min<int64_t>(p.clip.bottom, ceil_div(yb)));
        if (x0 >= x1 || y0 >= y1)
            return true;

        // Every texel read must sit inside the texture without addressing. Rows follow v
        // monotonically, so checking the first and last row covers the ones between.
        const Stage& st = p.stages[0];
        const int64_t col0 = mirrored ? int64_t(std::floor(u.c)) - (x1 - 1) : int64_t(std::floor(u.c)) + x0;
        const int64_t col1 = col0 + (x1 - x0);
        auto texel_row = [&](int y) { return to_fixed(v.at(double(x0), double(y))) >> 32; };
        const int64_t r0 = texel_row(y0), r1 = texel_row(y1 - 1);
        if (!stored_span(st, r0, col0, col1 - 1) || !stored_span(st, r1, col0, col1 - 1))
            return false;

        const int n = x1 - x0;
        const int last = int(col1) - 1; // the column the first pixel of a mirrored row reads
        uint32_t* dst = p.target + size_t(y0) * p.target_pitch + x0;
        if (v.dy == 1.0 && coarse(v.c)) { // texture rows follow screen rows one to one
            if (mirrored)
                fast_rect_mirrored(p, dst, p.target_pitch, st.texels + size_t(r0) * st.tex_pitch, st.tex_pitch, last, n,
                    y1 - y0, a.fast_diffuse);
            else
                fast_rect(p, dst, p.target_pitch, st.texels + size_t(r0) * st.tex_pitch + col0, st.tex_pitch, n,
                    y1 - y0, a.fast_diffuse);
            return true;
        }
        for (int y = y0; y < y1; ++y, dst += p.target_pitch) {
            const uint32_t* row = st.texels + size_t(texel_row(y)) * st.tex_pitch;
            if (mirrored)
                fast_rect_mirrored(p, dst, 0, row, 0, last, n, 1, a.fast_diffuse);
            else
                fast_span(p, dst, row + col0, n, a.fast_diffuse);
        }
        return true;
    }

} // namespace

void allow_quad_path(bool on) { quad_path = on; }
void allow_pair_rows(bool on) { pair_rows = on; }

void draw_triangle(const Pipeline& p, const Vertex& a, const Vertex& b, const Vertex& c)
{
    Triangle t;
    if (!setup(p, a, b, c, t))
        return;
    start_edges(t);
    SpanPixels px;
    for (int y = t.y_lo; y < t.y_hi; ++y) {
        int64_t xs, xe;
        row_span(t, y, xs, xe);
        if (xs < xe)
            shade_row(p, t, y, xs, xe, px);
    }
}

// Two triangles walked row by row together. Within each row the first triangle's pixels go
// before the second's, so every pixel sees the two in submission order, exactly as when they
// are drawn one after the other; where both rows are fast, touch and read on along one texture
// row (the two halves of a sprite quad), they go through the vectorised loop as one span.
void draw_triangle_pair(const Pipeline& p, const Vertex (&first)[3], const Vertex (&second)[3])
{
    Triangle t[2];
    const bool ok[2]
        = { setup(p, first[0], first[1], first[2], t[0]), setup(p, second[0], second[1], second[2], t[1]) };
    if (!ok[0] && !ok[1])
        return;
    if (!ok[0] || !ok[1]) {
        const Vertex(&v)[3] = ok[0] ? first : second;
        draw_triangle(p, v[0], v[1], v[2]);
        return;
    }
    if (draw_screen_quad(p, t[0], t[1]))
        return;
    start_edges(t[0]);
    start_edges(t[1]);
    SpanPixels px;
    const int y_lo = std::min(t[0].y_lo, t[1].y_lo), y_hi = std::max(t[0].y_hi, t[1].y_hi);
    for (int y = y_lo; y < y_hi; ++y) {
        int64_t xs[2] = { 0, 0 }, xe[2] = { 0, 0 };
        for (int i = 0; i < 2; ++i)
            if (y >= t[i].y_lo && y < t[i].y_hi)
                row_span(t[i], y, xs[i], xe[i]);
        const bool has[2] = { xs[0] < xe[0], xs[1] < xe[1] };
        if (has[0] && has[1] && t[0].gather && t[1].gather && (xe[0] == xs[1] || xe[1] == xs[0]) && pair_rows) {
            const int l = xe[0] == xs[1] ? 0 : 1;
            if (draw_stepped_pair(p, t[l], t[1 - l], y, xs[l], xe[l], xe[1 - l]))
                continue;
        }
        if (has[0] && has[1] && t[0].fast && t[1].fast && (xe[0] == xs[1] || xe[1] == xs[0])) {
            const int l = xe[0] == xs[1] ? 0 : 1;
            const int r = 1 - l;
            const int nl = int(xe[l] - xs[l]), nr = int(xe[r] - xs[r]);
            const uint32_t* left = fast_texels(p, t[l], y, xs[l], nl);
            const uint32_t* right = fast_texels(p, t[r], y, xs[r], nr);
            if (left && right && right == left + nl && t[0].fast_diffuse == t[1].fast_diffuse) {
                fast_span(p, p.target + size_t(y) * p.target_pitch + xs[l], left, nl + nr, t[0].fast_diffuse);
                continue;
            }
        }
        for (int i = 0; i < 2; ++i)
            if (has[i])
                shade_row(p, t[i], y, xs[i], xe[i], px);
    }
}

} // namespace plat::gfx::raster
