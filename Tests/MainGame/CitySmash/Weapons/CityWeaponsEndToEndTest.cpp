#include <gtest/gtest.h>

#include "Engine/Render/RenderSettings.h"
#include "MainGame/Scripts/Config/GameConfig.h"
#include "Tests/MainGame/CitySmash/CityFixture.h"

namespace {

class CityWeaponsEndToEndTest : public CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        Enter();
        ASSERT_EQ(ground().GetBlock(kCell), 17);
    }
    // Frames until the block under the tapped point is gone (at most `seconds`).
    bool RunUntilCarved(double seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            Step(1.0 / 60);
            if (ground().GetBlock(kCell) != 17) return true;
        }
        return false;
    }
    static bool Same(const Engine::Color& a, const Engine::Color& b) {
        return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f;
    }
    // A plain concrete block of the first city, under the tapped point.
    static constexpr glm::ivec3 kCell{0, -1, 0};
    const glm::vec3 target{0.5f, 0, 0.5f};
};

TEST_F(CityWeaponsEndToEndTest, ARocketTappedOnTheCityCarvesTheGroundThereAndAResetRestoresIt) {
    // The map's buildings (placed half a second after entry) stand around the centre, a tower
    // beside the tapped point: with them out of the way the rocket's path ends on the ground
    // under the tap.
    Frames(45);
    ASSERT_FALSE(MapRoots().empty());
    for (Engine::GameObject* map : MapRoots()) map->SetActive(false);
    vars().weaponCitySmashSelected = WeaponCitySmash::Rocket;
    TapWorld(target);
    EXPECT_TRUE(RunUntilCarved(2.5));
    mgr->ResetGame();
    Frames(4);
    EXPECT_EQ(ground().GetBlock(kCell), 17);
}

TEST_F(CityWeaponsEndToEndTest, TheNuclearBombFallsCarvesAndSetsTheSkyBurningUntilTheReset) {
    EXPECT_TRUE(Same(Engine::RenderSettings::ambientLight(), GameConfig::ColorDefaultEnvironment));
    const glm::ivec3 wide{20, -1, 0};
    const int wideBefore = ground().GetBlock(wide);
    ASSERT_NE(wideBefore, 0);
    vars().weaponCitySmashSelected = WeaponCitySmash::NuclearBomb;
    TapWorld(target);
    EXPECT_TRUE(RunUntilCarved(6));
    EXPECT_TRUE(Same(Engine::RenderSettings::ambientLight(), GameConfig::ColorFireEnvironment));
    // The crater reaches far beyond a rocket's.
    EXPECT_NE(ground().GetBlock(wide), wideBefore);
    mgr->ResetGame();
    Frames(4);
    EXPECT_TRUE(Same(Engine::RenderSettings::ambientLight(), GameConfig::ColorDefaultEnvironment));
    EXPECT_EQ(ground().GetBlock(kCell), 17);
}

} // namespace
