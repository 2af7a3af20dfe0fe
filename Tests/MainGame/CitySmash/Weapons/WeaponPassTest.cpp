/*
 * Flies the bomber and the helicopter over the city in fixed steps and checks their path, their
 * drops or shots and their return to the pool. Weapon() spawns a weapon from a template of its
 * own, the test sets its fields and calls StartFly, and RunPass steps until the object is
 * inactive. The payload they release carries SpawnCounter, whose static list of times is what the
 * tests count and compare.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "Engine/Core/Time.h"
#include "MainGame/Scripts/CitySmash/Weapons/BomberController.h"
#include "MainGame/Scripts/CitySmash/Weapons/HelicopterController.h"
#include "MainGame/Scripts/CitySmash/Weapons/WeaponPass.h"
#include "MainGame/Scripts/Utils/SimplePool.h"
#include "Tests/MainGame/CitySmash/CityObjectsFixture.h"

namespace {

using namespace CitySmash;

// Counts the instances its template hands out.
class SpawnCounter : public Engine::Behaviour {
public:
    // Shared by all copies and kept between tests, so SetUp and each case of a table clear it
    // before counting.
    static inline std::vector<double> spawnedAt;
    void OnEnable() override { spawnedAt.push_back(Engine::Time::time()); }
};

class WeaponPassTest : public CityObjectsFixture {
protected:
    void SetUp() override {
        CityObjectsFixture::SetUp();
        SpawnCounter::spawnedAt.clear();
        payload = Engine::GameObject::CreateTemplate("payload");
        payload->AddComponent<SpawnCounter>();
    }
    template <class T>
    T* Weapon() {
        auto t = Engine::GameObject::CreateTemplate("pass" + std::to_string(templates.size()));
        t->AddComponent<T>();
        // The list holds a share in the template for the length of the test; its size also numbers
        // the next name.
        templates.push_back(t);
        return SimplePool::Spawn(t, {500, 0, 500}, glm::quat(1, 0, 0, 0))->template GetComponent<T>();
    }
    // Runs until the weapon is back in the pool (at most `seconds`).
    static void RunPass(Engine::Behaviour* w, double seconds = 30) {
        for (int i = 0; i < int(seconds / 0.02) && w->gameObject()->activeSelf(); ++i) Fixed();
    }
    std::shared_ptr<Engine::GameObject> payload;
    std::vector<std::shared_ptr<Engine::GameObject>> templates;
};

TEST_F(WeaponPassTest, ThePassCrossesTheCentreAndTheTarget) {
    auto close = [](glm::vec3 a, glm::vec3 b) { return glm::distance(a, b) < 1e-4f; };
    EXPECT_TRUE(close(WeaponPass::Start({30, 0, 40}, 7), {-48, 7, -64}));
    EXPECT_TRUE(close(WeaponPass::End({30, 0, 40}, 7), {48, 7, 64}));
    // A target over the centre still gets a heading, and no NaN.
    EXPECT_TRUE(close(WeaponPass::Start({0, 5, 0}, 7), {-80, 7, 0}));

    auto* bomber = Weapon<BomberController>();
    bomber->speed = 80;
    bomber->heightFlying = 7;
    bomber->StartFly({30, 0, 40});
    EXPECT_TRUE(close(bomber->transform()->position(), {-48, 7, -64}));
    // Half a second at speed 80 is 40 of the 160 units, so the bomber is still in mid-pass.
    Fixed(25);
    // On the line, heading along it.
    const glm::vec3 p = bomber->transform()->position();
    // Zero for points on the line through the centre along (0.6, 0.8): the start gives -48 * 0.8 +
    // 64 * 0.6 = 0.
    EXPECT_NEAR(p.x * 0.8f - p.z * 0.6f, 0, 0.05f);
    EXPECT_NEAR(p.y, 7, 0.05f);
    EXPECT_GT(p.x, -48);
    EXPECT_NEAR(glm::distance(bomber->transform()->forward(), glm::vec3(0.6f, 0, 0.8f)), 0, 0.05f);
    RunPass(bomber, 3);
    EXPECT_FALSE(bomber->gameObject()->activeSelf());
}

TEST_F(WeaponPassTest, TheBomberDropsFiveBombsAQuarterSecondApartNearItsTarget) {
    // Beyond 80 out the pass ends first: the drop stops with it; beyond 100 none starts.
    struct Case {
        glm::vec3 target;
        size_t minBombs, maxBombs;
    };
    for (const Case& c : {Case{{30, 0, 40}, 5, 5}, Case{{99, 0, 0}, 1, 4}, Case{{0, 0, -101}, 0, 0}}) {
        SpawnCounter::spawnedAt.clear();
        auto* bomber = Weapon<BomberController>();
        bomber->bombPrefab = payload;
        bomber->speed = 20;
        bomber->StartFly(c.target);
        RunPass(bomber);
        const size_t n = SpawnCounter::spawnedAt.size();
        EXPECT_GE(n, c.minBombs) << c.target.x << "," << c.target.z;
        EXPECT_LE(n, c.maxBombs) << c.target.x << "," << c.target.z;
        for (size_t i = 1; i < n; ++i) {
            // A quarter second is 12.5 steps of 0.02, so a gap comes out as 0.24 or 0.26; the
            // tolerance allows one step.
            EXPECT_NEAR(SpawnCounter::spawnedAt[i] - SpawnCounter::spawnedAt[i - 1], 0.25, 0.021);
        }
    }
}

TEST_F(WeaponPassTest, TheHelicopterFiresTwentyVolleysOfOneBulletPerMuzzle) {
    struct Case {
        glm::vec3 target;
        size_t minBullets, maxBullets;
    };
    // Twenty volleys from two muzzles make 40 bullets. A target 119 out lies past the pass's end
    // at 80, so the firing is cut short; at 121 it does not begin.
    for (const Case& c : {Case{{10, 0, 0}, 40, 40}, Case{{0, 0, 119}, 2, 38}, Case{{121, 0, 0}, 0, 0}}) {
        SpawnCounter::spawnedAt.clear();
        auto* heli = Weapon<HelicopterController>();
        // The helicopter is new in each case, so its muzzle list starts empty and ends with two.
        for (int m = 0; m < 2; ++m) {
            heli->pointSpawnBullet.push_back(Engine::GameObject::Create("muzzle", heli->transform())->transform());
        }
        heli->bulletPrefab = payload;
        heli->speed = 10;
        heli->fireRate = 0.1f;
        heli->StartFly(c.target);
        RunPass(heli, 40);
        const size_t n = SpawnCounter::spawnedAt.size();
        EXPECT_GE(n, c.minBullets) << c.target.x << "," << c.target.z;
        EXPECT_LE(n, c.maxBullets) << c.target.x << "," << c.target.z;
        // An odd count would mean a volley that was cut off between the two muzzles.
        EXPECT_EQ(n % 2, 0u);
    }
}

TEST_F(WeaponPassTest, ARestartEndsThePassAndItsAttack) {
    auto* bomber = Weapon<BomberController>();
    bomber->bombPrefab = payload;
    bomber->StartFly({10, 0, 0});
    Fixed(3);
    events->onRestartCityDestroy.Invoke();
    EXPECT_FALSE(bomber->gameObject()->activeSelf());
    // Six more seconds of steps show that the drop does not go on after the weapon was put away.
    Fixed(300);
    EXPECT_TRUE(SpawnCounter::spawnedAt.empty());
}

} // namespace
