#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "tools/sample-resources/art/art_lettering.h"
#include "tools/sample-resources/art/art_registry.h"
#include "tools/sample-resources/art/art_test_drawing.h"
#include "tools/sample-resources/art/cast.h"
#include "tools/sample-resources/art/portrait_face.h"
#include "tools/sample-resources/manifest_reader.h"
#include "tools/sample-resources/placeholder_picture.h"

namespace {

// The shipped manifest's lines drawn by the cast's drawers, by file name (the part after the
// last separator).
std::map<std::string, samples::ManifestEntry> CastLines()
{
    static const std::set<std::string> kDrawers = { "figures", "speaker", "cut-in", "title-figure" };
    std::map<std::string, samples::ManifestEntry> lines;
    for (const samples::ManifestEntry& e : art::ShippedLines())
        if (e.kind == "picture" && kDrawers.count(e.param("art").value_or("")) != 0)
            lines.emplace(e.path.substr(e.path.find_last_of('\\') + 1), e);
    return lines;
}

struct Drawn : art::DrawnLine {

    bool IsArt(uint32_t p) const { return p != samples::kColourKey && (p >> 24) >= 0x80; }
    // The art pixels of a cell (or of a column range of the whole picture).
    std::vector<uint32_t> Cell(uint32_t i) const
    {
        std::vector<uint32_t> px;
        const uint32_t x0 = i % cells.w * cell.w, y0 = i / cells.w * cell.h;
        for (uint32_t y = 0; y < cell.h; ++y)
            for (uint32_t x = 0; x < cell.w; ++x) {
                const uint32_t p = canvas.pixels[size_t(y0 + y) * canvas.width + x0 + x];
                if (IsArt(p))
                    px.push_back(p);
            }
        return px;
    }
    size_t ArtInColumns(int from, int to) const
    {
        size_t n = 0;
        for (uint32_t y = 0; y < canvas.height; ++y)
            for (int x = std::max(from, 0); x < std::min(to, int(canvas.width)); ++x)
                n += IsArt(canvas.pixels[size_t(y) * canvas.width + uint32_t(x)]);
        return n;
    }
};

Drawn Draw(const samples::ManifestEntry& e) { return art::DrawLineAs<Drawn>(e); }

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::stringstream in(text);
    for (std::string w; std::getline(in, w, '|');)
        words.push_back(w);
    return words;
}

class CastPictures : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        lines_ = CastLines();
        for (const auto& [name, e] : lines_)
            drawn_.emplace(name, Draw(e));
    }
    static void TearDownTestSuite() { art::ReleaseFontCaches(); }
    static const Drawn& Get(const std::string& name)
    {
        const auto it = drawn_.find(name);
        EXPECT_NE(it, drawn_.end()) << name << " is not drawn by the cast's drawers";
        static const Drawn kNone;
        return it == drawn_.end() ? kNone : it->second;
    }
    static inline std::map<std::string, samples::ManifestEntry> lines_;
    static inline std::map<std::string, Drawn> drawn_;
};

