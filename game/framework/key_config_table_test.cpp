#include "game/framework/key_config_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

#include "engine/core/planted_fifo.h"
#include "game/framework/input_test_frame.h"

namespace {

namespace in = plat::input;
namespace fs = std::filesystem;

class LogicalButtons : public InputTestFrame {
protected:
    // Holds a key long enough for its pad to accept it; the frame it lands on is "pushed".
    static void Press(uint32_t key)
    {
        in::set_key(key, true);
        Frame();
        Frame();
    }
    static void Release(uint32_t key)
    {
        in::set_key(key, false);
        Settle();
    }
};

TEST_F(LogicalButtons, OkAndCancelAliases)
{
    in::set_key(DIK_RETURN, true);
    Frame(); // the alias keys are engine pushes: no pad delay
    EXPECT_TRUE(IsButtonPushed(kButtonOk, -1));
    EXPECT_TRUE(IsButtonPushed(kButtonOk, 0));
    EXPECT_FALSE(IsButtonPushed(kButtonOk, 2));
    EXPECT_TRUE(IsAnyButtonPushed(0));
    EXPECT_TRUE(IsAnyButtonPushed(-1));
    EXPECT_FALSE(IsAnyButtonPushed(1));
    Frame();
    EXPECT_FALSE(IsButtonPushed(kButtonOk, -1));
    Release(DIK_RETURN);

    in::set_key(DIK_ESCAPE, true);
    Frame();
    for (int32_t pad : { -1, 0, 1, 2, 3 })
        EXPECT_TRUE(IsButtonPushed(kButtonCancel, pad)) << pad;
    EXPECT_FALSE(IsButtonPushed(kButtonOk, -1));
    Release(DIK_ESCAPE);

    Press(DIK_SPACE);
    EXPECT_FALSE(IsButtonPushed(kButtonOk, 0)); // one frame only
    Release(DIK_SPACE);

    // Slot 1 of pad 2 is OK for pad 2 (no keyboard button there, so use its controller).
    in::JoystickRaw raw;
    raw.buttons[0] = in::kKeyDown;
    in::set_scripted_joystick_state(2, raw);
    Frame();
    Frame();
    Frame();
    EXPECT_TRUE(IsButtonPushed(kButtonOk, 2));
    EXPECT_TRUE(IsButtonPushed(kButtonOk, -1));
    EXPECT_TRUE(IsButtonHeld(1, 2));
    EXPECT_FALSE(IsButtonPushed(kButtonOk, 3));
}

TEST_F(LogicalButtons, EachPadUsesItsOwnTableRow)
{
    KeyConfig.entry[1][0] = 3; // pad 1: weak attack on button 3 (its R key)
    Press(DIK_W); // pad 1 button 1
    EXPECT_FALSE(IsButtonPushed(1, 1));
    EXPECT_FALSE(IsButtonPushed(1, -1));
    Release(DIK_W);

    Press(DIK_R);
    EXPECT_TRUE(IsButtonPushed(1, 1));
    EXPECT_TRUE(IsButtonPushed(1, -1));
    EXPECT_TRUE(IsButtonPushed(kButtonOk, 1));
    EXPECT_FALSE(IsButtonPushed(1, 0));
    Frame();
    EXPECT_FALSE(IsButtonPushed(1, 1));
    EXPECT_TRUE(IsButtonHeld(1, -1));
    Release(DIK_R);

    // Pad 0's slot 1 is still Z.
    Press(DIK_Z);
    EXPECT_TRUE(IsButtonPushed(1, -1));
    EXPECT_TRUE(IsButtonPushed(1, 0));
    EXPECT_TRUE(IsAnyButtonPushed(0));
    EXPECT_TRUE(IsPadMaskPushed(kPadPushed, PadButton(1), -1));
    EXPECT_TRUE(IsPadMaskPushed(kPadPushed, PadButton(1), 0));
    EXPECT_FALSE(IsPadMaskPushed(kPadPushed, PadButton(1), 1));
    Release(DIK_Z);
}

TEST_F(LogicalButtons, OutOfRangeButtonsAndPadsAnswerFalse)
{
    in::set_key(DIK_Z, true);
    Frame();
    Frame();
    for (uint32_t button : { 0u, 11u, 0xFFFFFFFFu })
        EXPECT_FALSE(IsButtonPushed(button, 0)) << button;
    for (int32_t pad : { 8, 100, -2 }) {
        EXPECT_FALSE(IsButtonPushed(1, pad));
        EXPECT_FALSE(IsButtonHeld(1, pad));
        EXPECT_FALSE(IsPadMaskPushed(kPadHeld, PadButton(1), pad));
        EXPECT_FALSE(IsAnyButtonPushed(pad));
    }
    KeyConfig.entry[0][0] = 0; // a table set wrong in code asks for nothing
    EXPECT_FALSE(IsButtonHeld(1, 0));
}

TEST_F(LogicalButtons, KeyFiveIsButtonEightOfPadOne)
{
    Press(DIK_5);
    EXPECT_FALSE(IsButtonPushed(6, 1));
    EXPECT_FALSE(IsAnyButtonPushed(1)); // only buttons 1-6 count
    EXPECT_TRUE(IsPadMaskPushed(kPadPushed, PadButton(8), 1));
    Release(DIK_5);
}

class KeyConfigFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::path(::testing::TempDir()) / ("key_cfg_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        path = (dir / "key.cfg").string();
        KeyConfig.Reset();
    }
    void TearDown() override
    {
        fs::remove_all(dir);
        KeyConfig.Reset();
    }
    void WriteBytes(const std::vector<unsigned char>& bytes) const
    {
        std::ofstream f(path, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static std::vector<unsigned char> IdentityBytes()
    {
        std::vector<unsigned char> b;
        for (uint32_t p = 0; p < 8; ++p)
            for (uint32_t k = 1; k <= 10; ++k)
                b.insert(b.end(), { static_cast<unsigned char>(k), 0, 0, 0 });
        return b;
    }
    fs::path dir;
    std::string path;
};

TEST_F(KeyConfigFile, RoundTripIsLittleEndianWithNoTempLeft)
{
    KeyConfigTable t;
    std::swap(t.entry[0][0], t.entry[0][1]);
    t.entry[7][9] = 4;
    ASSERT_TRUE(SaveKeyConfigFile(t, path));
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    ASSERT_EQ(fs::file_size(path), kKeyConfigFileSize);
    std::ifstream f(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(f)), {});
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(bytes[316], 4);
    EXPECT_EQ(bytes[317], 0);

    KeyConfigTable loaded;
    ASSERT_TRUE(LoadKeyConfigFile(loaded, path));
    EXPECT_EQ(loaded.entry, t.entry);

    // Saving again replaces the file whole.
    ASSERT_TRUE(SaveKeyConfigFile(KeyConfigTable {}, path));
    ASSERT_TRUE(LoadKeyConfigFile(loaded, path));
    EXPECT_EQ(loaded.entry, KeyConfigTable {}.entry);

    EXPECT_FALSE(SaveKeyConfigFile(t, (dir / "no" / "such" / "key.cfg").string()));
}

TEST_F(KeyConfigFile, MalformedFilesAreIgnored)
{
    std::vector<std::vector<unsigned char>> bad;
    bad.push_back({});
    bad.push_back({ 1, 0, 0 }); // not one whole entry
    auto b = IdentityBytes();
    b[0] = 0;
    bad.push_back(b); // entry 0
    b = IdentityBytes();
    b[4 * 79] = 11;
    bad.push_back(b); // entry 11
    b = IdentityBytes();
    b[4 * 12 + 3] = 0x80;
    bad.push_back(b); // a huge entry
    for (size_t i = 0; i < bad.size(); ++i) {
        WriteBytes(bad[i]);
        KeyConfigTable t;
        t.entry[3][3] = 9; // a table already changed stays as it is
        EXPECT_FALSE(LoadKeyConfigFile(t, path)) << i;
        EXPECT_EQ(t.entry[3][3], 9u) << i;
        EXPECT_EQ(t.entry[0][0], 1u) << i;
        EXPECT_EQ(t.entry[7][9], 10u) << i;
    }
    KeyConfigTable t;
    EXPECT_FALSE(LoadKeyConfigFile(t, (dir / "missing.cfg").string()));
    EXPECT_EQ(t.entry, KeyConfigTable {}.entry);
}

// A table of another size is read for its first 320 bytes: a longer one whole, whatever follows,
// and a shorter one for the whole entries it holds, leaving the rest of the table as it was.
TEST_F(KeyConfigFile, ALongerOrShorterFileIsReadForTheEntriesItHolds)
{
    auto swapped = IdentityBytes();
    std::swap(swapped[0], swapped[4]); // pad 0: slots 1 and 2 on buttons 2 and 1
    swapped[4 * 79] = 3; // pad 7 slot 10 on button 3
    struct Case {
        const char* what;
        size_t size;
        uint32_t lastRead; // entries 0..lastRead - 1 come from the file
    };
    const Case cases[] = {
        { "longer by a byte", kKeyConfigFileSize + 1, 80 },
        { "longer by a kilobyte", kKeyConfigFileSize + 1024, 80 },
        { "five thousand bytes", 5000, 80 },
        { "a megabyte", 1 << 20, 80 },
        { "shorter by a byte", kKeyConfigFileSize - 1, 79 },
        { "one entry and a half", 6, 1 },
    };
    for (const Case& c : cases) {
        auto bytes = swapped;
        bytes.resize(c.size, 0); // what follows the table would be bad entries, were it read
        WriteBytes(bytes);
        KeyConfigTable t;
        t.entry[0][0] = 7; // the file's entry wins where it has one
        t.entry[0][1] = 7;
        t.entry[7][9] = 7;
        ASSERT_TRUE(LoadKeyConfigFile(t, path)) << c.what;
        EXPECT_EQ(t.entry[0][0], 2u) << c.what;
        EXPECT_EQ(t.entry[0][1], c.lastRead > 1 ? 1u : 7u) << c.what;
        EXPECT_EQ(t.entry[7][9], c.lastRead == 80 ? 3u : 7u) << c.what;
        EXPECT_EQ(t.entry[3][3], 4u) << c.what;
    }
}

// Only a regular file is a key table: anything else under the name is refused unread, without
// waiting on it, and the table stays as it was.
TEST_F(KeyConfigFile, AnythingButARegularFileIsRefused)
{
    fs::create_directories(dir / "folder.cfg");
    fs::create_symlink("/dev/zero", dir / "zero.cfg");
    filetest::PlantedFifo fifo((dir / "pipe.cfg").string());
    ASSERT_TRUE(fifo.Made());
    for (const char* name : { "folder.cfg", "zero.cfg", "pipe.cfg" }) {
        KeyConfigTable t;
        t.entry[3][3] = 9;
        EXPECT_FALSE(LoadKeyConfigFile(t, (dir / name).string())) << name;
        EXPECT_EQ(t.entry[3][3], 9u) << name;
        EXPECT_EQ(t.entry[0][0], 1u) << name;
    }
    EXPECT_FALSE(fifo.Finish()) << "the reader waited on a FIFO";
}

TEST_F(KeyConfigFile, SaveAndLoadUseKeyCfgInTheCurrentFolder)
{
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    KeyConfig.entry[2][5] = 1;
    KeyConfig.entry[2][0] = 6;
    SaveKeyConfig(&KeyConfig);
    KeyConfig.Reset();
    LoadKeyConfig(&KeyConfig);
    EXPECT_EQ(KeyConfig.entry[2][5], 1u);
    EXPECT_EQ(KeyConfig.entry[2][0], 6u);
    SaveKeyConfig(nullptr);
    LoadKeyConfig(nullptr);
    fs::current_path(old);
}

TEST_F(KeyConfigFile, KeyNamesNeverNullNorPastTheTable)
{
    EXPECT_STREQ(GetKeyName(0, 0), "Z");
    EXPECT_STREQ(GetKeyName(0, 4), "L-Ctrl");
    EXPECT_STREQ(GetKeyName(1, 5), "5");
    EXPECT_STREQ(GetKeyName(0, 6), "");
    EXPECT_STREQ(GetKeyName(2, 0), "-");
    KeyConfig.entry[0][0] = 6;
    EXPECT_STREQ(GetKeyName(0, 0), "F");
    KeyConfig.entry[3][9] = 10; // index 40, one past the name table
    EXPECT_STREQ(GetKeyName(3, 9), "");
    for (uint32_t pad : { 4u, 7u, 8u, 0xFFFFFFFFu })
        for (uint32_t slot : { 0u, 9u, 10u, 0xFFFFFFFFu })
            ASSERT_NE(GetKeyName(pad, slot), nullptr);
    EXPECT_STREQ(GetKeyName(5, 0), "");
    EXPECT_STREQ(GetKeyName(0, 10), "");
}

} // namespace
