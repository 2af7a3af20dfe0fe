#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "Engine/Render/RenderSettings.h"
#include "MainGame/Scripts/CitySmash/GroupFractionController.h"
#include "MainGame/Scripts/CitySmash/Weapons/FlameDragonParticleController.h"
#include "MainGame/Scripts/CitySmash/Weapons/HelicopterController.h"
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

TEST_F(CityWeaponsEndToEndTest, AHelicopterBulletEndsOnTheGroundWithASmallPitWhereItWentIn) {
    Frames(45);
    for (Engine::GameObject* map : MapRoots()) map->SetActive(false);
    Engine::GameObject* heli = Engine::Object::Instantiate(prefabs().GetWeaponCitySmash(WeaponCitySmash::Helicopter).get());
    const auto bulletTemplate = heli->GetComponent<CitySmash::HelicopterController>()->bulletPrefab;
    ASSERT_TRUE(bulletTemplate);
    Engine::GameObject* bullet =
        SimplePool::Spawn(bulletTemplate, target + glm::vec3(0, 6, 0), Engine::Transform::FromEuler({90, 0, 0}));
    for (int i = 0; i < 60 && bullet->activeSelf(); ++i) Step(1.0 / 60);
    EXPECT_FALSE(bullet->activeSelf());
    // The pit opens at the surface where it went in, though the contact comes a step or two
    // deeper.
    EXPECT_NE(ground().GetBlock(kCell), 17);
    // Radius 2: the cells three out stay.
    EXPECT_EQ(ground().GetBlock(kCell + glm::ivec3(3, 0, 0)), 17);
    EXPECT_EQ(ground().GetBlock(kCell + glm::ivec3(0, 0, -3)), 17);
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

namespace {

// The weapon that flies, rolls or opens over the city: what the frame shows of it, and what it
// leaves behind.
class CityWeaponsInFlightTest : public CityWeaponsFrameTest {
protected:
    void SetUp() override {
        CityWeaponsFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        before = Frame();
        solidBefore = SolidAround(kRedTower, 14);
        damageBefore = PieceDamage();
    }
    // Used by a tap on a world point; the instance it put in the city.
    Engine::GameObject* Use(WeaponCitySmash weapon, glm::vec3 at) {
        UseWeapon(weapon, OnScreen(at));
        return SimplePool::GetLastActiveobj(prefabs().GetWeaponCitySmash(weapon));
    }
    // Solid ground cells in the top three layers of a square around a point.
    int SolidAround(glm::vec3 c, int r) {
        int n = 0;
        for (int x = -r; x <= r; ++x)
            for (int z = -r; z <= r; ++z)
                for (int y = -3; y <= -1; ++y) n += ground().GetBlock({int(c.x) + x, y, int(c.z) + z}) != Engine::kNoBlock;
        return n;
    }
    // The damage the map's building pieces have taken so far.
    float PieceDamage() const {
        float d = 0;
        for (auto* p : mgr->map_obj->GetComponentsInChildren<CitySmash::GroupFractionController>()) d += p->cntDamage;
        return d;
    }
    bool InMiddle(glm::vec3 p) const {
        const glm::vec2 s = OnScreen(p);
        return s.x > 0.2f * float(w) && s.x < 0.8f * float(w) && s.y > 0.2f * float(h) && s.y < 0.8f * float(h);
    }
    // Steps until the weapon is back in its pool (at most `seconds`); every half second while
    // it is in the middle of the view, the frame there is compared with the one before it came.
    // Returns the least share of changed pixels around it, 1 when it never was in the middle.
    float FollowUntilPooled(Engine::GameObject* weapon, double seconds, int* frames = nullptr,
                            const std::function<void()>& eachStep = {}) {
        float least = 1;
        int seen = 0;
        for (int i = 0; i < int(seconds * 60) && weapon->activeSelf(); ++i) {
            Step(1.0 / 60);
            if (eachStep) eachStep();
            if (i % 30 != 29 || !InMiddle(weapon->transform()->position())) continue;
            const Box box = Around(weapon->transform()->position(), 30);
            const float area = float((box.x1 - box.x0 + 1) * (box.y1 - box.y0 + 1));
            least = std::min(least, float(CountChanged(*before, *Frame(), box, 60)) / area);
            ++seen;
        }
        if (frames) *frames = seen;
        return least;
    }

    std::unique_ptr<Engine::Texture2D> before;
    int solidBefore = 0;
    float damageBefore = 0;
    // The street in front of the red tower.
    static constexpr glm::vec3 kRoad{0, 0, -12};
};

TEST_F(CityWeaponsInFlightTest, TheMeteorBreaksTheTowerItFallsOnAndCratersTheGround) {
    Engine::GameObject* meteor = Use(WeaponCitySmash::Meteroid, kRedTower + glm::vec3(0, 0.7f, -3.2f));
    ASSERT_NE(meteor, nullptr);
    for (int i = 0; i < 3 * 60 && meteor->activeSelf(); ++i) Step(1.0 / 60);
    EXPECT_FALSE(meteor->activeSelf()) << "it lands within 3 s";
    EXPECT_TRUE(TowerBroken());
    EXPECT_GT(solidBefore - SolidAround(kRedTower, 14), 200) << "its crater";
    Run(0.5, 1.0 / 60);
    const int upperFirst = CountRed(*before, view.upper), upperNow = CountRed(*Frame(), view.upper);
    EXPECT_LT(upperNow, upperFirst / 3) << upperFirst << " -> " << upperNow;
}

TEST_F(CityWeaponsInFlightTest, TheBomberCrossesTheViewAndItsBombsHitAroundTheTap) {
    Engine::GameObject* bomber = Use(WeaponCitySmash::Bomber, kRoad);
    ASSERT_NE(bomber, nullptr);
    int frames = 0;
    const float shown = FollowUntilPooled(bomber, 8, &frames);
    EXPECT_FALSE(bomber->activeSelf()) << "the pass is over within 8 s";
    EXPECT_GE(frames, 2);
    EXPECT_GT(shown, 0.3f) << "the bomber shows where it flies";
    Run(1, 1.0 / 60);
    EXPECT_GT(solidBefore - SolidAround(kRedTower, 14), 100) << "bomb craters";
    EXPECT_GT(CountChanged(*before, *Frame(), Around(kRoad, 80), 60), 3000);
}

TEST_F(CityWeaponsInFlightTest, TheHelicopterCrossesTheViewAndItsBulletsHitTheBuildings) {
    Engine::GameObject* heli = Use(WeaponCitySmash::Helicopter, kRoad);
    ASSERT_NE(heli, nullptr);
    int frames = 0;
    const float shown = FollowUntilPooled(heli, 12, &frames);
    EXPECT_FALSE(heli->activeSelf()) << "the pass is over within 12 s";
    EXPECT_GE(frames, 2);
    EXPECT_GT(shown, 0.15f) << "the helicopter shows where it flies";
    // Most of its 40 bullets end on building pieces, 60 damage each.
    EXPECT_GE(PieceDamage() - damageBefore, 20 * 60.0f);
}

TEST_F(CityWeaponsInFlightTest, TheDragonFliesInBreathesFireOnTheCityAndLeaves) {
    Engine::GameObject* dragon = Use(WeaponCitySmash::Dragon, kRoad);
    ASSERT_NE(dragon, nullptr);
    int mostFlames = 0;
    int frames = 0;
    const float shown = FollowUntilPooled(dragon, 45, &frames, [&] {
        int n = 0;
        for (Engine::GameObject* r : Engine::GameObject::AllRoots()) {
            n += r->activeSelf() && r->GetComponent<FlameDragonParticleController>() != nullptr;
        }
        mostFlames = std::max(mostFlames, n);
    });
    EXPECT_FALSE(dragon->activeSelf()) << "it has left within 45 s";
    EXPECT_GE(frames, 4);
    EXPECT_GT(shown, 0.3f) << "the dragon shows where it flies";
    EXPECT_GE(mostFlames, 5) << "its breath";
    // The flames reach the buildings below, 90 damage each.
    EXPECT_GE(PieceDamage() - damageBefore, 4 * 90.0f);
}

// The tornado and the black hole stand at the tap, the rhino charges from the camera's side
// toward a point behind the red tower; a restart between them clears each away.
TEST_F(CityWeaponsInFlightTest, TheTornadoRhinoAndBlackHoleShowWhereTheyActUntilARestart) {
    const auto changedAround = [&](Engine::GameObject* weapon) {
        const Box box = Around(weapon->transform()->position(), 30);
        const float area = float((box.x1 - box.x0 + 1) * (box.y1 - box.y0 + 1));
        return float(CountChanged(*before, *Frame(), box, 60)) / area;
    };
    const auto restart = [&] {
        ui->bt_reset->onClick();
        Run(2, 1.0 / 60);
        before = Frame();
        damageBefore = PieceDamage();
        solidBefore = SolidAround(kRedTower, 14);
    };

    Engine::GameObject* tornado = Use(WeaponCitySmash::Tornado, kRoad);
    ASSERT_NE(tornado, nullptr);
    Run(3, 1.0 / 60);
    EXPECT_GT(changedAround(tornado), 0.15f) << "its funnel";
    EXPECT_GT(PieceDamage() - damageBefore, 100.0f) << "what it shakes";
    restart();
    EXPECT_FALSE(tornado->activeSelf());

    const auto broken = [&] {
        int n = 0;
        for (auto* p : mgr->map_obj->GetComponentsInChildren<CitySmash::GroupFractionController>()) n += p->isBreaked;
        return n;
    };
    Engine::GameObject* rhino = Use(WeaponCitySmash::Rhino, {0, 0, 12});
    ASSERT_NE(rhino, nullptr);
    float shown = 0;
    for (int i = 0; i < 6; ++i) {
        Run(1, 1.0 / 60);
        if (InMiddle(rhino->transform()->position())) shown = std::max(shown, changedAround(rhino));
    }
    EXPECT_GT(shown, 0.1f) << "the rhino shows where it runs";
    EXPECT_GE(broken(), 1) << "it charges into the buildings";
    restart();
    EXPECT_FALSE(rhino->activeSelf());

    Engine::GameObject* hole = Use(WeaponCitySmash::BlackHole, kRoad);
    ASSERT_NE(hole, nullptr);
    Run(3, 1.0 / 60);
    EXPECT_GT(changedAround(hole), 0.5f) << "the hole";
    EXPECT_GT(solidBefore - SolidAround(kRedTower, 14), 300) << "its bites into the ground";
    restart();
    EXPECT_FALSE(hole->activeSelf());
    EXPECT_EQ(SolidAround(kRedTower, 14), solidBefore);
}

} // namespace
