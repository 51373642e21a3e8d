/*
 * Checks that parse_key_presses holds each key for two refreshes and rejects any malformed text as
 * a whole.
 */
#include "platform/input/environment_script.h"

#include "platform/input/dik_codes.h"

#include <gtest/gtest.h>

namespace {

namespace in = plat::input;

TEST(EnvironmentKeyPresses, EachKeyIsHeldForTwoRefreshesFromItsFrame)
{
    const auto steps = in::parse_key_presses("3:28,4:0x2c");
    ASSERT_TRUE(steps);
    // Presses at frames 3 and 4 each hold two refreshes, so the last refresh held is 5 and there
    // are five steps; refresh 4 carries both keys.
    ASSERT_EQ(steps->size(), 5u);
    const std::vector<std::vector<uint32_t>> expected { {}, {}, { in::dik::DIK_RETURN },
        { in::dik::DIK_RETURN, in::dik::DIK_Z }, { in::dik::DIK_Z } };
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ((*steps)[i].keys, expected[i]) << "refresh " << i + 1;
}

TEST(EnvironmentKeyPresses, MalformedTextPressesNothing)
{
    for (const char* text : { "28", "0:28", "5:0", "5:256", "5:x", "5:28,", ":28", "5:28;6:28", "-1:28" }) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(in::parse_key_presses(text));
    }
    // Empty text is a valid script with no steps, unlike every case above.
    const auto none = in::parse_key_presses("");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

} // namespace
