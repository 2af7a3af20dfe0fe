#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Engine/Render/RenderSettings.h"
#include "MainGame/Scripts/CitySmash/GroupFractionController.h"
#include "MainGame/Scripts/Config/GameConfig.h"
#include "Tests/MainGame/CitySmash/CityFixture.h"
#include "Tests/MainGame/CitySmash/CityFrameFixture.h"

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

// ---------------------------------------------------------------- on the drawn frame

class CityWeaponsFrameTest : public CityFrameFixture {
protected:
    void SetUp() override {
        CityFrameFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        view = RedTower();
        ASSERT_NE(view.tower, nullptr);
        ASSERT_LT(view.upper.y0, view.upper.y1);
    }
    bool TowerBroken() const {
        const auto pieces = view.tower->GetComponentsInChildren<CitySmash::GroupFractionController>();
        return !pieces.empty() && std::all_of(pieces.begin(), pieces.end(), [](auto* p) { return p->isBreaked; });
    }
    static float Distance(glm::vec3 mean, const Engine::Color& c) {
        return glm::distance(mean, 255.0f * glm::vec3(c.r, c.g, c.b));
    }

    TowerView view;
};

// The rocket brings the red tower down and carves the ground at its foot; the nuclear bomb
// turns the whole view orange and digs a far wider crater; the restart shows the first
// picture again.
TEST_F(CityWeaponsFrameTest, ARocketBreaksATowerAndTheNuclearBombBurnsTheViewUntilAReset) {
    const auto first = Frame();
    const int redFirst = CountRed(*first, view.whole), upperFirst = CountRed(*first, view.upper);
    ASSERT_GT(upperFirst, 3000) << "the tower stands in the view";
    const glm::vec3 meanFirst = Mean(*first, Whole());

    // The foot of the tower's near wall. A rocket coming down from behind the tower would meet
    // its roof, out of the ground's reach: the draw puts this one on the camera's side.
    const glm::vec3 wallFoot = kRedTower + glm::vec3(0, 0.7f, -3.2f);
    const glm::ivec3 footCell{0, -1, -6};
    const int footBefore = ground().GetBlock(footCell);
    ASSERT_NE(footBefore, Engine::kNoBlock);
    Engine::Random::InitState(4);
    UseWeapon(WeaponCitySmash::Rocket, OnScreen(wallFoot));
    Engine::GameObject* rocket =
        SimplePool::GetLastActiveobj(prefabs().GetWeaponCitySmash(WeaponCitySmash::Rocket));
    ASSERT_NE(rocket, nullptr);
    ASSERT_LT(rocket->transform()->position().z, wallFoot.z - 10) << "the rocket comes from the camera's side";
    Run(2, 1.0 / 60);
    EXPECT_TRUE(TowerBroken());
    const auto hit = Frame();
    const int upperHit = CountRed(*hit, view.upper);
    EXPECT_LT(upperHit, 0.7 * upperFirst) << "standing tower pixels within 2 s: " << upperFirst << " -> " << upperHit;
    EXPECT_GT(CountChanged(*first, *hit, view.whole, 60), redFirst / 2);
    EXPECT_NE(ground().GetBlock(footCell), footBefore) << "the ground at the tower's foot is carved";

    // The nuclear bomb over the middle of the view: its crater reaches 20 out, where the
    // rocket's left the ground whole.
    const glm::ivec3 wide{20, -1, 0};
    const int wideBefore = ground().GetBlock(wide);
    ASSERT_NE(wideBefore, Engine::kNoBlock);
    const auto beforeBomb = Frame();
    const glm::vec3 meanBefore = Mean(*beforeBomb, Whole());
    UseWeapon(WeaponCitySmash::NuclearBomb, {float(w / 2), float(h / 2)});
    for (int i = 0; i < 6 * 60 && ground().GetBlock(wide) == wideBefore; ++i) Step(1.0 / 60);
    EXPECT_NE(ground().GetBlock(wide), wideBefore) << "the crater is wider than the rocket's";
    Run(0.5, 1.0 / 60);
    const glm::vec3 meanBurning = Mean(*Frame(), Whole());
    EXPECT_GT(meanBurning.r - meanBurning.b, meanBefore.r - meanBefore.b + 50)
        << "mean " << meanBefore.r << "," << meanBefore.g << "," << meanBefore.b << " -> " << meanBurning.r << ","
        << meanBurning.g << "," << meanBurning.b;
    EXPECT_LT(Distance(meanBurning, GameConfig::ColorFireEnvironment),
              Distance(meanBefore, GameConfig::ColorFireEnvironment) - 40);

    // The restart: two seconds on, the picture is the first one again but for the traffic.
    ASSERT_NE(ui->bt_reset, nullptr);
    ui->bt_reset->onClick();
    Run(2, 1.0 / 60);
    const auto again = Frame();
    EXPECT_NEAR(CountRed(*again, view.whole), redFirst, 0.02 * redFirst);
    EXPECT_NEAR(CountRed(*again, view.upper), upperFirst, 0.02 * upperFirst);
    EXPECT_LT(glm::distance(Mean(*again, Whole()), meanFirst), 3.0f);
    EXPECT_LT(CountChanged(*first, *again, Whole(), 60), w * h / 50) << "under 2 % of the frame differs";
    EXPECT_EQ(ground().GetBlock(footCell), footBefore);
    EXPECT_EQ(ground().GetBlock(wide), wideBefore);
}

} // namespace
