// The opening's pictures: the team's logo on white, the press-a-button line, the black wipe band,
// the particle sheet, the cut-ins' scrolling backdrops and the story strips that stream across
// them.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "tools/sample-resources/art/art_lettering.h"
#include "tools/sample-resources/art/art_shadow.h"
#include "tools/sample-resources/art/art_shapes.h"
#include "tools/sample-resources/art/art_texture.h"
#include "tools/sample-resources/art/screen_art.h"
#include "tools/sample-resources/art/stage_scenery.h"

namespace art {
namespace {

    // The opening plays four groups (a-d), one per cut-in; each has its own colours throughout:
    // embers, frost, leaves and starlight.
    struct GroupColours {
        Rgb deep, mid, glow, spark;
    };
    constexpr int kGroups = 4;
    const std::array<GroupColours, kGroups>& Groups()
    {
        static const std::array<GroupColours, kGroups> groups = { {
            { Hex(0x2A0A10), Hex(0xA8283A), Hex(0xFF8A3A), Hex(0xFFE08A) },
            { Hex(0x081A3A), Hex(0x2A5AB8), Hex(0x6AC8FF), Hex(0xE8F8FF) },
            { Hex(0x0A2A1A), Hex(0x2A8A4A), Hex(0x9AE86A), Hex(0xF0FFC8) },
            { Hex(0x1E0A3A), Hex(0x6A3AA8), Hex(0xFFC84A), Hex(0xFFF4C8) },
        } };
        return groups;
    }

    // The group of an opening picture: the letter its file name starts with (a_01.png,
    // c_cutin_bg.png), or group=N on the line.
    int GroupOfJob(const SheetJob& job)
    {
        if (auto g = job.entry.param("group"))
            return std::atoi(g->c_str()) % kGroups;
        const std::string& path = job.entry.path;
        const size_t slash = path.find_last_of("\\/");
        const char c = path[slash == std::string::npos ? 0 : slash + 1];
        return c >= 'a' && c <= 'd' ? c - 'a' : 0;
    }

    // The layer of a story strip: the number after the underscore (a_03.png -> 3), 1..4.
    int LayerOfJob(const SheetJob& job)
    {
        const std::string& path = job.entry.path;
        const size_t us = path.rfind('_');
        const int layer = us == std::string::npos ? 1 : std::atoi(path.c_str() + us + 1);
        return layer >= 1 && layer <= 4 ? layer : 1;
    }

    // The story the strips tell: two lines per group, each in English with its Japanese beneath.
    // Only two of a group's four layers can carry words. The scene draws the layers in order
    // (01 first) and each of them again and again along its slope, so the sloped 01 and 03 cross
    // on the screen, and as the opening loops they meet at every pair of places: whatever 01
    // lettered would sooner or later lie under 02 and 03. 04 runs above the screen, only its foot
    // showing at the top. So the words go on 02, the flat band, high in its strip, and on 03,
    // low in its strip, so that 03 passes below 02's words wherever the two meet on the screen;
    // 01 and 04 are plain ribbons.
    struct StoryLine {
        std::string_view english;
        std::u8string_view japanese;
    };
    constexpr std::array<std::array<StoryLine, 2>, kGroups> kStory = { {
        { { { "A TOWN AT THE EDGE OF THE MAP", u8"地図の果ての街" },
            { "WHERE ADVENTURERS GATHER", u8"冒険者たちが集う場所" } } },
        { { { "MONSTERS ON THE OLD ROAD", u8"街道に魔物があらわれた" },
            { "THE FOREST HAS GROWN DARK", u8"森は暗く、川は荒れ" } } },
        { { { "BLADE, BOW AND SPELL", u8"剣と、弓と、魔法と" }, { "UP TO FOUR TOGETHER", u8"仲間は四人まで" } } },
        { { { "ACROSS SAND AND SNOW", u8"砂を越え、雪を越え" }, { "THE JOURNEY BEGINS", u8"冒険が、いま始まる" } } },
    } };

