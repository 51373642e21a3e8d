/*
 * Tests for the sample resource generator: each test writes a manifest into a per-test temporary
 * folder, runs Generate into a subfolder, and reads the written bytes back to check formats, sizes
 * and chosen pixels. The snapshot and decode_png helpers turn output into comparable data. The
 * GeneratorTest fixture creates root_ with src/data/note.txt in SetUp and deletes it in TearDown;
 * manifest() must run before run(), since run takes the path manifest() returns. One test loads
 * the packed output through the engine's own file system, which means changing the process's
 * current folder and pack slots, then setting them back.
 */
#include "platform/os/le_bytes.h"
#include "tools/sample-resources/generator.h"
#include "tools/sample-resources/test_file_bytes.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/core/file_system.h"
#include "platform/os/os.h"
#include "platform/paths/paths.h"

namespace {

namespace fs = std::filesystem;
using samples_test::Be32;
using samples_test::ReadFileBytes;

// Every regular file under root by its relative path.
std::map<std::string, std::vector<uint8_t>> snapshot(const fs::path& root)
{
    // Keys are generic ('/'-separated) relative paths, so trees written under different roots
    // compare equal with operator==, and the sorted map makes iteration order irrelevant.
    std::map<std::string, std::vector<uint8_t>> files;
    // Only regular files are recorded, so an empty folder such as Save never appears here and has
    // to be checked separately.
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file())
            files[e.path().lexically_relative(root).generic_string()] = ReadFileBytes(e.path());
    return files;
}

// raw holds the inflated scanlines: each row is one filter byte followed by width * channels
// bytes.
struct DecodedPng {
    uint32_t width = 0, height = 0, colour_type = 0;
    std::vector<uint8_t> raw; // filter bytes included
};

// Enough of a PNG reader for our own files: IHDR, one or more IDAT, no interlace.
DecodedPng decode_png(const std::vector<uint8_t>& bytes)
{
    DecodedPng png;
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8),
        (std::vector<uint8_t> { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' }));
    std::vector<uint8_t> idat;
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, so each one takes 12 +
    // len bytes; the loop stops once fewer than 12 bytes remain.
    for (size_t at = 8; at + 12 <= bytes.size();) {
        uint32_t len = Be32(bytes, at);
        std::string type(bytes.begin() + at + 4, bytes.begin() + at + 8);
        // The CRC covers the type and the data (len + 4 bytes starting at the type), not the
        // length field.
        uLong crc = crc32(0L, bytes.data() + at + 4, len + 4);
        EXPECT_EQ(crc, Be32(bytes, at + 8 + len)) << type;
        if (type == "IHDR") {
            png.width = Be32(bytes, at + 8);
            png.height = Be32(bytes, at + 12);
            // IHDR data holds width at +0, height at +4, bit depth at +8 and colour type at +9,
            // hence at + 8 + 9.
            png.colour_type = bytes.at(at + 17);
        } else if (type == "IDAT") {
            // The zlib stream may be split over several IDAT chunks, so their data is joined
            // before inflating.
            idat.insert(idat.end(), bytes.begin() + at + 8, bytes.begin() + at + 8 + len);
        }
        at += 12 + len;
    }
    // Colour type 6 is RGBA; any other type is read as 8-bit RGB.
    uint32_t channels = png.colour_type == 6 ? 4 : 3;
    // Expected inflated size, e.g. an 80x60 RGB picture gives (80 * 3 + 1) * 60 = 14460 bytes.
    uLongf size = (png.width * channels + 1) * png.height;
    png.raw.resize(size);
    // uncompress stores the real output length back into size, so the next check fails whenever
    // the data is not exactly this row layout.
    EXPECT_EQ(uncompress(png.raw.data(), &size, idat.data(), static_cast<uLong>(idat.size())), Z_OK);
    EXPECT_EQ(size, png.raw.size());
    return png;
}

class GeneratorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a folder named after itself, and remove_all clears anything left by an
        // earlier run.
        root_
            = fs::path(plat::os::private_temp_dir()) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root_);
        fs::create_directories(root_ / "src" / "data");
        // note.txt holds a {name} placeholder and one non-ASCII character, which later tests
        // expect to see replaced by the file's stem and converted to Shift-JIS.
        std::ofstream(root_ / "src" / "data" / "note.txt") << "{name}: \xE6\x97\xA5 line\nsecond line\n"; // UTF-8 "日"
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string manifest(const std::string& text)
    {
        fs::path path = root_ / "src" / "manifest.txt";
        std::ofstream(path) << text;
        return path.string();
    }

    // out is relative to root_; jobs 0 leaves the worker count to Generate, and error receives
    // Generate's message unchanged.
    bool run(const std::string& manifest_path, const std::string& out, std::string& error, bool pack = true,
        unsigned jobs = 0)
    {
        samples::GenerateOptions options;
        options.manifest = manifest_path;
        options.out_dir = (root_ / out).string();
        options.pack = pack;
        options.jobs = jobs;
        return samples::Generate(options, error);
    }

    fs::path root_;
};

