#include "engine/app/app_test_support.h"

namespace {

using namespace app_test;

using FramePacing = AppFixture;

constexpr uint64_t kMs = uint64_t { 1 } << 32;

double NowMs() { return plat::clock::now_ms(); }

// Puts the frame clock where the engine start leaves it.
void StartClock()
{
    App().lastFrameTime = AppGetTime();
    App().secondMark = App().lastFrameTime;
}

TEST_F(FramePacing, StampsCarryTheFractionOfAMillisecond)
{
    plat::clock::advance_ms(16.5 - NowMs() + 1000.0);
    const uint64_t stamp = AppGetTime();
    EXPECT_EQ(stamp >> 32, static_cast<uint64_t>(NowMs()));
    EXPECT_EQ(stamp & 0xFFFFFFFFu, 0x80000000u);
    EXPECT_EQ(AppGetTimeUnit(), 1000 * kMs);
}

TEST_F(FramePacing, SixtyFramesASecondAreSixtyFramesASecond)
{
    AppSetFrameRate(60);
    StartClock();
    const double start = NowMs();
    for (int frame = 0; frame < 3; ++frame)
        AppSyncFrame();
    // Three periods of 16.67 ms: 50 ms, not the 51 that whole milliseconds would give.
    EXPECT_NEAR(NowMs() - start, 50.0, 0.01);
    for (int frame = 3; frame < 60; ++frame)
        AppSyncFrame();
    EXPECT_NEAR(NowMs() - start, 1000.0, 0.01);
    EXPECT_EQ(AppGetFrameStats().fps, 60u);
}

TEST(FrameWait, SleepsAllButTheLastMillisecond)
{
    struct Case {
        uint64_t left; // stamps
        double sleep; // ms
    };
    const Case cases[] = {
        { 0, 0.0 }, // on time: nothing to wait
        { kMs / 2, 0.0 }, // under a millisecond: all spun
        { kMs, 0.0 }, // exactly the spin
        { kMs + kMs / 4, 0.25 }, // a sleep shorter than a millisecond is still worth taking
        { 16 * kMs + (kMs * 2) / 3, 15.0 + 2.0 / 3.0 }, // a whole idle frame at 60 fps
        { 1000 * kMs, 999.0 }, // one frame a second
    };
    for (const Case& c : cases)
        EXPECT_NEAR(AppFrameSleepMs(c.left), c.sleep, 1e-6) << c.left;
}

TEST_F(FramePacing, AnIdleFrameSleepsThenEndsOnThePeriod)
{
    AppSetFrameRate(60);
    StartClock();
    const double start = NowMs();
    AppSyncFrame();
    // The sleep moved the virtual clock most of the way; the spin's jump ends the period exactly.
    EXPECT_NEAR(NowMs() - start, 1000.0 / 60.0, 0.01);
    EXPECT_EQ(App().lastFrameTime, AppGetTime());
}

TEST_F(FramePacing, UnpacedFramesTakeNoTime)
{
    AppSetFrameRate(0);
    StartClock();
    const double start = NowMs();
    for (int frame = 0; frame < 100; ++frame)
        AppSyncFrame();
    EXPECT_EQ(NowMs(), start);
}

TEST_F(FramePacing, ALateFrameIsNotWaitedForAndStartsTheNextPeriod)
{
    AppSetFrameRate(60);
    StartClock();
    AppSyncFrame();
    plat::clock::advance_ms(30.0); // a slow frame
    const double late = NowMs();
    AppSyncFrame();
    EXPECT_EQ(NowMs(), late);
    EXPECT_EQ(App().lastFrameTime, AppGetTime());
    // The next frame waits a full period from the late one.
    plat::clock::advance_ms(10.0);
    AppSyncFrame();
    EXPECT_NEAR(NowMs() - late, 1000.0 / 60.0, 0.01);
}

TEST_F(FramePacing, StatisticsCloseOnTheFirstFrameAfterASecond)
{
    AppSetApplicationName("Tessaly Ver1.01\t");
    AppEnableFpsTitle();
    AppSetFrameRate(0);
    StartClock();
    // 10 frames of 100 ms each; the 10th is exactly one second after the mark.
    for (int frame = 1; frame <= 10; ++frame) {
        AppAddPolygonCount(30);
        AppAddPolygonCount3D(5);
        plat::clock::advance_ms(frame < 10 ? 100.0 : 99.999);
        AppSyncFrame();
    }
    // 999.999 ms: the window is still open.
    EXPECT_EQ(AppGetFrameStats().fps, 0u);
    AppAddPolygonCount(30);
    AppAddPolygonCount3D(5);
    plat::clock::advance_ms(0.001);
    AppSyncFrame();
    const AppFrameStats stats = AppGetFrameStats();
    EXPECT_EQ(stats.fps, 11u); // counts the frame that closed the window
    EXPECT_EQ(stats.pps, 330u);
    EXPECT_EQ(stats.ppf, 30u);
    EXPECT_EQ(stats.ppf3d, 5u);
    EXPECT_EQ(plat::window::title(), "Tessaly Ver1.01\t FPS[11] PPS[330] PPF[30] PPF3D[5]");

    // The counters start again from zero.
    plat::clock::advance_ms(500.0);
    AppSyncFrame();
    EXPECT_EQ(App().framesThisSecond, 1u);
    EXPECT_EQ(AppScreen().polygons2D, 0u);
}

TEST_F(FramePacing, FpsTitleFitsItsBuffer)
{
    std::string longName(259, 'x');
    AppSetApplicationName(longName.c_str());
    AppEnableFpsTitle();
    AppSetFrameRate(0);
    StartClock();
    plat::clock::advance_ms(1000.0);
    AppSyncFrame();
    EXPECT_EQ(plat::window::title(), std::string(255, 'x'));
}

} // namespace
