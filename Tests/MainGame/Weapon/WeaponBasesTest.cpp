/*
 * Tests what the weapons have in common: a planet reset pools them, their reset handlers go away
 * with them, and no instance enters its pool twice. The first part spawns one instance per kind
 * from a single list of templates, resets and counts handlers over several rounds. The second part
 * fires plain bullets at terrain, shields and empty space and reads the outcome from the recorded
 * dig calls, the spawn log and the bullet's active flag.
 */
#include <gtest/gtest.h>

#include "MainGame/Scripts/Weapon/AsteroidController.h"
#include "MainGame/Scripts/Weapon/AsteroidExplosionController.h"
#include "MainGame/Scripts/Weapon/BaseBullet.h"
#include "MainGame/Scripts/Weapon/BigRocketController.h"
#include "MainGame/Scripts/Weapon/BlackholeController.h"
#include "MainGame/Scripts/Weapon/DebrisController.h"
#include "MainGame/Scripts/Weapon/DigmachineController.h"
#include "MainGame/Scripts/Weapon/ElectricBomb.h"
#include "MainGame/Scripts/Weapon/ElectricExplosionEffect.h"
#include "MainGame/Scripts/Weapon/RocketController.h"
#include "MainGame/Scripts/Weapon/ShipSawController.h"
#include "Tests/MainGame/Weapon/WeaponFixture.h"