// One line per output: the game's name, its kind, then key=value options, with "loose" keeping a
// file out of the pack. The set deliberately includes TITLE and title, a doubled backslash under
// BGM, and Resource/ next to resource, which the checks below depend on.
const char* kSmallSet = R"(# a bit of everything
resource\BMP\TITLE\logo.bmp picture cells=2x2 cell=40x30 loose
resource\BMP\title\wide.bmp picture size=100x50 cells=4x2 bmp loose
resource\BMP\title\packed.png picture size=64x64 lzss
resource\MAPDATA\stage01\field00_00.png picture size=320x960 style=field loose
resource\BMP\Font\Font10\font.lfd font size=10 codes=ascii loose pages=loose
resource\WAV\00_01.wav sound recipe=cursor loose
resource\WAV\00_02.wav sound recipe=coin
resource\BGM\\title.mp3 music style=title bars=2 loose
resource\BGM\login.wav music style=file-select format=ogg tempo=240 bars=1 loose
Resource/Data/note.csv text src=data/note.txt
resource\MAPDATA\stage01\field00_00P.pat mapparts size=320x960 spawn=32@100,0,300;1000@200,-5,400
Save/ folder
)";

// Two runs into different folders must produce byte-identical trees.
TEST_F(GeneratorTest, SameManifestGivesIdenticalFiles)
{
    std::string path = manifest(kSmallSet), error;
    ASSERT_TRUE(run(path, "a", error)) << error;
    ASSERT_TRUE(run(path, "b", error)) << error;
    auto a = snapshot(root_ / "a"), b = snapshot(root_ / "b");
    // Requiring more than 8 files keeps two empty outputs from passing as equal.
    EXPECT_GT(a.size(), 8u);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(fs::is_directory(root_ / "a" / "Save"));
}

// Lines are made by several workers at once; what they make, the archive's order included, must
// not depend on how many there are. Drawn fields of one stage share layers drawn once.
TEST_F(GeneratorTest, WorkersDoNotChangeTheOutput)
{
    // The extra lines add drawn fields across two stages, an enemy sheet and cell texts, so the
    // drawing that is shared between lines is also covered.
    const std::string drawn
        = std::string(kSmallSet) + R"(resource\MAPDATA\stage01\field00_01.png picture size=320x960 style=field art=field
resource\MAPDATA\stage01\field00_02.png picture size=320x960 style=field art=field
resource\MAPDATA\stage02\field00_00.png picture size=320x960 style=field art=field
resource\MAPDATA\stage02\field00_01.png picture size=320x960 style=field art=field
resource\BMP\charctor\enemy32.png picture cells=4x4 cell=120x120 art=enemy type=32
resource\BMP\title\menu.png picture cells=2x1 cell=120x40 cells-text=QUIT|GO
)";
    std::string path = manifest(drawn), error;
    ASSERT_TRUE(run(path, "one", error, true, 1)) << error;
    ASSERT_TRUE(run(path, "four", error, true, 4)) << error;
    auto one = snapshot(root_ / "one"), four = snapshot(root_ / "four");
    EXPECT_GT(one.size(), 8u);
    EXPECT_EQ(one, four);
}

