#include "platform/FramePacer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "support/Fakes.h"

namespace {

// Runs frames that each take `workMs[i % size]` of work before being paced, and returns the
// clock at the end.
std::uint32_t RunFrames(fake::FakeClock& clock, plat::FramePacer& pacer, int frames,
                        const std::vector<std::uint32_t>& workMs) {
    for (int i = 0; i < frames; ++i) {
        clock.Advance(workMs[static_cast<size_t>(i) % workMs.size()]);
        pacer.Pace();
    }
    return clock.now;
}

TEST(FramePacer, IdleFramesAtSixtyHertzSleepSixteenOrSeventeenMilliseconds) {
    fake::FakeClock clock;
    plat::FramePacer pacer(clock, 60);
    RunFrames(clock, pacer, 6, {0});
    // 40 ms of remainder per frame: the second and third frame of every three get one more.
    EXPECT_EQ(clock.delays, (std::vector<int>{16, 17, 17, 16, 17, 17}));
}

TEST(FramePacer, SixtyFramesTakeOneSecondWhenTheWorkFits) {
    struct Case { const char* name; std::vector<std::uint32_t> work; };
    const Case cases[] = {
        {"no work", {0}},
        {"steady work", {5}},
        {"uneven work", {0, 15, 3, 9}},
        {"work just fitting", {16}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake::FakeClock clock;
        const std::uint32_t start = clock.now;
        plat::FramePacer pacer(clock, 60);
        EXPECT_EQ(RunFrames(clock, pacer, 60, c.work), start + 1000);
        EXPECT_EQ(RunFrames(clock, pacer, 60, c.work), start + 2000);
    }
}

TEST(FramePacer, LateFrameRestartsTheScheduleWithoutCatchingUp) {
    fake::FakeClock clock;
    const std::uint32_t start = clock.now;
    plat::FramePacer pacer(clock, 60);
    pacer.Pace();  // due at +16
    pacer.Pace();  // due at +33
    ASSERT_EQ(clock.now, start + 33);

    clock.Advance(40);  // the third frame was due at +50 and is ready at +73
    EXPECT_EQ(pacer.Pace(), 0);
    EXPECT_EQ(clock.delays.size(), 2u) << "a late frame must not sleep at all";
    EXPECT_EQ(pacer.NextTime(), start + 73);

    // From +73 the frames follow the usual spacing again, not the old schedule: the remainder
    // kept counting, so the fourth frame of the sequence gets 16 and then 17, 17.
    RunFrames(clock, pacer, 3, {0});
    EXPECT_EQ(clock.delays, (std::vector<int>{16, 17, 16, 17, 17}));
    EXPECT_EQ(clock.now, start + 73 + 50);
}

TEST(FramePacer, FrameExactlyOnTimeDoesNotSleep) {
    fake::FakeClock clock;
    const std::uint32_t start = clock.now;
    plat::FramePacer pacer(clock, 60);
    clock.Advance(16);
    EXPECT_EQ(pacer.Pace(), 0);
    EXPECT_TRUE(clock.delays.empty());
    EXPECT_EQ(pacer.NextTime(), start + 16);
}

TEST(FramePacer, KeepsPacingAcrossTheClockWrapping) {
    fake::FakeClock clock;
    clock.now = 0xFFFFFFFFu - 20;
    plat::FramePacer pacer(clock, 60);
    RunFrames(clock, pacer, 60, {2});
    EXPECT_EQ(clock.delays.front(), 14);
    EXPECT_EQ(std::accumulate(clock.delays.begin(), clock.delays.end(), 0), 1000 - 60 * 2);
    EXPECT_EQ(clock.now, 1000u - 21u);
}

TEST(FramePacer, OtherRatesSpreadTheirRemainder) {
    struct Case { int hz; std::vector<int> delays; };
    const Case cases[] = {
        {50, {20, 20, 20, 20}},          // divides 1000 evenly
        {75, {13, 13, 14, 13, 13, 14}},  // 1000 = 75 * 13 + 25
        {1000, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hz);
        fake::FakeClock clock;
        plat::FramePacer pacer(clock, c.hz);
        RunFrames(clock, pacer, static_cast<int>(c.delays.size()), {0});
        EXPECT_EQ(clock.delays, c.delays);
    }
}

TEST(FramePacer, ZeroRateDoesNotPace) {
    fake::FakeClock clock;
    const std::uint32_t start = clock.now;
    plat::FramePacer pacer(clock, 0);
    EXPECT_EQ(pacer.Pace(), 0);
    EXPECT_TRUE(clock.delays.empty());
    EXPECT_EQ(clock.now, start);
}

}  // namespace