namespace WeaponTest {
namespace {

using Engine::GameObject;

class WeaponBasesTest : public WeaponFixture {
protected:
    // One template of every weapon, bullet and effect class of the mode.
    std::vector<std::shared_ptr<GameObject>> EveryKind() {
        // The order is part of the contract: the reset test starts weapons by index, with 0 the
        // meteorite, 2 the small rocket, 3 the bomb, 9 the dig machine and 10 the saw. A new kind
        // belongs at the end, or those indices must change with it.
        std::vector<std::shared_ptr<GameObject>> all;
        auto [meteorite, m] = Projectile<AsteroidController>("Meteorite", LayermaskMgr::Layer_Weapon);
        m->explosionPrefab = Effect("AsteroidBlast");
        Child(meteorite, "model");
        all.push_back(meteorite);
        all.push_back(Projectile<BigRocketController>("BigRocket", LayermaskMgr::Layer_Weapon).first);
        all.push_back(Projectile<RocketController>("SmallRocket", LayermaskMgr::Layer_Weapon, 0.5f, true).first);
        all.push_back(Projectile<ElectricBomb>("Bomb", LayermaskMgr::Layer_Weapon).first);
        all.push_back(Projectile<BaseBullet>("Bullet", LayermaskMgr::Layer_Bullet, 0.3f, false, true).first);
        all.push_back(Projectile<DebrisController>("Debris", LayermaskMgr::Layer_Debris, 0.5f, true).first);
        auto blast = Engine::GameObject::CreateTemplate("Blast");
        blast->AddComponent<AsteroidExplosionController>();
        all.push_back(blast);
        auto growing = Engine::GameObject::CreateTemplate("Growing");
        growing->AddComponent<ElectricExplosionEffect>();
        all.push_back(growing);
        auto hole = Engine::GameObject::CreateTemplate("BlackHole");
        hole->AddComponent<BlackholeController>();
        all.push_back(hole);
        auto drill = Engine::GameObject::CreateTemplate("DigMachine");
        // The named children are put in place before the controller that goes with them, and
        // likewise the spark of the saw below.
        for (const char* part : {"wing", "body", "pointDig"}) Child(drill, part);
        Child(drill, "effectDig")->AddComponent<Engine::ParticleSystem>();
        drill->AddComponent<DigmachineController>();
        all.push_back(drill);
        auto saw = Engine::GameObject::CreateTemplate("ShipSaw");
        Child(saw, "spark")->AddComponent<Engine::ParticleSystem>();
        saw->AddComponent<ShipSawController>();
        all.push_back(saw);
        for (auto& t : all) keep.push_back(t);
        return all;
    }
    std::vector<std::shared_ptr<GameObject>> keep;
};

TEST_F(WeaponBasesTest, APlanetResetPoolsEveryLiveInstanceAndLeavesNoHandlerBehind) {
    const auto kinds = EveryKind();
    const int before = ResetHandlers();
    // From the second round on, the instances come from the pools. A handler that is added twice
    // or not removed on reuse would show up there, though the first round passed.
    for (int round = 0; round < 3; ++round) {
        std::vector<GameObject*> live;
        for (size_t i = 0; i < kinds.size(); ++i) {
            // Placed 10 units apart from x = 200 to x = 300, so the eleven instances start clear
            // of one another and of the planet's centre.
            live.push_back(SimplePool::Spawn(kinds[i], {200.0f + 10 * float(i), 0, 0}, glm::quat(1, 0, 0, 0)));
        }
        // These five are set going, so the reset also meets weapons in the middle of their
        // movement and not just idle ones.
        live.front()->GetComponent<AsteroidController>()->SetVelocity({0, 0, 0});
        live.at(2)->GetComponent<RocketController>()->FlyToTarget({0, 0, 0}, {1, 0, 0});
        live.at(3)->GetComponent<ElectricBomb>()->FlyToTarget({0, 0, 0});
        live.at(9)->GetComponent<DigmachineController>()->StartMove({0, 0, 0});
        live.at(10)->GetComponent<ShipSawController>()->StartMove({0, 0, 0});
        Step(3);
        EXPECT_EQ(ResetHandlers(), before + int(kinds.size())) << "one subscription per live instance";
        ResetPlanet();
        for (GameObject* go : live) EXPECT_FALSE(go->activeSelf()) << go->name() << " in round " << round;
        EXPECT_EQ(ResetHandlers(), before);
        // Runs a few frames with everything pooled, giving leftover work a chance to show itself
        // in the counts that follow.
        Step(3);
    }
    EXPECT_EQ(ResetHandlers(), before) << "three spawn-and-reset rounds";
}

TEST_F(WeaponBasesTest, AResetAndASelfReturnInOneFramePoolTheWeaponOnce) {
    auto [t, meteorite] = Projectile<AsteroidController>("Meteorite", LayermaskMgr::Layer_Weapon);
    Child(t, "model");
    meteorite->explosionPrefab = Effect("AsteroidBlast");
    AsteroidController* m = SpawnAt<AsteroidController>(t, {0, 0, 0});
    // Called by hand with an empty collision and with no step before the reset, so the weapon's
    // own return, the reset and a late second collision all fall in one frame.
    m->OnCollisionEnter(Engine::Collision{});
    ResetPlanet();
    m->OnCollisionEnter(Engine::Collision{});
    EXPECT_EQ(SimplePool::FindPool(t.get())->inactive.size(), 1u);
    GameObject* again = SimplePool::Spawn(t, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    // If the pool had held the meteorite twice, both spawns would hand out the same object and two
    // users would share it.
    GameObject* fresh = SimplePool::Spawn(t, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(again, m->gameObject());
    EXPECT_NE(fresh, again) << "the pool held the meteorite once";
}

class BulletTest : public WeaponBasesTest {
protected:
    // A bullet template that flies along +x (rotation given at spawn) at 40 units per second.
    BaseBullet* Fire(const glm::vec3& from) {
        // Built once per test, so all its shots come from one pool and a later shot may be an
        // earlier one reused.
        if (!bulletTemplate) {
            auto [t, b] = Projectile<BaseBullet>("Bullet", LayermaskMgr::Layer_Bullet, 0.3f, false, true);
            b->speed = 40;
            b->radiusHole = 2;
            b->explosionEffect = Effect("BulletBlast");
            bulletTemplate = t;
        }
        return SpawnAt<BaseBullet>(bulletTemplate, from, glm::quatLookAtLH(glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)));
    }
    std::shared_ptr<GameObject> bulletTemplate;
};

TEST_F(BulletTest, ABulletDigsAtItsPositionOrDamagesAShieldAndEndsWithItsExplosion) {
    FillPlanet(10);
    BaseBullet* b = Fire({-30, 0.5f, 0.5f});
    // The surface at x = -9 is 21 units away, about 0.53 s at speed 40, so the bullet has ample
    // time to hit and be pooled.
    StepSeconds(1.5);
    EXPECT_FALSE(b->gameObject()->activeSelf());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(calls[0].position.x, -9, 1.0f) << "where it met the planet's surface (x = -9)";
    EXPECT_EQ(calls[0].radius, 2);
    EXPECT_TRUE(calls[0].refresh);
    EXPECT_EQ(SpawnLog::Count("BulletBlast"), 1);

    // The shield is tried with and without its weapon component. In the second case Shield() gives
    // null and there is no damage to read, but the bullet must still explode, dig nothing and go
    // back to its pool.
    for (const bool withWeapon : {true, false}) {
        calls.clear();
        SpawnLog::entries.clear();
        // A bullet on the "Bullet" layer meets no weapon: the shield must be on another layer.
        ShieldWeapon* shield = Shield({0, 40, 0}, withWeapon);
        GameObject* shieldObject = Engine::GameObject::Find("Shield");
        shieldObject->SetLayer(0);
        BaseBullet* shot = Fire({-10, 40, 0});
        // In 0.5 s the bullet can cover 20 units, twice the way to the shield's centre. At y = 40
        // it is well above the planet of radius 10, so a dig call could not come from the ground.
        StepSeconds(0.5);
        EXPECT_FALSE(shot->gameObject()->activeSelf());
        EXPECT_TRUE(calls.empty()) << "a shield is not dug";
        EXPECT_EQ(SpawnLog::Count("BulletBlast"), 1);
        if (shield) {
            EXPECT_EQ(shield->damage, std::vector<float>{20});
        }
        // Removed at once, because the next round looks its shield up by the same name.
        Engine::Object::DestroyImmediate(shieldObject);
    }
}

TEST_F(BulletTest, BulletsPassWeaponsAndArePooledOnceTheyHaveMissedEverything) {
    Shield({0, 0, 0});  // on the "Weapon" layer
    BaseBullet* b = Fire({-20, 0, 0});
    // After 2 s the bullet is at x = 60, well past the weapon at the origin.
    StepSeconds(2);
    EXPECT_TRUE(b->gameObject()->activeSelf()) << "flew through the weapon";
    EXPECT_TRUE(calls.empty());
    // 40 units per second: past 400 from the centre at about 10.5 s.
    StepSeconds(8);
    EXPECT_TRUE(b->gameObject()->activeSelf());
    // At 10 s it was at x = 380, still inside the limit of 400; at 13 s it would be at 500, so it
    // must have been pooled in between.
    StepSeconds(3);
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_EQ(SpawnLog::Count("BulletBlast"), 0) << "a miss shows nothing";
}

} // namespace
} // namespace WeaponTest