    // Where a layer's ribbon and words lie in its strip (rows), by layer 1-4.
    struct StripLayout {
        double top, bottom; // the ribbon
        int line; // the story line it carries, -1 none
        double english_baseline, english_size, japanese_baseline, japanese_size;
    };
    StripLayout LayoutOf(int layer, double h)
    {
        switch (layer) {
        case 2:
            return { 2, 66, 0, 31, 27, 56, 16 };
        case 3:
            return { 36, h - 2, 1, 64, 25, 87, 15 };
        default:
            return { 18, h - 12, -1, 0, 0, 0, 0 };
        }
    }

    // The largest size up to `size` at which the text fits `width`.
    double FitSize(cairo_t* cr, std::string_view text, double size, double width, bool bold)
    {
        const double w = TextWidth(cr, text, size, bold);
        return w > width ? size * width / w : size;
    }
    double FitSize(cairo_t* cr, std::u8string_view text, double size, double width, bool bold)
    {
        const double w = TextWidth(cr, text, size, bold);
        return w > width ? size * width / w : size;
    }

    // A four-pointed glint.
    void Sparkle(cairo_t* cr, Pt c, double r, Rgb colour, double alpha)
    {
        cairo_move_to(cr, c.x, c.y - r);
        cairo_curve_to(cr, c.x + r * 0.12, c.y - r * 0.12, c.x + r * 0.12, c.y - r * 0.12, c.x + r, c.y);
        cairo_curve_to(cr, c.x + r * 0.12, c.y + r * 0.12, c.x + r * 0.12, c.y + r * 0.12, c.x, c.y + r);
        cairo_curve_to(cr, c.x - r * 0.12, c.y + r * 0.12, c.x - r * 0.12, c.y + r * 0.12, c.x - r, c.y);
        cairo_curve_to(cr, c.x - r * 0.12, c.y - r * 0.12, c.x - r * 0.12, c.y - r * 0.12, c.x, c.y - r);
        cairo_close_path(cr);
        SetColour(cr, colour, alpha);
        cairo_fill(cr);
    }

    // The small thing each group scatters: an ember, an ice shard, a leaf, a star.
    void Token(cairo_t* cr, int group, Pt c, const GroupColours& gc)
    {
        switch (group) {
        case 0: {
            const Pt flame[4] = { { c.x, c.y - 16 }, { c.x + 9, c.y + 2 }, { c.x, c.y + 10 }, { c.x - 9, c.y + 2 } };
            Polygon(cr, flame, MakeRamp(gc.glow), 1.2, true);
            break;
        }
        case 1: {
            const Pt shard[4]
                = { { c.x - 3, c.y - 16 }, { c.x + 7, c.y - 2 }, { c.x + 2, c.y + 15 }, { c.x - 7, c.y } };
            Polygon(cr, shard, MakeRamp(gc.glow), 1.2);
            break;
        }
        case 2: {
            Ellipse(cr, c, 14, 6, -35, MakeRamp(gc.glow), 1.2);
            SetColour(cr, gc.mid);
            cairo_set_line_width(cr, 1.2);
            cairo_move_to(cr, c.x - 10, c.y + 7);
            cairo_line_to(cr, c.x + 10, c.y - 7);
            cairo_stroke(cr);
            break;
        }
        default: {
            std::array<Pt, 10> star;
            for (int i = 0; i < 10; ++i) {
                const double a = -1.5708 + i * 0.6283;
                const double r = i % 2 == 0 ? 15 : 6.5;
                star[static_cast<size_t>(i)] = { c.x + r * std::cos(a), c.y + r * std::sin(a) };
            }
            Polygon(cr, star, MakeRamp(gc.glow), 1.2);
            break;
        }
        }
    }

} // namespace

// The team's mark on the opening's white: a mossy stone gate with a lantern in its arch, and the
// name beside it. The scene fades the keyed picture in and out, so it has no soft edges to fringe.
void DrawTeamLogo(ArtSheet& sheet, const SheetJob& /*job*/)
{
    sheet.finish = Finish::Key;
    cairo_t* cr = sheet.cr();
    const Ramp stone = MakeRamp(Hex(0x8A8A92));
    const Ramp moss = MakeRamp(Hex(0x4A9A3A));
    // The gate: two posts and an arch, the lantern hanging inside.
    const Pt c { 62, 70 };
    ArcBand(cr, { c.x, c.y - 6 }, 34, 180, 360, 16, stone);
    RoundedBox(cr, c.x - 42, c.y - 8, 16, 48, 2, stone);
    RoundedBox(cr, c.x + 26, c.y - 8, 16, 48, 2, stone);
    RoundedBox(cr, c.x - 50, c.y + 38, 100, 10, 3, MakeRamp(Hex(0x6A6A72)));
    // Moss over the top of the arch and down one post.
    for (int i = 0; i < 7; ++i) {
        const double a = 3.3 + i * 0.45;
        Ellipse(cr, { c.x + 38 * std::cos(a), c.y - 6 + 38 * std::sin(a) - 3 }, 9, 6, i * 20, moss, 1.5);
    }
    Ellipse(cr, { c.x - 36, c.y + 8 }, 6, 9, 0, moss, 1.5);
    SetColour(cr, Hex(0x2A2A30));
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, c.x, c.y - 40);
    cairo_line_to(cr, c.x, c.y - 14);
    cairo_stroke(cr);
    RoundedBox(cr, c.x - 9, c.y - 14, 18, 22, 3, MakeRamp(Hex(0xF8C84A)));
    RoundedBox(cr, c.x - 11, c.y - 18, 22, 6, 2, MakeRamp(Hex(0x3A3A40)), 1.5);
    // The name.
    TextStyle name;
    name.bold = true;
    name.size = FitSize(cr, "MOSSGATE", 40, 196, true);
    name.fill = Hex(0x2E5A2A);
    name.outline = Hex(0x10200E);
    name.outline_width = 1;
    Letter(cr, { 116, 68 }, "MOSSGATE", name);
    TextStyle works;
    works.size = 18;
    works.bold = true;
    works.fill = Hex(0x5A5A62);
    const double ww = TextWidth(cr, "W O R K S", 18, true);
    Letter(cr, { 116 + (196 - ww) / 2, 96 }, "W O R K S", works);
    SetColour(cr, Hex(0x4A9A3A));
    cairo_rectangle(cr, 116, 76, 196, 3);
    cairo_fill(cr);
}