// Every picture the screens and scenes show, with its cells: the full figures, the eleven
// speakers (their expression counts as the message window loads them), the four cut-ins and
// the seven title layers.
TEST_F(CastPictures, EveryCellTheGameShowsIsAFigureInManyTones)
{
    struct Sheet {
        const char* file;
        uint32_t cells;
        size_t min_art; // pixels of art a cell must have at least
    };
    const std::array<Sheet, 24> sheets = { {
        { "newcher5.bmp", 28, 2500 }, { "login06.bmp", 28, 1500 }, { "CORVA.bmp", 3, 12000 }, { "ORSKA.bmp", 4, 12000 },
        { "SOLVEI.bmp", 4, 12000 }, { "BRENNA.bmp", 2, 12000 }, { "QUILLA.bmp", 5, 12000 }, { "TAVIA.bmp", 4, 12000 },
        { "MORREL.bmp", 3, 12000 }, { "VANTE.bmp", 1, 12000 }, { "RANFORD.bmp", 1, 12000 }, { "ODETTA.bmp", 1, 12000 },
        { "JORIK.bmp", 1, 12000 }, { "cutin_brenna.png", 1, 40000 }, { "Cutin_tavia.png", 1, 40000 },
        { "Cutin_Corva.png", 1, 40000 }, { "cutin_solei.png", 1, 40000 }, { "TITLE_orska.png", 1, 8000 },
        { "TITLE_tavia.png", 1, 8000 }, { "TITLE_quilla.png", 1, 8000 }, { "TITLE_morrel.png", 1, 8000 },
        { "TITLE_brenna.png", 1, 8000 }, { "TITLE_corva.png", 1, 8000 },
        { "TITLE_solvei.png", 1, 7000 }, // the back row stands smallest, in a stride
    } };
    for (const Sheet& s : sheets) {
        const Drawn& d = Get(s.file);
        ASSERT_EQ(d.cells.w * d.cells.h, s.cells) << s.file;
        for (uint32_t c = 0; c < s.cells; ++c) {
            const std::vector<uint32_t> px = d.Cell(c);
            const std::set<uint32_t> tones(px.begin(), px.end());
            EXPECT_GT(px.size(), s.min_art) << s.file << " cell " << c;
            EXPECT_GT(tones.size(), 60u) << s.file << " cell " << c;
        }
    }
    // A speaker's faces are told apart, and each is a word the scripts use.
    for (const char* file :
        { "CORVA.bmp", "ORSKA.bmp", "SOLVEI.bmp", "BRENNA.bmp", "QUILLA.bmp", "TAVIA.bmp", "MORREL.bmp" }) {
        const std::vector<std::string> faces = Words(lines_.at(file).param("faces").value_or(""));
        const Drawn& d = Get(file);
        ASSERT_EQ(faces.size(), d.cells.w * d.cells.h) << file;
        for (uint32_t c = 0; c < faces.size(); ++c) {
            EXPECT_TRUE(art::SpeakerFaceOf(faces[c]).has_value()) << file << " " << faces[c];
            for (uint32_t k = 0; k < c; ++k)
                EXPECT_NE(d.Cell(c), d.Cell(k)) << file << " faces " << k << " and " << c << " look the same";
        }
    }
    // Each job's full figures are of the job (not one picture repeated) and the variants differ.
    for (const char* file : { "newcher5.bmp", "login06.bmp" }) {
        const Drawn& d = Get(file);
        for (uint32_t c = 1; c < 28; ++c)
            EXPECT_NE(d.Cell(c), d.Cell(c - 1)) << file << " cells " << c - 1 << " and " << c;
    }
}

// The share of a picture's art in the lit tones of a material (its light and mid tones, give or
// take the blending of the edges; the dark tone is left out, as every outline is near it).
double ShareOf(const std::vector<uint32_t>& px, const art::Ramp& ramp)
{
    auto near = [](uint32_t p, art::Rgb c) {
        const double r = ((p >> 16) & 255) / 255.0, g = ((p >> 8) & 255) / 255.0, b = (p & 255) / 255.0;
        return std::hypot(r - c.r, g - c.g, b - c.b) < 0.12;
    };
    size_t n = 0;
    for (uint32_t p : px)
        n += near(p, ramp.light) || near(p, ramp.mid);
    return px.empty() ? 0.0 : double(n) / double(px.size());
}

