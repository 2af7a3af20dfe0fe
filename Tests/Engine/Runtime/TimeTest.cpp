/*
 * Checks how the virtual clock and the frame clocks advance, which values the time settings
 * accept, and what Runtime::Reset restores.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Time.h"
#include "Engine/Runtime/Runtime.h"

using namespace Engine;

namespace {

class TimeTest : public ::testing::Test {
protected:
    void SetUp() override { Runtime::Get().Reset(); }
    void TearDown() override { Runtime::Get().Reset(); }
};

TEST_F(TimeTest, VirtualClockMovesOnlyWithFramesAndNeverRunsBackwards) {
    EXPECT_TRUE(Time::usesVirtualClock());
    EXPECT_EQ(Time::realtimeSinceStartup(), 0.0);
    Runtime::Get().Step(0.25);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 0.25);
    Time::AdvanceRealtime(1.0);
    Time::AdvanceRealtime(-5.0);  // ignored
    // 0.25 s from the frame plus 1.0 s added by hand; the negative advance took nothing away.
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 1.25);
    EXPECT_DOUBLE_EQ(Time::unscaledTime(), 0.25) << "the frame clocks move only with frames";

    Time::UseVirtualClock(false);
    // Switching between the clocks in either direction must carry on from the time already
    // reached, not start again at zero.
    EXPECT_GE(Time::realtimeSinceStartup(), 1.25);
    Time::UseVirtualClock(true);
    EXPECT_GE(Time::realtimeSinceStartup(), 1.25);
}

TEST_F(TimeTest, SettingsKeepTheirRanges) {
    Time::SetTimeScale(-2);
    // A negative scale is held at 0. Below, a fixed step of 0 leaves 0.02, and a target frame rate
    // of 0 reads back as -1.
    EXPECT_EQ(Time::timeScale(), 0.0);
    Time::SetFixedDeltaTime(0);
    EXPECT_EQ(Time::fixedDeltaTime(), 0.02);
    Time::SetTargetFrameRate(90);
    EXPECT_EQ(Time::targetFrameRate(), 90);
    Time::SetTargetFrameRate(0);
    EXPECT_EQ(Time::targetFrameRate(), -1);
    Runtime::Get().Reset();
    EXPECT_EQ(Time::timeScale(), 1.0);
    EXPECT_EQ(Time::frameCount(), 0);
}

} // namespace