// With several bad lines made at once, the error is the first one's, as a single worker finds it.
TEST_F(GeneratorTest, TheFirstBadLineIsReportedWhateverTheWorkers)
{
    std::string path = manifest("a.png picture cell=8x8\nb.png picture cells=0 cell=8x8\nc.png picture cell=8x8\n"
                                "d.wav sound recipe=nothing\n"),
                error;
    for (unsigned jobs : { 1u, 4u }) {
        EXPECT_FALSE(run(path, "out" + std::to_string(jobs), error, true, jobs));
        EXPECT_NE(error.find(":2: b.png"), std::string::npos) << error;
    }
}

TEST_F(GeneratorTest, PicturesHaveTheirSizeAndTheColourKey)
{
    std::string path = manifest(kSmallSet), error;
    ASSERT_TRUE(run(path, "out", error)) << error;
    // Folders differing only in case became one; the names keep the game's spelling.
    fs::path title = root_ / "out" / "resource" / "BMP" / "TITLE";
    ASSERT_TRUE(fs::exists(title / "logo.png"));
    EXPECT_FALSE(fs::exists(root_ / "out" / "resource" / "BMP" / "title"));

    // cells=2x2 of cell=40x30 gives an 80x60 picture; colour type 2 means RGB without alpha.
    DecodedPng logo = decode_png(ReadFileBytes(title / "logo.png"));
    EXPECT_EQ(logo.width, 80u);
    EXPECT_EQ(logo.height, 60u);
    EXPECT_EQ(logo.colour_type, 2u);
    // The cell's outline runs along its bounds; just inside it, around the block, is the key.
    const size_t stride = 80 * 3 + 1;
    EXPECT_EQ(logo.raw[0], 0); // filter byte
    // Pixel (0, 0) lies on the outline, so it must not be the magenta key.
    EXPECT_NE(
        std::vector<uint8_t>(logo.raw.begin() + 1, logo.raw.begin() + 4), (std::vector<uint8_t> { 0xFF, 0, 0xFF }));
    // Pixel (1, 1) starts at stride + 1 + 3 = stride + 4, just inside the outline, where the key
    // is expected.
    EXPECT_EQ(std::vector<uint8_t>(logo.raw.begin() + stride + 4, logo.raw.begin() + stride + 7),
        (std::vector<uint8_t> { 0xFF, 0, 0xFF }));
    // Some pixels are neither key nor outline: the labelled block.
    size_t key = 0;
    for (size_t i = 1; i + 2 < logo.raw.size(); i += 3)
        key += logo.raw[i] == 0xFF && logo.raw[i + 1] == 0 && logo.raw[i + 2] == 0xFF;
    // The key must appear, yet cover less than half of the 80 * 60 = 4800 pixels.
    EXPECT_GT(key, 0u);
    EXPECT_LT(key, size_t(80) * 60 / 2);

    // A 24-bit BMP has a 54-byte header, with width at 18, height at 22 and bit count at 28; a
    // 100-pixel row is 300 bytes, already a multiple of 4, so the size is 54 + 300 * 50 with no
    // row padding.
    auto bmp = ReadFileBytes(title / "wide.bmp");
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(plat::le::get_u32(bmp, 18), 100u);
    EXPECT_EQ(plat::le::get_u32(bmp, 22), 50u);
    EXPECT_EQ(bmp[28], 24);
    EXPECT_EQ(bmp.size(), 54u + 300 * 50);
    // Bottom-up: the second stored row is the second row from the bottom; its second pixel lies
    // between the outline and the block, so it is the key (stored B, G, R).
    EXPECT_EQ(std::vector<uint8_t>(bmp.begin() + 54 + 300 + 3, bmp.begin() + 54 + 300 + 6),
        (std::vector<uint8_t> { 0xFF, 0, 0xFF }));

    // A field picture is RGBA: transparent sky at the top-left, opaque ground lower down.
    DecodedPng field = decode_png(ReadFileBytes(root_ / "out" / "resource" / "MAPDATA" / "stage01" / "field00_00.png"));
    EXPECT_EQ(field.width, 320u);
    EXPECT_EQ(field.height, 960u);
    ASSERT_EQ(field.colour_type, 6u);
    EXPECT_EQ(field.raw[4], 0); // alpha of pixel (0, 0)
    // Start of row 400; the alpha of pixel 100 is at 1 + 4 * 100 + 3 within it.
    size_t row = 400 * (320 * 4 + 1);
    EXPECT_EQ(field.raw[row + 1 + 4 * 100 + 3], 0xFF);
}

