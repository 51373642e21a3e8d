#include "platform/audio/byte_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>

namespace plat::audio {
namespace {

    TEST(SeekTargetTest, ResolvesEachWhenceAgainstTheReader)
    {
        const std::array<uint8_t, 10> bytes {};
        MemoryReader reader(bytes);
        ASSERT_TRUE(reader.seek(4));

        struct Case {
            int64_t offset;
            int whence;
            int64_t want;
        };
        const Case cases[] = {
            { 3, SEEK_SET, 3 }, { 2, SEEK_CUR, 6 }, { -4, SEEK_CUR, 0 }, { -5, SEEK_CUR, -1 }, // before the start
            { -1, SEEK_END, 9 }, { 5, SEEK_END, 15 }, // past the end: the reader's seek refuses it
            { -1, SEEK_SET, -1 }, { 0, 99, -1 }, // no such whence
        };
        for (const Case& c : cases)
            EXPECT_EQ(seek_target(reader, c.offset, c.whence), c.want) << c.offset << " " << c.whence;
        EXPECT_EQ(reader.tell(), 4u); // only worked out, never moved
    }

} // namespace
} // namespace plat::audio