// "PRESS ANY BUTTON": blinks on the opening's black and on the title's pictures, so it is white
// with a dark outline that reads on either. plate=ROWS puts the plate in the picture's top rows and
// leaves the rest clear: the title draws the picture from its top-left corner, the opening from its
// foot, so a taller picture lifts the plate in the opening alone.
void DrawPressButton(ArtSheet& sheet, const SheetJob& job)
{
    sheet.finish = Finish::Alpha;
    cairo_t* cr = sheet.cr();
    const double w = sheet.width();
    const double h = std::min(NumberParam(job, "plate", sheet.height()), double(sheet.height()));
    // A dark plate under the words: the opening scrolls its ribbons across the place the plate
    // shows, and the words must read over them.
    RoundedBoxPath(cr, 1, 1, w - 2, h - 2, h / 2 - 1);
    cairo_set_source_rgba(cr, 0.06, 0.06, 0.12, 0.88);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 0.88, 0.55, 0.9);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    TextStyle style;
    style.bold = true;
    style.size = FitSize(cr, "PRESS ANY BUTTON", 20, w - 44, true);
    style.outline = Hex(0x1A1A2A);
    style.outline_width = 2.5;
    Letter(cr, { w / 2, h / 2 + style.size * 0.36 }, "PRESS ANY BUTTON", style, Align::Centre);
    for (const double x : { 12.0, w - 12 }) {
        Sparkle(cr, { x, h / 2 }, 9, Hex(0x1A1A2A), 0.9);
        Sparkle(cr, { x, h / 2 }, 7, Hex(0xFFE08A), 1);
    }
}

// The black band that sweeps across the screen between cut-ins: solid in the middle, its two
// edges feathered so the sweep reads as motion rather than as a box.
void DrawWipeBand(ArtSheet& sheet, const SheetJob& /*job*/)
{
    sheet.finish = Finish::Alpha;
    cairo_t* cr = sheet.cr();
    const double w = sheet.width(), h = sheet.height();
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.18, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.82, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Two thin streaks along its leading edge.
    Rng rng(SeedOf("wipe-band"));
    for (int i = 0; i < 14; ++i) {
        const double y = rng.Uniform(0, h), len = rng.Uniform(30, 90);
        SetColour(cr, Hex(0xFFFFFF), rng.Uniform(0.15, 0.4));
        cairo_rectangle(cr, w * 0.8 - len, y, len, rng.Uniform(1, 2.5));
        cairo_fill(cr);
    }
}

