// Every file the game reads of its own, with something else planted under its name: a FIFO (which a
// blocking open would wait on for ever) and, where the reader has a bound, a file one byte longer
// than it allows. Each reader must refuse at once, keep what it had, and say so in red naming the
// file.
#include "engine/core/log.h"
#include "engine/core/planted_fifo.h"
#include "game/field/interface/message_script.h"
#include "game/field/records/character_save.h"
#include "game/field/records/enemy_data.h"
#include "game/field/records/party_state.h"
#include "game/field/stage/map_parts.h"
#include "game/framework/anim_object.h"
#include "game/framework/key_config_table.h"
#include "game/framework/option_file.h"
#include "game/frontend/net_session.h"

#include "platform/os/os.h"
#include "platform/paths/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Reader {
    const char* what;
    const char* path; // as it lies on disk below the game folder
    size_t limit; // the longest file the reader takes; 0 for a record read by its first bytes alone
    std::function<bool()> read; // true when it took the file
};

class PlantedFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "tessaly-planted-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        previous_ = plat::os::current_dir();
        ASSERT_TRUE(plat::os::set_current_dir(folder_.string()));
        for (const char* sub :
            { "Save", "resource/Data", "resource/MESSAGE", "resource/MAPDATA/stage01", "resource/BMP/Result" })
            fs::create_directories(folder_ / sub);
        plat::paths::forget_cache();
        plat::os::set_headless(true);
        LogSetFile((folder_ / "log").string().c_str(), "html");
        LogOpen("test");
    }
    void TearDown() override
    {
        LogClose();
        LogSetFile(nullptr, nullptr);
        plat::os::set_current_dir(previous_);
        plat::paths::forget_cache();
        fs::remove_all(folder_);
    }

    // Red lines of the log that name the file.
    int RedLinesNaming(const std::string& leaf) const
    {
        std::ifstream in(folder_ / "log.html", std::ios::binary);
        const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int count = 0;
        for (size_t at = log.find("<FONT color=\"RED\">"); at != std::string::npos;
             at = log.find("<FONT color=\"RED\">", at + 1)) {
            const size_t end = log.find("</FONT>", at);
            if (log.substr(at, end - at).find(leaf) != std::string::npos)
                ++count;
        }
        return count;
    }

    fs::path folder_;
    std::string previous_;
};

TEST_F(PlantedFiles, EveryReaderRefusesAFifoAndAnOverlongFileAtOnceAndSaysSo)
{
    KeyConfigTable keys;
    OptinoData options;
    EnemyData enemies;
    NetSession session;
    MapPartImage parts;
    AnimObjectSet anims;
    const Reader readers[] = {
        { "character save", "Save/Char00.sav", 1116,
            [] { return LoadCharacter(&SaveCharacters[0], 0) == kCharacterLoaded; } },
        { "key table", "key.cfg", 0, [&] { return LoadKeyConfigFile(keys, "key.cfg"); } },
        { "options", "Save/OptinoData.bin", 0, [&] { return ReadOptionFileAt(options, kOptionFileName); } },
        { "enemy table", "resource/Data/EnemyData.csv", 1 << 20,
            [&] { return enemies.Load("Resource/Data/EnemyData.csv"); } },
        { "net settings", "Save/NetSetting.txt", 4096, [&] { return session.ReadSettings(kNetSettingFile); } },
        { "message script", "resource/MESSAGE/Massage0102.dat", 1 << 20,
            [] {
                LoadScript(1, 2);
                return !MessagePages.empty();
            } },
        { "map parts", "resource/MAPDATA/stage01/field02_03P.pat", kMapPartFileSize,
            [&] { return LoadMapParts(parts, 1, 2, 3); } },
        { "result animation", "resource/BMP/Result/Result.dat", 1 << 20,
            [&] { return anims.LoadFile("Resource/BMP/Result/Result.dat", nullptr) != nullptr; } },
    };
    for (const Reader& reader : readers) {
        const std::string path = (folder_ / reader.path).string();
        const std::string leaf = fs::path(reader.path).filename().string();
        {
            filetest::PlantedFifo fifo(path);
            ASSERT_TRUE(fifo.Made()) << reader.what;
            const int before = RedLinesNaming(leaf);
            EXPECT_FALSE(reader.read()) << reader.what;
            EXPECT_FALSE(fifo.Finish()) << reader.what << " waited on a FIFO";
            EXPECT_GT(RedLinesNaming(leaf), before) << reader.what;
        }
        // A record read by its first bytes takes a file of any length (its own tests say so).
        if (reader.limit != 0) {
            // Text readers see a long run of one printable letter, binary ones of zeros.
            std::ofstream(path, std::ios::binary) << std::string(reader.limit + 1, '0');
            const int before = RedLinesNaming(leaf);
            EXPECT_FALSE(reader.read()) << reader.what;
            EXPECT_GT(RedLinesNaming(leaf), before) << reader.what;
            fs::remove(path);
        }
    }
}

} // namespace
