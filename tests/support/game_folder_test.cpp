/*
 * Checks the sample-set copy and the snapshot comparison on two fresh temporary folders.
 * Resources, an executable, the log, the key table and a save go in. Only the three resource files
 * must come out, and later edits must show as changes.
 */
#include "tests/support/game_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

void Put(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    // Binary mode keeps the bytes exact, so file sizes equal the string lengths.
    std::ofstream(path, std::ios::binary) << text;
}

TEST(GameFolder, CopiesTheSampleSetButNotProgramsOrWhatTheGameWrites)
{
    const fs::path bin = scenario::MakeTemporaryFolder();
    const fs::path game = scenario::MakeTemporaryFolder();
    Put(bin / "ResourceData.bin", "pack");
    Put(bin / "resource" / "WAV" / "00_01.wav", "wave");
    Put(bin / "RESOURCE" / "MESSAGE" / "Massage0000.dat", "text");
    Put(bin / "some_tests", "program");
    // One added execute bit is enough for the copy to treat the file as a program.
    fs::permissions(bin / "some_tests", fs::perms::owner_exec, fs::perm_options::add);
    Put(bin / "system_log.html", "log of a run");
    Put(bin / "key.cfg", "keys");
    Put(bin / "Save" / "OptinoData.bin", "options");
    fs::create_directories(bin / "Save");

    // The three are the pack, the wave and the message file.
    EXPECT_EQ(scenario::CopySampleSet(bin, game), 3u);
    const scenario::FolderSnapshot copied = scenario::SnapshotFolder(game);
    std::vector<std::string> names;
    for (const auto& [name, stamp] : copied)
        names.push_back(name);
    // The map orders names byte by byte, so "RESOURCE" sorts before "ResourceData.bin" ('E' <
    // 'e'), and lower-case "resource" comes last.
    EXPECT_EQ(names,
        (std::vector<std::string> {
            "RESOURCE/MESSAGE/Massage0000.dat", "ResourceData.bin", "resource/WAV/00_01.wav" }));
    // Save itself is still made, only empty.
    EXPECT_TRUE(fs::is_directory(game / "Save"));
    EXPECT_EQ(scenario::CopySampleSet(bin / "missing", game), 0u);

    Put(game / "Save" / "OptinoData.bin", "new");
    Put(game / "ResourceData.bin", "changed pack");
    // The pack grows from 4 to 12 bytes, so its stamp differs even if the time did not move. The
    // save is new.
    EXPECT_EQ(scenario::ChangedFiles(copied, scenario::SnapshotFolder(game)),
        (std::vector<std::string> { "ResourceData.bin", "Save/OptinoData.bin" }));

    fs::remove_all(bin);
    fs::remove_all(game);
}

} // namespace
