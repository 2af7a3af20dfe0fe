/*
 * Checks how UltilsFuntion folds an angle in degrees into the 360 degree range that starts at a
 * given minimum, with tables for common angles and separate cases for huge, infinite and NaN
 * input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "MainGame/Scripts/Utils/UltilsFuntion.h"

namespace {

struct ConvertCase {
    float in;
    float out;
};

// GameMgr::ConvertAngle is NormalizeAngle with the range starting at -180.
TEST(Angles, ConvertAngleTable) {
    // 190 becomes 190 - 360 = -170. Both ends stay as they are: 180 and -180 are the same
    // direction, yet neither is turned into the other.
    const ConvertCase cases[] = {{190, -170},    {-190, 170},     {370, 10},  {-370, -10},
                                 {180, 180},     {-180, -180},    {0, 0},     {190.5f, -169.5f},
                                 {-190.25f, 169.75f}, {720.5f, 0.5f}, {359.5f, -0.5f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(UltilsFuntion::NormalizeAngle(c.in, -180), c.out) << c.in;
    }
}

struct NormalizeCase {
    float in;
    float minRange;
    float out;
};

TEST(Angles, NormalizeAngleTable) {
    // With the range from 0, -30 becomes 330 and 725 loses two turns to give 5.
    const NormalizeCase cases[] = {{370, -180, 10}, {-30, 0, 330}, {400, -180, 40},
                                   {30.5f, 0, 30.5f}, {-360, 0, 0}, {725, 0, 5}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(UltilsFuntion::NormalizeAngle(c.in, c.minRange), c.out)
            << c.in << " from " << c.minRange;
    }
}

TEST(Angles, DefinedForHugeAndNonFiniteInput) {
    // Beyond the 32-bit range every float is whole: the fold is the exact remainder.
    const float huge = 1e20f;
    const float folded = UltilsFuntion::NormalizeAngle(huge, -180);
    EXPECT_GE(folded, -180);
    EXPECT_LE(folded, 180);
    // As a float, 1e20 leaves the remainder 272, which is above 180, so the expected value is 272
    // - 360 = -88.
    EXPECT_FLOAT_EQ(folded, float(std::fmod(double(huge), 360.0)) > 180
                                ? float(std::fmod(double(huge), 360.0)) - 360
                                : float(std::fmod(double(huge), 360.0)));
    const float big = std::numeric_limits<float>::max();
    EXPECT_TRUE(std::isfinite(UltilsFuntion::NormalizeAngle(-big, 0)));
    // Infinity has no remainder, so NaN is the expected answer, not an endless loop or a made-up
    // angle.
    EXPECT_TRUE(std::isnan(UltilsFuntion::NormalizeAngle(std::numeric_limits<float>::infinity(), 0)));
    EXPECT_TRUE(std::isnan(UltilsFuntion::NormalizeAngle(std::numeric_limits<float>::quiet_NaN(), 0)));
    // Just inside and outside the integer range.
    EXPECT_FLOAT_EQ(UltilsFuntion::RemoveWholeTurns(2147483520.0f),
                    2147483520.0f - float(2147483520 / 360 * 360));
    // 2^31 no longer fits a 32-bit int; the remainder is 128.
    EXPECT_FLOAT_EQ(UltilsFuntion::RemoveWholeTurns(2147483648.0f),
                    float(std::fmod(2147483648.0, 360.0)));
}

} // namespace
