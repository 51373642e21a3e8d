#include "game/frontend/net_refusal_log.h"

#include "engine/render2d/log_capture_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr uint32_t kAddress = 0x0A000001; // 10.0.0.1

} // namespace

TEST(RefusalLog, AnAddressGetsAFewLinesThenOneCountASecondAndTheFullLinesBackWhenQuiet)
{
    LogCapture log;
    RefusalLog refusals;
    int full = 0;
    for (int i = 0; i < 100; ++i)
        full += refusals.Admit(kAddress, 10.0 * i) ? 1 : 0;
    EXPECT_EQ(full, RefusalLog::kLinesInFull);
    refusals.Flush(500);
    EXPECT_EQ(LogCapture::CountRed(log.Take()), 0) << "no summary before a second has passed";
    refusals.Flush(RefusalLog::kSummaryMs + 50);
    const std::string summary = log.Take();
    EXPECT_EQ(LogCapture::CountRed(summary), 1);
    EXPECT_NE(summary.find("95 more packets from 10.0.0.1 refused"), std::string::npos) << summary;
    refusals.Flush(5000);
    EXPECT_EQ(LogCapture::CountRed(log.Take()), 0) << "nothing counted since";

    // Still refusing: counted, not written.
    EXPECT_FALSE(refusals.Admit(kAddress, 5000));
    refusals.Flush(6000);
    EXPECT_NE(log.Take().find("1 more packets"), std::string::npos);
    // Quiet long enough, the address is logged in full again.
    EXPECT_TRUE(refusals.Admit(kAddress, 6000 + RefusalLog::kForgetMs));
}

TEST(RefusalLog, ManyAddressesShareALimitAndOneLineForThoseItForgets)
{
    LogCapture log;
    RefusalLog refusals;
    // A thousand addresses, each refused twice within one second.
    int full = 0;
    for (uint32_t a = 0; a < 1000; ++a) {
        full += refusals.Admit(kAddress + a, 0) ? 1 : 0;
        full += refusals.Admit(kAddress + a, 1) ? 1 : 0;
    }
    EXPECT_EQ(full, RefusalLog::kLinesPerSecond);
    refusals.Flush(RefusalLog::kSummaryMs);
    // At most one line per address the table still holds, and one for all the others.
    const std::string text = log.Take();
    EXPECT_LE(LogCapture::CountRed(text), static_cast<int>(RefusalLog::kAddresses) + 1);
    EXPECT_NE(text.find("from other addresses"), std::string::npos);
}