TEST_F(GeneratorTest, CellTextsReplaceTheNameOnTheirCellsOnly)
{
    // Two cells side by side: a text for the first, an empty entry (the name) for the second.
    std::string error;
    // Two 120x40 cells give a 240x40 picture; the same line is rendered with and without
    // cells-text so the two can be compared pixel by pixel.
    ASSERT_TRUE(run(manifest("menu.png picture cells=2x1 cell=120x40 loose\n"), "plain", error)) << error;
    ASSERT_TRUE(run(manifest("menu.png picture cells=2x1 cell=120x40 loose cells-text=QUIT|\n"), "texts", error))
        << error;
    const DecodedPng plain = decode_png(ReadFileBytes(root_ / "plain" / "menu.png"));
    const DecodedPng texts = decode_png(ReadFileBytes(root_ / "texts" / "menu.png"));
    ASSERT_EQ(plain.raw.size(), texts.raw.size());
    const size_t stride = 240 * 3 + 1;
    bool firstDiffers = false;
    bool secondDiffers = false;
    for (size_t y = 0; y < 40; ++y) {
        for (size_t x = 0; x < 240; ++x) {
            const size_t at = y * stride + 1 + 3 * x;
            const bool differs
                = !std::equal(plain.raw.begin() + at, plain.raw.begin() + at + 3, texts.raw.begin() + at);
            (x < 120 ? firstDiffers : secondDiffers) |= differs;
        }
    }
    EXPECT_TRUE(firstDiffers);
    EXPECT_FALSE(secondDiffers);
}

