/*
 * Tests FileExtractToTemp on a packed entry, an entry stored as LZSS, a loose file and a missing
 * name, and then on a target name already taken by a symlink. Each test runs in the fresh folder
 * that FileSystemTest gives it. An extracted path is the private temp folder, a slash, four
 * counter digits, an underscore and the last part of the source name.
 */
#include "engine/core/file_test_support.h"
#include "engine/core/lzss_encoder.h"

#include "platform/os/os.h"

#include <array>
#include <cstdio>
#include <string>
#include <sys/stat.h>

namespace {

using filetest::B;
using filetest::Bytes;
using filetest::FileSystemTest;

TEST_F(FileSystemTest, ExtractsPackedAndLooseFilesIntoThePrivateFolder)
{
    const Bytes music = B("ID3 not really an mp3, but bytes all the same");
    // z.dat is packed with its flag set, and its copy is later compared with
    // LzssEncodeBlock(music), so extraction copies the stored bytes without decoding them.
    WritePack("ResourceData.bin", { { "resource\\BGM\\title.mp3", music, false }, { "z.dat", music, true } });
    ASSERT_EQ(chmod("ResourceData.bin", 0444), 0); // the source is only read
    Write("loose.ogg", B("ogg"));
    FileSetPackFile(0, "", "ResourceData.bin");

    std::array<char, kFilePathSize> first {};
    ASSERT_TRUE(FileExtractToTemp("resource\\BGM\\title.mp3", first.data()));
    const std::string folder = plat::os::private_temp_dir();
    const std::string path = first.data();
    // rfind from position 0 is a prefix test: the path must begin with the folder and a slash.
    ASSERT_EQ(path.rfind(folder + "/", 0), 0u) << path;
    const std::string leaf = path.substr(folder.size() + 1);
    // Four digits from %04u, then "_title.mp3": the resource and BGM folders of the Windows-shaped
    // name are dropped.
    ASSERT_EQ(leaf.size(), 4 + std::string("_title.mp3").size()) << leaf;
    EXPECT_EQ(leaf.substr(4), "_title.mp3");
    EXPECT_EQ(Read(path), music);
    struct stat st { };
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // Masking with 0777 drops the file-type bits and leaves the 0600 given at creation.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The counter moves on with each extraction; LZSS data is copied as stored.
    std::array<char, kFilePathSize> second {};
    ASSERT_TRUE(FileExtractToTemp("z.dat", second.data()));
    // The counter is global and is not reset between tests, so the expected name is derived from
    // the first one: 0007_title.mp3 means z.dat becomes 0008_z.dat.
    const int n = std::stoi(leaf.substr(0, 4));
    char expected[32];
    std::snprintf(expected, sizeof expected, "/%04d_z.dat", n + 1);
    EXPECT_EQ(std::string(second.data()), folder + expected);
    EXPECT_EQ(Read(second.data()), LzssEncodeBlock(music));

    std::array<char, kFilePathSize> third {};
    ASSERT_TRUE(FileExtractToTemp("loose.ogg", third.data()));
    EXPECT_EQ(Read(third.data()), B("ogg"));

    std::array<char, kFilePathSize> none {};
    EXPECT_FALSE(FileExtractToTemp("missing.mp3", none.data()));
    // A failed extraction leaves outPath as an empty string.
    EXPECT_EQ(none[0], '\0');
}

// The next name is taken by a planted link: extraction refuses rather than writing through it.
TEST_F(FileSystemTest, ExtractionNeverReusesAnExistingFile)
{
    Write("a.wav", B("wave"));
    std::array<char, kFilePathSize> out {};
    ASSERT_TRUE(FileExtractToTemp("a.wav", out.data()));
    const std::string path = out.data();
    const std::size_t slash = path.rfind('/');
    const int n = std::stoi(path.substr(slash + 1, 4));
    char next[32];
    std::snprintf(next, sizeof next, "/%04d_a.wav", n + 1);
    const std::string planted = path.substr(0, slash) + next;
    Write("victim.txt", B("keep me"));
    // The link takes the exact name the next extraction will build, so the exclusive, no-follow
    // open fails on it.
    ASSERT_EQ(symlink((dir_ + "/victim.txt").c_str(), planted.c_str()), 0);
    EXPECT_FALSE(FileExtractToTemp("a.wav", out.data()));
    EXPECT_EQ(Read("victim.txt"), B("keep me"));
    // The refused open is logged in red.
    EXPECT_GT(RedLines(), 0);
}

} // namespace
