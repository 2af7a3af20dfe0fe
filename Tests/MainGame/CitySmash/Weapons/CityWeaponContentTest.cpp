/*
 * Checks that the weapon templates handed out by the prefab manager are wired up: controllers,
 * payload prefabs, colliders, layers and child parts. Payloads are read from the templates
 * themselves, while references a controller holds to its own parts are checked on a fresh
 * instance. Nothing is stepped or fired here; the checks cover the setup that the weapons rely on
 * once they are in use.
 */
#include <gtest/gtest.h>

#include "Engine/Physics3D/Collider.h"
#include "Engine/Physics3D/Rigidbody.h"
#include "MainGame/Scripts/CitySmash/Weapons/AsteroidCTSController.h"
#include "MainGame/Scripts/CitySmash/Weapons/BaseBulletController.h"
#include "MainGame/Scripts/CitySmash/Weapons/BlackHoleControllerCTS.h"
#include "MainGame/Scripts/CitySmash/Weapons/DampTail.h"
#include "MainGame/Scripts/CitySmash/Weapons/FireDragonAnimEvent.h"
#include "MainGame/Scripts/CitySmash/Weapons/FireDragonController.h"
#include "MainGame/Scripts/CitySmash/Weapons/FlameDragonParticleController.h"
#include "MainGame/Scripts/CitySmash/Weapons/RhinoController.h"
#include "MainGame/Scripts/CitySmash/Weapons/TornadoController.h"
#include "MainGame/Scripts/Effect/MySpawnParticle.h"
#include "MainGame/Scripts/CitySmash/Weapons/BomberController.h"
#include "MainGame/Scripts/CitySmash/Weapons/HelicopterController.h"
#include "MainGame/Scripts/CitySmash/Weapons/NuclearBombController.h"
#include "MainGame/Scripts/CitySmash/Weapons/RocketController.h"
#include "MainGame/Scripts/Manager/PrefabsMgr.h"
#include "Tests/MainGame/CitySmash/CityObjectsFixture.h"