TEST_F(GeneratorTest, SoundsMusicFontAndDataAreInTheirFormats)
{
    std::string path = manifest(kSmallSet), error;
    ASSERT_TRUE(run(path, "out", error)) << error;
    fs::path out = root_ / "out";

    // A 44-byte canonical header: RIFF size = file - 8, a 16-byte fmt chunk, format 1 (PCM), rate
    // at 24, and a data chunk whose size is file - 44.
    auto wav = ReadFileBytes(out / "resource" / "WAV" / "00_01.wav");
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(plat::le::get_u32(wav, 4), wav.size() - 8);
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(plat::le::get_u32(wav, 16), 16u);
    EXPECT_EQ(wav[20] | wav[21] << 8, 1); // PCM
    EXPECT_EQ(plat::le::get_u32(wav, 24), 22050u);
    EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
    EXPECT_EQ(plat::le::get_u32(wav, 40), wav.size() - 44);
    // The cursor blip: attack, decay and release plus a few milliseconds of silence.
    EXPECT_EQ(plat::le::get_u32(wav, 40), 2u * static_cast<uint32_t>((1 + 25 + 10 + 5) * 22050 / 1000));

    // The music name's doubled separator collapses on disk; the extension becomes .mid.
    auto midi = ReadFileBytes(out / "resource" / "BGM" / "title.mid");
    // The MThd chunk takes 14 bytes (tag, length and 6 data bytes), so the first MTrk starts at 14
    // with its length at 18; the one track must fill the rest and end with the end-of-track event.
    ASSERT_GE(midi.size(), 22u);
    EXPECT_EQ(std::string(midi.begin(), midi.begin() + 4), "MThd");
    EXPECT_EQ(std::string(midi.begin() + 14, midi.begin() + 18), "MTrk");
    EXPECT_EQ(Be32(midi, 18), midi.size() - 22);
    EXPECT_EQ(std::vector<uint8_t>(midi.end() - 3, midi.end()), (std::vector<uint8_t> { 0xFF, 0x2F, 0x00 }));

    // format=ogg turns the .wav name into .ogg.
    auto ogg = ReadFileBytes(out / "resource" / "BGM" / "login.ogg");
    ASSERT_GE(ogg.size(), 4u);
    EXPECT_EQ(std::string(ogg.begin(), ogg.begin() + 4), "OggS");

    // With codes=ascii, the glyph count at 10 is 0x7F - 0x20 = 95; a NUL-terminated page name is
    // read at byte 25700, and pages=loose puts the matching .tga beside the font.
    auto lfd = ReadFileBytes(out / "resource" / "BMP" / "Font" / "Font10" / "font.lfd");
    ASSERT_GE(lfd.size(), 25700u);
    EXPECT_EQ(std::string(lfd.begin(), lfd.begin() + 4), std::string("LFD\0", 4));
    EXPECT_EQ(lfd[4], 10);
    EXPECT_EQ(lfd[5], 1); // one page holds ASCII at 10 pixels
    EXPECT_EQ(lfd[10] | lfd[11] << 8, 0x7F - 0x20);
    std::string page(reinterpret_cast<const char*>(&lfd[25700]));
    EXPECT_TRUE(fs::exists(out / "resource" / "BMP" / "Font" / "Font10" / (page + ".tga")));

    // Text: Shift-JIS, CR LF, the file's own name substituted; "Resource" joined "resource".
    auto note = ReadFileBytes(out / "resource" / "Data" / "note.csv");
    std::string text(note.begin(), note.end());
    EXPECT_EQ(text.substr(0, 6), "note: ");
    EXPECT_EQ(static_cast<uint8_t>(text[6]), 0x93); // "日" in Shift-JIS
    EXPECT_NE(text.find("\r\nsecond line\r\n"), std::string::npos);

    // The count is at 12, and entries follow from 16 at 16-byte steps: the first spawn's 32 is at
    // 16, the second's 1000 at 32, and its middle value -5 is 8 bytes into that entry, at 40.
    auto pat = ReadFileBytes(out / "resource" / "MAPDATA" / "stage01" / "field00_00P.pat");
    ASSERT_EQ(pat.size(), 8208u);
    float width, y;
    std::memcpy(&width, &pat[0], 4);
    EXPECT_EQ(width, 320.0f);
    EXPECT_EQ(plat::le::get_u32(pat, 12), 2u);
    EXPECT_EQ(plat::le::get_u32(pat, 16), 32u);
    EXPECT_EQ(plat::le::get_u32(pat, 32), 1000u);
    std::memcpy(&y, &pat[40], 4);
    EXPECT_EQ(y, -5.0f);
    EXPECT_EQ(plat::le::get_u32(pat, 48), 0u); // unused entries are empty
}

TEST_F(GeneratorTest, LooseRunWritesPackedFilesAsFiles)
{
    std::string path = manifest(kSmallSet), error;
    // pack=false writes even lzss and non-loose lines as plain files and creates no archive.
    ASSERT_TRUE(run(path, "out", error, false)) << error;
    EXPECT_TRUE(fs::exists(root_ / "out" / "resource" / "BMP" / "TITLE" / "packed.png"));
    EXPECT_TRUE(fs::exists(root_ / "out" / "resource" / "WAV" / "00_02.wav"));
    EXPECT_FALSE(fs::exists(root_ / "out" / "ResourceData.bin"));
}

