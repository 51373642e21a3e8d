#include "engine/core/file_test_support.h"
#include "engine/core/lzss_encoder.h"

#include <array>
#include <cstring>
#include <string>

namespace {

using filetest::B;
using filetest::Bytes;
using filetest::FileSystemTest;

std::string Resolved(const char* name)
{
    std::array<char, kFilePathSize> out {};
    out.fill('x');
    if (!FileResolvePath(out.data(), name))
        return out[0] == '\0' ? "<none>" : "<dirty>";
    return out.data();
}

TEST_F(FileSystemTest, EverySpellingFindsLooseAndPackedFiles)
{
    Write("resource/BMP/x.png", B("loose"));
    WritePack("pack.bin", { { "resource\\BMP\\y.png", B("packed"), false } });
    FileSetPackFile(0, "", "pack.bin");
    for (const char* name : { "resource\\BMP\\x.png", "Resource/bmp/X.PNG", "RESOURCE\\\\BMP\\X.png" }) {
        Bytes data;
        ASSERT_TRUE(Load(name, data)) << name;
        EXPECT_EQ(data, B("loose"));
    }
    // Archive names are matched by the CRC of the normalised name: case and '/' do not matter, and
    // a doubled separator that misses is tried once more collapsed.
    for (const char* name :
        { "resource\\BMP\\y.png", "Resource/bmp/Y.PNG", "RESOURCE\\BMP\\Y.PNG", "resource\\\\BMP\\y.png" }) {
        Bytes data;
        ASSERT_TRUE(Load(name, data)) << name;
        EXPECT_EQ(data, B("packed"));
    }
    Bytes data;
    EXPECT_FALSE(Load("resource\\BMP\\z.png", data));
}

TEST_F(FileSystemTest, ADoubledSeparatorFindsBothPackedSpellings)
{
    // One archive packed with the game's doubled spelling, one packed from a folder tree; the
    // double-byte name's second byte is the separator's value and stays as it is.
    WritePack("doubled.bin", { { "resource\\BGM\\\\map.mp3", B("doubled"), false } });
    WritePack("tree.bin",
        { { "resource\\BGM\\map.mp3", B("tree"), false }, { "resource\\\x95\\\\x.dat", B("sjis"), false } });
    struct Case {
        const char* pack;
        const char* name;
        const char* found; // null: not found
    };
    for (const Case& c : {
             Case { "doubled.bin", "resource\\BGM\\\\map.mp3", "doubled" },
             Case { "doubled.bin", "resource\\BGM\\map.mp3", nullptr },
             Case { "tree.bin", "resource\\BGM\\\\map.mp3", "tree" },
             Case { "tree.bin", "resource\\BGM\\map.mp3", "tree" },
             Case { "tree.bin", "resource\\\x95\\\\\\x.dat", "sjis" },
             Case { "tree.bin", "resource\\\x95\\x.dat", nullptr },
         }) {
        FileSetPackFile(0, "", c.pack);
        Bytes data;
        ASSERT_EQ(Load(c.name, data), c.found != nullptr) << c.pack << " " << c.name;
        if (c.found != nullptr) {
            EXPECT_EQ(data, B(c.found)) << c.name;
        }
    }
}

// Search order: per slot the loose file before the archive entry, then the next slot; the plain
// name last.
TEST_F(FileSystemTest, SlotOrderThenLooseBeforePacked)
{
    WritePack("zero.bin", { { "a.txt", B("pack0-a"), false }, { "b.txt", B("pack0-b"), false } });
    WritePack("one.bin", { { "a.txt", B("pack1-a"), false }, { "c.txt", B("pack1-c"), false } });
    Write("one/a.txt", B("loose1-a"));
    Write("one/c.txt", B("loose1-c"));
    Write("zero/b.txt", B("loose0-b"));
    Write("d.txt", B("plain-d"));
    Write("one/d.txt", B("loose1-d"));
    FileSetPackFile(0, "zero", "zero.bin");
    FileSetPackFile(1, "one\\", "one.bin");

    struct Case {
        const char* name;
        const char* data;
        const char* resolved;
    } cases[] = {
        { "a.txt", "pack0-a", "a.txt" }, // slot 0's archive before slot 1's loose file
        { "b.txt", "loose0-b", "zero\\b.txt" }, // loose before packed within a slot
        { "c.txt", "loose1-c", "one\\c.txt" },
        { "d.txt", "loose1-d", "one\\d.txt" }, // a slot's folder before the plain name
    };
    for (const Case& c : cases) {
        Bytes data;
        ASSERT_TRUE(Load(c.name, data)) << c.name;
        EXPECT_EQ(data, B(c.data)) << c.name;
        EXPECT_EQ(Resolved(c.name), c.resolved) << c.name;
    }
    std::remove("one/d.txt");
    Bytes data;
    ASSERT_TRUE(Load("d.txt", data));
    EXPECT_EQ(data, B("plain-d"));
    EXPECT_EQ(Resolved("d.txt"), "d.txt");
    EXPECT_EQ(Resolved("nowhere.txt"), "<none>");
    EXPECT_FALSE(Load("nowhere.txt", data));

    EXPECT_TRUE(FileExistsInPack("A.TXT"));
    EXPECT_TRUE(FileExistsInPack("c.txt")); // slot 1's archive counts too
    EXPECT_FALSE(FileExistsInPack("d.txt")); // only loose
}

// An empty slot folder makes the slot's loose attempt the root+name itself: a loose file beside
// the program beats the archive of the same slot, as the game's two archives are set up.
TEST_F(FileSystemTest, LooseFileBesideTheProgramBeatsTheArchive)
{
    WritePack("ResourceData2.bin", { { "resource\\WAV\\01_01.wav", B("packed"), false } });
    FileSetPackFile(0, "", "ResourceData2.bin");
    Bytes data;
    ASSERT_TRUE(Load("resource\\WAV\\01_01.wav", data));
    EXPECT_EQ(data, B("packed"));
    Write("resource/WAV/01_01.wav", B("loose"));
    ASSERT_TRUE(Load("resource\\WAV\\01_01.wav", data));
    EXPECT_EQ(data, B("loose"));
}

TEST_F(FileSystemTest, RootPrefixesEveryNameButThePlainOne)
{
    Write("resource/BMP/Font/Font10/page0.tga", B("loose page"));
    WritePack("pack.bin", { { "resource\\BMP\\Font\\Font10\\page1.tga", B("packed page"), false } });
    Write("page2.tga", B("plain page"));
    FileSetPackFile(0, "", "pack.bin");
    FileSetRootPath("resource\\BMP\\Font\\Font10");
    Bytes data;
    ASSERT_TRUE(Load("page0.tga", data));
    EXPECT_EQ(data, B("loose page"));
    EXPECT_EQ(Resolved("page0.tga"), "resource\\BMP\\Font\\Font10\\page0.tga");
    ASSERT_TRUE(Load("page1.tga", data));
    EXPECT_EQ(data, B("packed page"));
    EXPECT_EQ(Resolved("page1.tga"), "resource\\BMP\\Font\\Font10\\page1.tga"); // root+name, not on disk
    EXPECT_TRUE(FileExistsInPack("page1.tga"));
    ASSERT_TRUE(Load("page2.tga", data)); // the last resort ignores the root
    EXPECT_EQ(Resolved("page2.tga"), "page2.tga");

    // A root already ending in '\' gets no second one; an empty root clears it.
    FileSetRootPath("resource\\BMP\\Font\\Font10\\");
    EXPECT_EQ(Resolved("page0.tga"), "resource\\BMP\\Font\\Font10\\page0.tga");
    FileSetRootPath("");
    EXPECT_FALSE(FileExistsInPack("page1.tga"));
    EXPECT_EQ(Resolved("resource/BMP/Font/Font10/page0.tga"), "resource/BMP/Font/Font10/page0.tga");
}

TEST_F(FileSystemTest, LzssBlocksAreExpandedWhenLoadedWhole)
{
    Bytes text;
    for (int i = 0; i < 3000; ++i)
        text.push_back(static_cast<uint8_t>("tessaly "[i % 8] + (i / 700)));
    Write("loose.dat", LzssEncodeBlock(text));
    WritePack("pack.bin", { { "packed.dat", text, true }, { "plain.dat", text, false } });
    FileSetPackFile(0, "", "pack.bin");
    for (const char* name : { "loose.dat", "packed.dat", "plain.dat" }) {
        Bytes data;
        ASSERT_TRUE(Load(name, data)) << name;
        EXPECT_EQ(data, text) << name;
    }
    EXPECT_EQ(RedLines(), 0);
}

TEST_F(FileSystemTest, DamagedLzssFailsWithARedLine)
{
    const Bytes block = LzssEncodeBlock(B("some text that is long enough to be worth packing, packing, packing"));
    Bytes truncated(block.begin(), block.end() - 10);
    Bytes impossible = block;
    impossible[7] = 0x7F; // claims about 2 GiB from a few dozen bytes
    Bytes empty = B("LZSS");
    empty.resize(8, 0);
    Write("truncated.dat", truncated);
    Write("impossible.dat", impossible);
    Write("empty.dat", empty);
    Write("short.dat", B("LZSS")); // too short to be a block: an ordinary 4-byte file

    Bytes data;
    EXPECT_FALSE(Load("truncated.dat", data));
    EXPECT_FALSE(Load("impossible.dat", data));
    EXPECT_EQ(RedLines(), 2);
    ASSERT_TRUE(Load("empty.dat", data));
    EXPECT_TRUE(data.empty());
    ASSERT_TRUE(Load("short.dat", data));
    EXPECT_EQ(data, B("LZSS"));
}

TEST_F(FileSystemTest, LoadedBlocksAndEmptyFiles)
{
    Write("empty.txt", {});
    void* data = nullptr;
    uint32_t size = 99;
    ASSERT_TRUE(FileLoad("empty.txt", &data, &size));
    EXPECT_NE(data, nullptr); // always something to free
    EXPECT_EQ(size, 0u);
    FileFree(data);

    // With no data pointer the call only says whether the file is there.
    EXPECT_TRUE(FileLoad("empty.txt", nullptr, nullptr));
    EXPECT_FALSE(FileLoad("missing.txt", nullptr, nullptr));
    data = reinterpret_cast<void*>(1);
    EXPECT_FALSE(FileLoad("missing.txt", &data, &size));
    EXPECT_EQ(data, nullptr);
    EXPECT_FALSE(FileLoad(nullptr, &data, &size));

    // Folders are not files.
    Write("folder/x.txt", B("x"));
    EXPECT_FALSE(FileLoad("folder", nullptr, nullptr));
    EXPECT_EQ(FileOpen("folder", true), nullptr);
}

TEST_F(FileSystemTest, OverlongNamesFailCleanly)
{
    const std::string longName(300, 'n');
    Write("ok.txt", B("ok"));
    WritePack("pack.bin", { { "ok.txt", B("packed"), false } });

    FileSetRootPath(longName.c_str());
    EXPECT_EQ(RedLines(), 1);
    EXPECT_EQ(Resolved("ok.txt"), "ok.txt"); // the refused root was left empty

    FileSetPackFile(0, longName.c_str(), "pack.bin");
    FileSetPackFile(1, "", longName.c_str());
    FileSetPackFile(16, "", "pack.bin");
    EXPECT_EQ(RedLines(), 4);
    EXPECT_FALSE(FileExistsInPack("ok.txt")); // no slot took the archive

    FileSetPackFile(0, "", "pack.bin");
    Bytes data;
    EXPECT_FALSE(Load(longName.c_str(), data));
    EXPECT_EQ(FileOpen(longName.c_str(), true), nullptr);
    EXPECT_EQ(Resolved(longName.c_str()), "<none>");
    EXPECT_FALSE(FileExistsInPack(longName.c_str()));
    std::array<char, kFilePathSize> temp {};
    EXPECT_FALSE(FileExtractToTemp(longName.c_str(), temp.data()));

    // A name that fits alone but not behind a long root is still found as the plain name.
    const std::string root(200, 'r');
    const std::string name = std::string(70, 'f') + ".txt";
    Write(name, B("plain"));
    FileSetRootPath(root.c_str());
    ASSERT_TRUE(Load(name.c_str(), data));
    EXPECT_EQ(data, B("plain"));
}

} // namespace