// The particle sheet: a row per group (its colours), a column per variety: a soft orb, a glint,
// the group's token and a ring. The scene bursts 100 of them from behind the cut-in.
void DrawOpeningParticles(ArtSheet& sheet, const SheetJob& /*job*/)
{
    sheet.finish = Finish::Alpha;
    for (int g = 0; g < kGroups; ++g) {
        const GroupColours& gc = Groups()[static_cast<size_t>(g)];
        for (int v = 0; v < 4; ++v) {
            sheet.DrawCell(static_cast<uint32_t>(g * 4 + v), [&](cairo_t* cr) {
                const Pt c { 32, 32 };
                switch (v) {
                case 0:
                    SoftGlow(cr, c, 28, gc.glow, 0.9);
                    SoftGlow(cr, c, 10, gc.spark, 1);
                    break;
                case 1:
                    SoftGlow(cr, c, 22, gc.glow, 0.6);
                    Sparkle(cr, c, 24, gc.spark, 1);
                    break;
                case 2:
                    SoftGlow(cr, c, 24, gc.glow, 0.45);
                    Token(cr, g, c, gc);
                    break;
                default:
                    SoftGlow(cr, c, 26, gc.glow, 0.35);
                    cairo_arc(cr, c.x, c.y, 17, 0, 6.2832);
                    SetColour(cr, gc.spark, 0.9);
                    cairo_set_line_width(cr, 3);
                    cairo_stroke(cr);
                    break;
                }
            });
        }
    }
}

// The backdrop behind a cut-in. The scene scrolls it sideways 30 pixels a frame and draws it twice,
// one screen apart, so it repeats every 640 pixels in x without a seam: a band of the group's
// colour, streaks of speed along it and a halo of light where the figure stands.
void DrawCutInBackdrop(ArtSheet& sheet, const SheetJob& job)
{
    sheet.finish = Finish::Opaque;
    const int g = GroupOfJob(job);
    const GroupColours& gc = Groups()[static_cast<size_t>(g)];
    cairo_t* cr = sheet.cr();
    // Drawn wider (as the tests do), the picture is its one-screen self repeated.
    const double w = sheet.width(), h = sheet.height(), period = kCutInPeriod;
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0, gc.deep.r, gc.deep.g, gc.deep.b);
    cairo_pattern_add_color_stop_rgb(p, 0.5, gc.mid.r, gc.mid.g, gc.mid.b);
    cairo_pattern_add_color_stop_rgb(p, 1, gc.deep.r, gc.deep.g, gc.deep.b);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    const uint64_t seed = SeedOf("cutin-backdrop", static_cast<uint64_t>(g));
    // Cloudy depth that repeats with the picture.
    for (double y = 0; y < h; y += 4) {
        for (double x = 0; x < w; x += 4) {
            const double n = ValueNoise(x, y, 80, seed, 3, period);
            SetColour(cr, n > 0.5 ? gc.glow : gc.deep, std::abs(n - 0.5) * 0.35);
            cairo_rectangle(cr, x, y, 4, 4);
            cairo_fill(cr);
        }
    }
    // A wide glow along the middle, where the figure slides in.
    cairo_pattern_t* band = cairo_pattern_create_linear(0, h * 0.2, 0, h * 0.8);
    cairo_pattern_add_color_stop_rgba(band, 0, gc.glow.r, gc.glow.g, gc.glow.b, 0);
    cairo_pattern_add_color_stop_rgba(band, 0.5, gc.glow.r, gc.glow.g, gc.glow.b, 0.35);
    cairo_pattern_add_color_stop_rgba(band, 1, gc.glow.r, gc.glow.g, gc.glow.b, 0);
    cairo_rectangle(cr, 0, h * 0.2, w, h * 0.6);
    cairo_set_source(cr, band);
    cairo_fill(cr);
    cairo_pattern_destroy(band);
    // Speed streaks: rounded dashes, drawn again one period over where they cross an end.
    Rng rng(seed + 1);
    for (int i = 0; i < 90; ++i) {
        const double y = h * 0.5 + (rng.Uniform() + rng.Uniform() - 1) * h * 0.55;
        const double x = rng.Uniform(0, period), len = rng.Uniform(40, 220), thick = rng.Uniform(1, 5);
        const Rgb c = rng.Uniform() < 0.3 ? gc.spark : gc.glow;
        const double alpha = rng.Uniform(0.15, 0.6);
        Wrapped(period, w, [&](double o) {
            SetColour(cr, c, alpha);
            RoundedBoxPath(cr, x + o, y, len, thick, thick / 2);
            cairo_fill(cr);
        });
    }
    // Dust of glints.
    for (int i = 0; i < 60; ++i) {
        const double x = rng.Uniform(0, period), y = rng.Uniform(0, h), r = rng.Uniform(2, 6);
        Wrapped(period, w, [&](double o) { Sparkle(cr, { x + o, y }, r, gc.spark, 0.7); });
    }
}