// The game's own file system finds every file where the game looks for it: packed pictures,
// music under its doubled-separator name, a font whose LFD file is asked for while the root
// names its folder, and an effect asked for while the root still names the font folder.
TEST_F(GeneratorTest, GameFindsPackedAndLooseFilesWhereItLooks)
{
    std::string path = manifest(R"(resource\BMP\title\packed.png picture size=64x64 lzss
resource\BMP\title\plain.bmp picture size=32x16 bmp
resource\BGM\\gameover.mp3 music style=game-over bars=1
resource\BGM\stage21.wav music style=danger format=ogg tempo=240 bars=1
resource\BMP\Font\Font10\font.lfd font size=10 codes=ascii loose lzss
resource\WAV\00_01.wav sound recipe=jump loose
)"),
                error;
    ASSERT_TRUE(run(path, "packed", error)) << error;
    ASSERT_TRUE(run(path, "loose", error, false)) << error;
    // In the packed run both music lines are packed, so no BGM folder is created at all.
    EXPECT_FALSE(fs::exists(root_ / "packed" / "resource" / "BMP" / "title" / "packed.png"));
    EXPECT_FALSE(fs::exists(root_ / "packed" / "resource" / "BGM"));

    // Pack names resolve against the current folder, so the test moves into the packed output,
    // drops cached paths, clears every slot, and puts the archive in slot 1 with a file that does
    // not exist in slot 0.
    const std::string old_dir = plat::os::current_dir();
    ASSERT_TRUE(plat::os::set_current_dir((root_ / "packed").string()));
    plat::paths::forget_cache();
    for (uint32_t slot = 0; slot < kFileSearchSlotCount; ++slot)
        FileSetPackFile(slot, "", "");
    FileSetPackFile(0, "", "ResourceData2.bin");
    FileSetPackFile(1, "", "ResourceData.bin");
    FileSetRootPath("");

    // Returns an empty vector when FileLoad fails, so "not empty" means the file was found;
    // FileFree releases the engine's buffer.
    auto load = [](const char* name) {
        void* data = nullptr;
        uint32_t size = 0;
        std::vector<uint8_t> bytes;
        if (FileLoad(name, &data, &size)) {
            bytes.assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
            FileFree(data);
        }
        return bytes;
    };
    const fs::path loose = root_ / "loose";
    // Each loaded file is compared with the loose run's file, so the archive entry must come back
    // as the same bytes; the upper-case name shows lookups ignore case.
    EXPECT_EQ(load("resource\\BMP\\title\\packed.png"), ReadFileBytes(loose / "resource/BMP/title/packed.png"));
    EXPECT_EQ(load("RESOURCE\\BMP\\TITLE\\PLAIN.BMP"), ReadFileBytes(loose / "resource/BMP/title/plain.bmp"));
    EXPECT_EQ(load("resource\\BGM\\\\gameover.mid"), ReadFileBytes(loose / "resource/BGM/gameover.mid"));
    // Streamed music is stored as is, so a stream over the entry reads the file's own bytes.
    FileStream* ogg = FileOpen("resource\\BGM\\stage21.ogg", true);
    ASSERT_NE(ogg, nullptr);
    EXPECT_EQ(ogg->inPack, 1u);
    std::vector<uint8_t> ogg_bytes(FileGetSize(ogg));
    EXPECT_EQ(FileRead(ogg, static_cast<uint32_t>(ogg_bytes.size()), ogg_bytes.data()), ogg_bytes.size());
    FileClose(ogg);
    EXPECT_EQ(ogg_bytes, ReadFileBytes(loose / "resource/BGM/stage21.ogg"));

    // With the root naming the font folder, the full font name, a bare page name and a sound
    // outside that folder must all still load.
    FileSetRootPath("resource\\BMP\\Font\\Font10");
    EXPECT_FALSE(load("resource\\BMP\\Font\\Font10\\font.lfd").empty());
    EXPECT_FALSE(load("font_00.tga").empty());
    EXPECT_FALSE(load("resource\\WAV\\00_01.wav").empty());
    // Root and slots 0 and 1 are reset so later tests in this process do not see this archive.
    FileSetRootPath("");
    for (uint32_t slot = 0; slot < 2; ++slot)
        FileSetPackFile(slot, "", "");
    ASSERT_TRUE(plat::os::set_current_dir(old_dir));
}

TEST_F(GeneratorTest, ModelsAreWrittenInTheirForm)
{
    // form=text and form=binary must give the matching .x headers; the text cube refers to its
    // texture as maps\cube.png.
    std::string path = manifest("resource\\MODEL\\cube.x xmodel model=cube form=text loose\n"
                                "resource\\MODEL\\strip_bin.x xmodel model=strip form=binary loose\n"),
                error;
    ASSERT_TRUE(run(path, "out", error)) << error;
    auto text = ReadFileBytes(root_ / "out" / "resource" / "MODEL" / "cube.x");
    ASSERT_GT(text.size(), 16u);
    EXPECT_EQ(std::string(text.begin(), text.begin() + 16), "xof 0303txt 0032");
    EXPECT_NE(std::string(text.begin(), text.end()).find("\"maps\\cube.png\""), std::string::npos);
    auto binary = ReadFileBytes(root_ / "out" / "resource" / "MODEL" / "strip_bin.x");
    ASSERT_GT(binary.size(), 16u);
    EXPECT_EQ(std::string(binary.begin(), binary.begin() + 16), "xof 0303bin 0032");
}

