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

TEST(FrameWait, SleepsUntilThePeriodEndsOnTheClock)
{
    struct Case {
        uint64_t from, period; // stamps
        double deadline; // ms
    };
    const uint64_t sixtieth = 1000 * kMs / 60;
    const Case cases[] = {
        { 0, 0, 0.0 }, // nothing to wait
        { 5 * kMs, sixtieth, 5.0 + 1000.0 / 60.0 }, // a whole idle frame at 60 fps
        { 5 * kMs + kMs / 2, kMs / 4, 5.75 }, // fractions of a millisecond add up
        { kMs - 1, 1, 1.0 }, // a fraction that carries into the whole milliseconds
        { 3'600'000 * kMs, sixtieth, 3'600'000.0 + 1000.0 / 60.0 }, // an hour in: still to the stamp
    };
    for (const Case& c : cases)
        EXPECT_NEAR(AppFrameDeadlineMs(c.from, c.period), c.deadline, 1e-6) << c.from << " + " << c.period;
}

TEST_F(FramePacing, SleepUntilAPassedDeadlineReturnsAtOnce)
{
    const double now = NowMs();
    plat::clock::sleep_until_ms(now - 5.0);
    EXPECT_EQ(NowMs(), now);
    plat::clock::sleep_until_ms(now + 2.5);
    EXPECT_NEAR(NowMs(), now + 2.5, 1e-9);
}

TEST_F(FramePacing, AnIdleFrameSleepsThenEndsOnThePeriod)
{
    AppSetFrameRate(60);
    StartClock();
    const double start = NowMs();
    AppSyncFrame();
    // The virtual clock jumps to the period's end, a hair past it.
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
