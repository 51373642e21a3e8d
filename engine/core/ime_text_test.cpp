#include "engine/core/ime_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ImeText : public ::testing::Test {
protected:
    void SetUp() override { ImeInitialize(this); }
    void TearDown() override { ImeFinalize(); }
    static void Type(std::string_view bytes)
    {
        for (char c : bytes)
            ImeOnChar(static_cast<uint8_t>(c));
    }
};

TEST_F(ImeText, DoubleByteCharactersAndBackspace)
{
    Type("a\x82\xA0"); // "aあ"
    EXPECT_EQ(ImeGetText(), "a\x82\xA0");
    ImeOnChar(8);
    EXPECT_EQ(ImeGetText(), "a");
    ImeOnChar(8);
    ImeOnChar(8); // nothing left: nothing happens
    EXPECT_EQ(ImeGetText(), "");
}

TEST_F(ImeText, ControlBytesAreIgnoredExceptAsTrailBytes)
{
    Type("x\r\t\x1B");
    EXPECT_EQ(ImeGetText(), "x");
    // After a lead byte, a control byte is the second half of the pair.
    Type("\x81\x0D");
    EXPECT_EQ(ImeGetText(), std::string("x\x81\x0D"));
    Type("y");
    EXPECT_EQ(ImeGetText(), std::string("x\x81\x0Dy"));
}

TEST_F(ImeText, BackspaceNeedsAnInputContext)
{
    ImeFinalize();
    ImeInitialize(nullptr);
    Type("ab");
    ImeOnChar(8);
    EXPECT_EQ(ImeGetText(), "ab");
}

TEST_F(ImeText, FullBufferKeepsItsTerminatorAndWholeCharacters)
{
    Type(std::string(kImeBufferSize - 2, 'a'));
    ASSERT_EQ(ImeGetText().size(), static_cast<size_t>(kImeBufferSize - 2));
    // One byte of room before the terminator: a double-byte character doesn't fit and is
    // dropped whole, its trail byte too.
    Type("\x82\xA0");
    EXPECT_EQ(ImeGetText().size(), static_cast<size_t>(kImeBufferSize - 2));
    Type("b");
    EXPECT_EQ(ImeGetText().back(), 'b');
    EXPECT_EQ(ImeGetText().size(), static_cast<size_t>(kImeBufferSize - 1));
    // Full: further characters are dropped and the terminator stays.
    Type("cd\x82\xA0");
    EXPECT_EQ(ImeGetText().size(), static_cast<size_t>(kImeBufferSize - 1));
    // The terminator lies past the text, where only data() may reach.
    EXPECT_EQ(ImeGetText().data()[kImeBufferSize - 1], '\0'); // NOLINT(readability-simplify-subscript-expr)
    // Backspace still works on the full buffer.
    ImeOnChar(8);
    EXPECT_EQ(ImeGetText().back(), 'a');
}

} // namespace