// A character wears the same clothes on the field sheet's standing cell, in their full figure,
// portrait, cut-in and title layer: a good share of each picture is in their own clothes'
// tones, and that share is not found in another job's clothes.
TEST_F(CastPictures, OneCharacterWearsTheSameColoursEverywhere)
{
    struct Seen {
        const char* who;
        std::vector<std::string> files;
    };
    const std::array<Seen, 7> cast = { {
        { "CORVA", { "CORVA.bmp", "Cutin_Corva.png", "TITLE_corva.png" } },
        { "ORSKA", { "ORSKA.bmp", "TITLE_orska.png" } },
        { "SOLVEI", { "SOLVEI.bmp", "cutin_solei.png", "TITLE_solvei.png" } },
        { "BRENNA", { "BRENNA.bmp", "cutin_brenna.png", "TITLE_brenna.png" } },
        { "MORREL", { "TITLE_morrel.png" } }, // his message sheet is lent to the jeweller
        { "TAVIA", { "TAVIA.bmp", "Cutin_tavia.png", "TITLE_tavia.png" } },
        { "QUILLA", { "QUILLA.bmp", "TITLE_quilla.png" } },
    } };
    std::set<int> jobs;
    for (const Seen& s : cast) {
        const art::CastMember* who = art::FindCast(s.who);
        ASSERT_NE(who, nullptr) << s.who;
        ASSERT_GE(who->job, 0) << s.who;
        jobs.insert(who->job);
        const art::Look own = art::CastLook(*who);
        std::vector<std::pair<std::string, std::vector<uint32_t>>> pictures;
        for (const std::string& f : s.files)
            pictures.emplace_back(f, Get(f).Cell(0));
        // The full figure of their job in its own variant: the one the field sheet wears.
        pictures.emplace_back("newcher5.bmp", Get("newcher5.bmp").Cell(uint32_t(art::kPictureVariants * who->job)));
        for (const auto& [file, px] : pictures) {
            const double share = ShareOf(px, own.top);
            EXPECT_GT(share, 0.05) << s.who << " in " << file;
            for (int other = 0; other < 7; ++other) {
                if (other == who->job)
                    continue;
                const art::Ramp theirs = art::JobLook(other, 0).top;
                double apart = 1e9; // from the nearest of the character's own clothes
                for (const art::Ramp* mine : { &own.top, &own.sleeve, &own.bottom })
                    apart = std::min(apart,
                        std::hypot(theirs.mid.r - mine->mid.r, theirs.mid.g - mine->mid.g, theirs.mid.b - mine->mid.b));
                const double lightness = (theirs.mid.r + theirs.mid.g + theirs.mid.b) / 3;
                if (apart < 0.3 || lightness < 0.3)
                    continue; // clothes too alike, or too dark, to tell apart by colour alone
                EXPECT_LT(ShareOf(px, theirs), share) << s.who << " in " << file << " looks like job " << other;
            }
        }
    }
    // The seven are the seven jobs, one each.
    EXPECT_EQ(jobs.size(), 7u);
}

// The opening draws a cut-in at (slide x direction - 500, 0): the slide runs up by 20 a frame
// to 0, then by 2 until the group's 180 frames are over; groups alternate direction. From the
// moment the slide stops the character must be on the screen, not in a part of the picture
// that lies off it.
TEST_F(CastPictures, EachCutInShowsItsCharacterWhileTheSceneHoldsIt)
{
    const std::array<const char*, 4> files
        = { "cutin_brenna.png", "Cutin_tavia.png", "Cutin_Corva.png", "cutin_solei.png" };
    const std::array<int, 4> direction = { 1, -1, 1, -1 };
    for (size_t g = 0; g < files.size(); ++g) {
        const Drawn& d = Get(files[g]);
        const size_t whole = d.ArtInColumns(0, int(d.canvas.width));
        ASSERT_GT(whole, 0u) << files[g];
        int slide = -1280;
        for (int frame = 0; frame < 180; ++frame) {
            slide += slide < 0 ? 20 : 2;
            if (slide < 0)
                continue;
            const int x = direction[g] * slide - 500;
            const size_t seen = d.ArtInColumns(-x, 640 - x);
            EXPECT_GT(double(seen) / double(whole), 0.6) << files[g] << " at frame " << frame;
        }
    }
}

// The same line draws the same pixels every time (the rays behind a cut-in come from a seeded
// generator, the fitting from the figure itself).
TEST_F(CastPictures, DrawingALineAgainGivesTheSamePixels)
{
    for (const char* file : { "cutin_solei.png", "TITLE_morrel.png", "QUILLA.bmp", "login06.bmp" }) {
        const Drawn again = Draw(lines_.at(file));
        EXPECT_EQ(again.canvas.pixels, Get(file).canvas.pixels) << file;
    }
}

TEST(CastNames, FindTheCastByTheNamesTheFilesUse)
{
    for (const char* name : { "CORVA", "corva", "Corva", "solei", "SOLVEI", "jorik" })
        EXPECT_NE(art::FindCast(name), nullptr) << name;
    EXPECT_EQ(art::FindCast("solvei"), art::FindCast("solei"));
    EXPECT_EQ(art::FindCast("nobody"), nullptr);
    EXPECT_EQ(art::FindCast(""), nullptr);
    EXPECT_FALSE(art::SpeakerFaceOf("NOMAL ").has_value());
    EXPECT_EQ(art::SpeakerFaceOf("HI_TOUCH")->gesture, art::Gesture::HighFive);
}

} // namespace