namespace {

using namespace CitySmash;

class CityWeaponContentTest : public CityObjectsFixture {
protected:
    // Needs GameMgr::instance and its prefabMgr to be in place. The result may be empty, so each
    // test asserts it before reaching into the template.
    static const std::shared_ptr<Engine::GameObject>& Weapon(WeaponCitySmash w) {
        return GameMgr::instance->prefabMgr->GetWeaponCitySmash(w);
    }
};

TEST_F(CityWeaponContentTest, TheProjectileTemplatesCarryTheirWeaponsAndPayloads) {
    using W = WeaponCitySmash;
    const auto& rocket = Weapon(W::Rocket);
    ASSERT_TRUE(rocket);
    EXPECT_TRUE(rocket->GetComponent<RocketController>()->prefab_explosion);
    EXPECT_NE(rocket->GetComponent<Engine::Rigidbody>(), nullptr);
    const auto& meteor = Weapon(W::Meteroid);
    ASSERT_TRUE(meteor);
    EXPECT_TRUE(meteor->GetComponent<AsteroidCTSController>()->prefab_explosion);
    // A meteor that grazes a roof flies on: it must fall to reach the ground it carves.
    EXPECT_TRUE(meteor->GetComponent<Engine::Rigidbody>()->useGravity());
    const auto& nuke = Weapon(W::NuclearBomb);
    ASSERT_TRUE(nuke);
    // The rocket, the meteor and the nuclear bomb each carry an explosion prefab of their own, so
    // each controller is checked separately.
    EXPECT_TRUE(nuke->GetComponent<NuclearBombController>()->prefab_explosion);

    // The pooled instances find their parts.
    const auto& bomberTemplate = Weapon(W::Bomber);
    ASSERT_TRUE(bomberTemplate);
    // An instance rather than the template, because trFirepoint has to be set on the copy that
    // will fly.
    Engine::GameObject* bomberObject = Engine::Object::Instantiate(bomberTemplate.get());
    auto* bomber = bomberObject->GetComponent<BomberController>();
    ASSERT_TRUE(bomber->bombPrefab);
    EXPECT_NE(bomber->trFirepoint, nullptr);
    EXPECT_NE(bomber->bombPrefab->GetComponent<BombController>(), nullptr);
    // Crossing the 160-unit pass takes about 4 s.
    EXPECT_NEAR(160 / bomber->speed, 4, 0.5f);

    const auto& heliTemplate = Weapon(W::Helicopter);
    ASSERT_TRUE(heliTemplate);
    auto* heli = Engine::Object::Instantiate(heliTemplate.get())->GetComponent<HelicopterController>();
    // Asserted, not just expected, because the next check indexes the list.
    ASSERT_EQ(heli->pointSpawnBullet.size(), 2u);
    EXPECT_NE(heli->pointSpawnBullet[0], nullptr);
    ASSERT_TRUE(heli->bulletPrefab);
    auto* bullet = heli->bulletPrefab->GetComponent<BaseBulletController>();
    ASSERT_NE(bullet, nullptr);
    EXPECT_TRUE(bullet->explosionEffect);
    // A trigger detects an overlap without being pushed back, so a bullet can already be slightly
    // inside what it hits when the contact is reported.
    EXPECT_TRUE(heli->bulletPrefab->GetComponent<Engine::Collider>()->isTrigger());
    // Bullets and bombs belong to different layers, so a layer rule meant for one does not cover
    // the other.
    EXPECT_EQ(heli->bulletPrefab->layer(), Layer("Bullet"));
    EXPECT_EQ(bomber->bombPrefab->layer(), Layer("Weapon"));
}

TEST_F(CityWeaponContentTest, TheCreatureTemplatesFindTheirPartsWhenPooled) {
    using W = WeaponCitySmash;
    const auto& dragonTemplate = Weapon(W::Dragon);
    ASSERT_TRUE(dragonTemplate);
    auto* dragon = Engine::Object::Instantiate(dragonTemplate.get())->GetComponent<FireDragonController>();
    EXPECT_NE(dragon->m_animator, nullptr);
    ASSERT_NE(dragon->flameParticle, nullptr);
    EXPECT_TRUE(dragon->flameParticle->particlePrefab);
    // The controller must sit on the root of the flame prefab: GetComponent is called on the
    // prefab itself, unlike the child searches used for the relay and the tails.
    EXPECT_NE(dragon->flameParticle->particlePrefab->GetComponent<FlameDragonParticleController>(), nullptr);
    EXPECT_EQ(dragon->trTails.size(), 4u);
    auto* relay = dragon->GetComponentInChildren<FireDragonAnimEvent>();
    ASSERT_NE(relay, nullptr);
    // The relay sits in the dragon's hierarchy and must point at the controller of this same
    // instance. A link to the template or to another dragon would send its calls to the wrong
    // object.
    EXPECT_EQ(relay->dragonScript, dragon);
    EXPECT_NE(relay->soundWingFlap, nullptr);
    EXPECT_NE(relay->soundFlameThrower, nullptr);
    // A separate count from trTails: that list holds four transforms, while only two DampTail
    // components exist in the hierarchy.
    EXPECT_EQ(dragon->GetComponentsInChildren<DampTail>().size(), 2u);

    const auto& rhinoTemplate = Weapon(W::Rhino);
    ASSERT_TRUE(rhinoTemplate);
    auto* rhino = Engine::Object::Instantiate(rhinoTemplate.get())->GetComponent<RhinoController>();
    EXPECT_NE(rhino->m_animator, nullptr);
    // Both links are checked on the instance, as with the dragon, since the template alone would
    // not show that a copy finds its own animator and body.
    EXPECT_NE(rhino->m_rigibody, nullptr);

    const auto& tornadoTemplate = Weapon(W::Tornado);
    ASSERT_TRUE(tornadoTemplate);
    auto* tornado = Engine::Object::Instantiate(tornadoTemplate.get())->GetComponent<TornadoController>();
    EXPECT_EQ(tornado->particles.size(), 2u);
    // As a trigger the funnel can overlap buildings instead of colliding with them as a solid
    // body.
    EXPECT_TRUE(tornado->GetComponent<Engine::Collider>()->isTrigger());

    const auto& holeTemplate = Weapon(W::BlackHole);
    ASSERT_TRUE(holeTemplate);
    auto* hole = Engine::Object::Instantiate(holeTemplate.get())->GetComponent<BlackHoleControllerCTS>();
    // The exact count catches a child that is lost or added when the template is copied.
    EXPECT_EQ(hole->trChilds.size(), 3u);
}

} // namespace