// One source holds several text files: part=NAME takes the lines under "=== NAME" up to the
// next marker; what comes before the first marker is the source's own.
TEST_F(GeneratorTest, TextPartsComeFromOneSource)
{
    // The text before the first marker belongs to the source itself; the trailing space in "===
    // two " is ignored; part one stops at "=== two", so the second "=== one" ("later") is left
    // out; {name} becomes the output's stem.
    std::ofstream(root_ / "src" / "data" / "parts.txt")
        << "// about\n=== one\nA {name}\n=== two \nB\n\nC\n=== one\nlater\n";
    std::string error;
    ASSERT_TRUE(run(
        manifest("one.txt text src=data/parts.txt part=one\ntwo.txt text src=data/parts.txt part=two\n"), "out", error))
        << error;
    const auto one = ReadFileBytes(root_ / "out" / "one.txt");
    const auto two = ReadFileBytes(root_ / "out" / "two.txt");
    EXPECT_EQ(std::string(one.begin(), one.end()), "A one\r\n");
    EXPECT_EQ(std::string(two.begin(), two.end()), "B\r\n\r\nC\r\n");
}

TEST_F(GeneratorTest, BadLinesNameTheirLine)
{
    struct Case {
        const char* line;
        const char* why;
    };
    // Each case pairs a bad line with a piece of the message it must produce.
    const Case cases[] = {
        { "a.png picture cells=2x2", "cell=WxH or size=WxH" },
        { "a.png picture size=10x10 cells=20x1", "smaller than its grid" },
        { "a.png picture size=10xx", "cell=WxH or size=WxH" },
        { "a.png picture size=10x10 style=round", "style" },
        { "a.png picture cell=8x8 size=bmp", "cell=WxH or size=WxH" },
        { "a.wav sound wave=noise", "recipe=NAME" },
        { "a.wav sound recipe=kazoo", "recipe=NAME" },
        { "a.mid music tempo=120", "style=NAME" },
        { "a.mid music style=town tempo=1000", "music fields" },
        { "a.mid music style=town bars=0", "music fields" },
        { "a.mid music style=town format=mp3", "midi or ogg" },
        { "a.lfd font", "size=PIXELS" },
        { "a.txt text src=data/missing.txt", "cannot read" },
        { "a.txt text src=data/note.txt part=request", "no part \"=== request\"" },
        { "a.pat mapparts size=10x10 spawn=32@1,2", "spawn=" },
        { "a.x xmodel model=teapot", "model=cube|strip|ground" },
        { "a.x xmodel model=cube form=zip", "form=text|binary" },
        { "a.bin blob", "unknown kind" },
        { "lonely", "no kind" },
    };
    for (const Case& c : cases) {
        std::string path = manifest(std::string("# first\n\n") + c.line + "\n"), error;
        EXPECT_FALSE(run(path, "out", error)) << c.line;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.line << " -> " << error;
        EXPECT_NE(error.find('3'), std::string::npos) << error;
    }
}

TEST(OutputNames, ExtensionsAndFolders)
{
    EXPECT_EQ(samples::ReplaceExtension("resource\\BMP\\a.bmp", ".png"), "resource\\BMP\\a.png");
    EXPECT_EQ(samples::ReplaceExtension("resource\\BGM\\\\title.mp3", ".mid"), "resource\\BGM\\\\title.mid");
    // The dot in the folder "res.d" is not an extension, so ".png" is appended to the last part
    // instead.
    EXPECT_EQ(samples::ReplaceExtension("res.d\\noext", ".png"), "res.d\\noext.png");
    // Repeated '\' and '/' collapse to one, and the output uses '/'.
    EXPECT_EQ(samples::OutputPath("/x", "resource\\\\BMP//a.png"), "/x/resource/BMP/a.png");
}

} // namespace
