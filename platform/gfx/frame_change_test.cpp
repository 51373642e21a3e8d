#include "platform/gfx/frame_change.h"

#include <gtest/gtest.h>

#include <vector>

namespace plat::gfx {
namespace {

    // Sizes around the four-pixel step, so that both the wide loop and the tail are exercised.
    constexpr size_t kSizes[] = { 1, 3, 4, 5, 8, 13, 640 };

    TEST(PresentedCopy, TheSameFrameAgainIsNothingNew)
    {
        for (size_t n : kSizes) {
            std::vector<uint32_t> frame(n), shown(n);
            for (size_t i = 0; i < n; ++i)
                frame[i] = shown[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
            EXPECT_FALSE(update_presented_copy(shown.data(), frame.data(), n, 0)) << n;
            EXPECT_EQ(shown, frame) << n;
        }
    }

    TEST(PresentedCopy, OnePixelChangedAnywhereIsANewFrameCopiedWhole)
    {
        for (size_t n : kSizes)
            for (size_t at : { size_t(0), n / 2, n - 1 }) {
                std::vector<uint32_t> frame(n, 0xFF102030u), shown(n, 0xFF102030u);
                frame[at] = 0xFF102031u;
                EXPECT_TRUE(update_presented_copy(shown.data(), frame.data(), n, 0)) << n << " at " << at;
                EXPECT_EQ(shown, frame) << n << " at " << at;
                // Shown now: the next present of the same frame has nothing new.
                EXPECT_FALSE(update_presented_copy(shown.data(), frame.data(), n, 0)) << n << " at " << at;
            }
    }

    TEST(PresentedCopy, AnOpaqueCopyIgnoresTheTopByteOfAnX8Frame)
    {
        // An X8 back buffer whose top bytes differ from the copy's shows the same picture.
        std::vector<uint32_t> frame(9, 0x00445566u), shown(9, 0xFF445566u);
        frame[6] = 0x7F445566u;
        EXPECT_FALSE(update_presented_copy(shown.data(), frame.data(), frame.size(), 0xFF000000u));
        frame[6] = 0x00445567u;
        EXPECT_TRUE(update_presented_copy(shown.data(), frame.data(), frame.size(), 0xFF000000u));
        EXPECT_EQ(shown[6], 0xFF445567u);
        EXPECT_EQ(shown[0], 0xFF445566u);
    }

} // namespace
} // namespace plat::gfx