// A line of the story on a ribbon. The scene slides each strip along a slope and draws it three
// times one period apart (the period is the picture's width), so the flat layer (02) is a ribbon
// without ends and its copies join into one band; the sloped ones are separate banners. What a
// layer letters stays clear of the layers drawn after it (see the story above); the plain
// ribbons carry a row of the group's tokens, faint, since everything else passes over them.
void DrawStoryStrip(ArtSheet& sheet, const SheetJob& job)
{
    sheet.finish = Finish::Alpha;
    const int g = GroupOfJob(job), layer = LayerOfJob(job);
    const GroupColours& gc = Groups()[static_cast<size_t>(g)];
    cairo_t* cr = sheet.cr();
    const double w = sheet.width(), h = sheet.height();
    const StripLayout at = LayoutOf(layer, h);
    const bool endless = layer == 2;
    const double top = at.top, bottom = at.bottom, slant = endless ? 0 : 24;
    // The ribbon.
    cairo_move_to(cr, slant, top);
    cairo_line_to(cr, w, top);
    cairo_line_to(cr, w - slant, bottom);
    cairo_line_to(cr, 0, bottom);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
    // Light enough that the cut-in behind shows through: the figure is the subject, the words
    // pass over it.
    cairo_pattern_add_color_stop_rgba(p, 0, gc.deep.r, gc.deep.g, gc.deep.b, 0.5);
    cairo_pattern_add_color_stop_rgba(p, 1, gc.mid.r * 0.5, gc.mid.g * 0.5, gc.mid.b * 0.5, 0.35);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    SetColour(cr, gc.glow, 0.9);
    cairo_rectangle(cr, endless ? 0 : slant, top, endless ? w : w - slant, 2);
    cairo_rectangle(cr, 0, bottom - 2, endless ? w : w - slant, 2);
    cairo_fill(cr);
    if (at.line < 0) {
        // A plain ribbon: the group's tokens along it, see-through.
        const double mid = (top + bottom) / 2;
        for (double x = slant + 40; x < w - slant - 20; x += 72) {
            cairo_push_group(cr);
            Token(cr, g, { x, mid }, gc);
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, 0.45);
        }
        return;
    }
    const StoryLine& line = kStory[static_cast<size_t>(g)][static_cast<size_t>(at.line)];
    // The words: English large, the Japanese under it, both leaning forward with the motion.
    cairo_save(cr);
    cairo_matrix_t lean;
    cairo_matrix_init(&lean, 1, 0, -0.18, 1, 0.18 * at.english_baseline, 0);
    cairo_transform(cr, &lean);
    TextStyle big;
    big.bold = true;
    big.size = FitSize(cr, line.english, at.english_size, w - 80, true);
    big.outline = Hex(0x0A0A14);
    big.outline_width = 2;
    Letter(cr, { w / 2, at.english_baseline }, line.english, big, Align::Centre);
    TextStyle small;
    small.size = FitSize(cr, line.japanese, at.japanese_size, w - 120, false);
    small.fill = gc.spark;
    small.outline = Hex(0x0A0A14);
    small.outline_width = 1.5;
    Letter(cr, { w / 2, at.japanese_baseline }, line.japanese, small, Align::Centre);
    cairo_restore(cr);
}

} // namespace art
