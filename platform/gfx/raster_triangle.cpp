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
        int64_t b = 0, c = 0;        // Rows: the row is inside when b*py + c >= 0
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
        double c = 0, dx = 0, dy = 0;
        double at(double x, double y) const { return c + dx * x + dy * y; }
    };

    struct Setup {
        double x0, y0, e1x, e1y, e2x, e2y, inv_det;
        Plane plane(double a0, double a1, double a2) const
        {
            Plane p;
            const double d1 = a1 - a0, d2 = a2 - a0;
            if (d1 == 0 && d2 == 0) {
                p.c = a0;
                return p;
            }
            p.dx = (d1 * e2y - d2 * e1y) * inv_det;
            p.dy = (d2 * e1x - d1 * e2x) * inv_det;
            p.c = a0 - p.dx * x0 - p.dy * y0;
            return p;
        }
    };

} // namespace

void draw_triangle(const Pipeline& p, const Vertex& va, const Vertex& vb, const Vertex& vc)
{
    if (!usable(va) || !usable(vb) || !usable(vc))
        return;
    const Vertex* v[3] = { &va, &vb, &vc };
    int64_t X[3], Y[3];
    for (int i = 0; i < 3; ++i) {
        X[i] = std::llround(double(v[i]->x) * kSub);
        Y[i] = std::llround(double(v[i]->y) * kSub);
    }
    const int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    if (area == 0)
        return;
    // Positive area is clockwise on screen (y grows downwards).
    if ((p.cull == cull_cw && area > 0) || (p.cull == cull_ccw && area < 0))
        return;
    const Vertex* provoking = v[0];
    if (area < 0) {
        std::swap(v[1], v[2]);
        std::swap(X[1], X[2]);
        std::swap(Y[1], Y[2]);
    }

    // Rows and columns whose pixel centres can be inside, within the clip rectangle.
    const int64_t min_x = std::min({ X[0], X[1], X[2] }), max_x = std::max({ X[0], X[1], X[2] });
    const int64_t min_y = std::min({ Y[0], Y[1], Y[2] }), max_y = std::max({ Y[0], Y[1], Y[2] });
    auto ceil_div = [](int64_t a) { return -((-a) >> kSubBits); };
    const int x_lo = int(std::max<int64_t>(p.clip.left, ceil_div(min_x)));
    const int x_hi = int(std::min<int64_t>(p.clip.right, (max_x >> kSubBits) + 1));
    const int y_lo = int(std::max<int64_t>(p.clip.top, ceil_div(min_y)));
    const int y_hi = int(std::min<int64_t>(p.clip.bottom, (max_y >> kSubBits) + 1));
    if (x_lo >= x_hi || y_lo >= y_hi)
        return;

    // Edge i runs from vertex i to vertex i+1. A pixel centre on an edge belongs to the
    // triangle only for top edges (horizontal, running rightwards in clockwise order) and left
    // edges (running upwards), so two triangles sharing an edge never both draw a pixel.
    EdgeWalk edges[3];
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const int64_t dx = X[j] - X[i], dy = Y[j] - Y[i];
        const bool top_left = dy < 0 || (dy == 0 && dx > 0);
        const int64_t a = -dy * int64_t(kSub);
        const int64_t b = dx * int64_t(kSub);
        const int64_t c = -dx * Y[i] + dy * X[i] - (top_left ? 0 : 1);
        edges[i].start(a, b, c, y_lo);
    }

    // Attribute planes over the snapped positions.
    Setup s;
    s.x0 = double(X[0]) / kSub;
    s.y0 = double(Y[0]) / kSub;
    s.e1x = double(X[1] - X[0]) / kSub;
    s.e1y = double(Y[1] - Y[0]) / kSub;
    s.e2x = double(X[2] - X[0]) / kSub;
    s.e2y = double(Y[2] - Y[0]) / kSub;
    s.inv_det = 1.0 / (s.e1x * s.e2y - s.e2x * s.e1y);

    bool affine = v[0]->w == v[1]->w && v[1]->w == v[2]->w;
    if (!affine && !(v[0]->w > 0 && v[1]->w > 0 && v[2]->w > 0))
        affine = true; // no usable rhw: interpolate in screen space
    const double w0 = affine ? 1.0 : v[0]->w, w1 = affine ? 1.0 : v[1]->w, w2 = affine ? 1.0 : v[2]->w;
    const Plane rhw = s.plane(w0, w1, w2);
    const Plane z = s.plane(v[0]->z, v[1]->z, v[2]->z);

    Plane color[4];
    bool constant_color = true;
    for (int c = 0; c < 4; ++c) {
        if (p.flat)
            color[c] = s.plane(provoking->color[c], provoking->color[c], provoking->color[c]);
        else
            color[c] = s.plane(v[0]->color[c] * w0, v[1]->color[c] * w1, v[2]->color[c] * w2);
        constant_color = constant_color && color[c].dx == 0 && color[c].dy == 0;
    }

    Plane tu[kMaxStages], tv[kMaxStages];
    bool linear[kMaxStages] = {};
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
        tu[k] = s.plane(u[0] * w0, u[1] * w1, u[2] * w2);
        tv[k] = s.plane(vv[0] * w0, vv[1] * w1, vv[2] * w2);
        // Magnification or minification, judged once per triangle from the screen-space slope.
        const Plane du = s.plane(u[0], u[1], u[2]), dv = s.plane(vv[0], vv[1], vv[2]);
        const double rho = std::max(du.dx * du.dx + dv.dx * dv.dx, du.dy * du.dy + dv.dy * dv.dy);
        linear[k] = rho > 1.0 ? st.min_linear : st.mag_linear;
    }

    const bool fast = p.fast.eligible && affine && constant_color && !linear[0];
    const int64_t fast_step = int64_t(1) << 32;

    SpanPixels px;
    for (int k = 0; k < p.stage_count; ++k)
        px.linear[k] = linear[k];

    for (int y = y_lo; y < y_hi; ++y) {
        int64_t xs = x_lo, xe = x_hi;
        for (EdgeWalk& e : edges)
            e.apply(y, xs, xe);
        if (xs >= xe)
            continue;
        const double fy = y;

        if (affine) {
            int64_t U[kMaxStages], V[kMaxStages], dU[kMaxStages], dV[kMaxStages];
            for (int k = 0; k < p.stage_count; ++k) {
                if (!p.stages[k].texels)
                    continue;
                U[k] = to_fixed(tu[k].at(double(xs), fy));
                V[k] = to_fixed(tv[k].at(double(xs), fy));
                dU[k] = to_fixed_step(tu[k].dx);
                dV[k] = to_fixed_step(tv[k].dx);
            }
            if (fast && dU[0] == fast_step && dV[0] == 0) {
                const Stage& st = p.stages[0];
                const int n = int(xe - xs);
                const int row = address_texel(int(V[0] >> 32), st.tex_h, st.address_v);
                const int first = address_texel(int(U[0] >> 32), st.tex_w, st.address_u);
                const int last = address_texel(int(U[0] >> 32) + n - 1, st.tex_w, st.address_u);
                if (row >= 0 && first >= 0 && last - first == n - 1) {
                    uint32_t diffuse = 0;
                    for (int c = 0; c < 4; ++c)
                        diffuse |= to_byte(color[c].c) << (8 * c);
                    fast_span(p, p.target + size_t(y) * p.target_pitch + xs,
                        st.texels + size_t(row) * st.tex_w + first, n, diffuse);
                    continue;
                }
            }
            int64_t C[4], dC[4];
            for (int c = 0; c < 4; ++c) {
                C[c] = std::llround(std::clamp(color[c].at(double(xs), fy), -1.0, 256.0) * 65536.0);
                dC[c] = std::llround(std::clamp(color[c].dx, -256.0, 256.0) * 65536.0);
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
                    px.z[i] = float(z.at(double(x + i), fy));
                }
                for (int k = 0; k < p.stage_count; ++k) {
                    if (!p.stages[k].texels)
                        continue;
                    for (int i = 0; i < n; ++i) {
                        px.u[k][i] = U[k] + dU[k] * i;
                        px.v[k][i] = V[k] + dV[k] * i;
                    }
                    U[k] += dU[k] * n;
                    V[k] += dV[k] * n;
                }
                for (int c = 0; c < 4; ++c)
                    C[c] += dC[c] * n;
                shade_span(p, int(x), y, px);
            }
        } else {
            for (int64_t x = xs; x < xe; x += kBatch) {
                const int n = int(std::min<int64_t>(kBatch, xe - x));
                px.n = n;
                for (int i = 0; i < n; ++i) {
                    const double fx = double(x + i);
                    const double w = 1.0 / rhw.at(fx, fy);
                    uint32_t packed = 0;
                    for (int c = 0; c < 4; ++c)
                        packed |= to_byte(color[c].at(fx, fy) * w) << (8 * c);
                    px.color[i] = packed;
                    px.z[i] = float(z.at(fx, fy));
                    for (int k = 0; k < p.stage_count; ++k) {
                        if (!p.stages[k].texels)
                            continue;
                        px.u[k][i] = to_fixed(tu[k].at(fx, fy) * w);
                        px.v[k][i] = to_fixed(tv[k].at(fx, fy) * w);
                    }
                }
                shade_span(p, int(x), y, px);
            }
        }
    }
}

} // namespace plat::gfx::raster
