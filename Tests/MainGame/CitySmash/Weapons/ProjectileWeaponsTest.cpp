/*
 * Checks the thrown and dropped weapons: how they aim, when they return to the pool, and what a
 * burst or hit does to pieces, loose blocks, cars and animals. Tests spawn from templates through
 * SimplePool, and most blows are delivered by calling the contact handler directly; the falling
 * bomb is the case that meets the ground through the simulation. Expected speeds are compared
 * between light and heavy or near and far targets, which shows the kind of push without fixing its
 * strength. The velocities are read one step after the burst, when the pushes have acted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <glm/geometric.hpp>

#include "Engine/Animation/Animator.h"
#include "Engine/Physics3D/Collision.h"
#include "Engine/Physics3D/SphereCollider.h"
#include "Engine/Render/RenderSettings.h"
#include "MainGame/Scripts/CitySmash/BaseAnimalController.h"
#include "MainGame/Scripts/CitySmash/BaseCarController.h"
#include "MainGame/Scripts/CitySmash/Weapons/AsteroidCTSController.h"
#include "MainGame/Scripts/CitySmash/Weapons/BaseBulletController.h"
#include "MainGame/Scripts/CitySmash/Weapons/BombController.h"
#include "MainGame/Scripts/CitySmash/Weapons/NuclearBombController.h"
#include "MainGame/Scripts/CitySmash/Weapons/ProjectileBlast.h"
#include "MainGame/Scripts/CitySmash/Weapons/ProjectileFlight.h"
#include "MainGame/Scripts/CitySmash/Weapons/RocketController.h"
#include "MainGame/Scripts/Config/GameConfig.h"
#include "MainGame/Scripts/Utils/SimplePool.h"
#include "Tests/MainGame/CitySmash/Weapons/WeaponTargetsFixture.h"

namespace {

using namespace CitySmash;

// Adds projectile templates and small lookups to the fixture's world. Bodies here are left
// non-kinematic, since projectiles move by their own velocity.
class ProjectileWeaponsTest : public WeaponTargetsFixture {
protected:
    // A pooled template of a small ball with a body and the component T.
    template <class T>
    std::shared_ptr<Engine::GameObject> Template(bool trigger = false, bool gravity = false) {
        auto t = Engine::GameObject::CreateTemplate(std::string("weapon") + std::to_string(templates.size()));
        t->SetLayer(Layer("Weapon"));
        auto* body = t->AddComponent<Engine::Rigidbody>();
        body->SetUseGravity(gravity);
        auto* col = t->AddComponent<Engine::SphereCollider>();
        col->SetRadius(0.3f);
        col->SetIsTrigger(trigger);
        t->AddComponent<T>();
        // Keeps an owner for the rest of the test, since many calls pass the template on as a
        // temporary.
        templates.push_back(t);
        return t;
    }
    template <class T>
    T* Spawn(const std::shared_ptr<Engine::GameObject>& t, glm::vec3 at, glm::quat rot = glm::quat(1, 0, 0, 0)) {
        return SimplePool::Spawn(t, at, rot)->GetComponent<T>();
    }
    // The fixture's ground, tagged as the city's ground is.
    static Engine::GameObject* GroundSlab() {
        // Besides returning the slab this tags it, and the bomb test calls it for that effect
        // alone. It gives nullptr if no root has that name, which callers do not check.
        for (Engine::GameObject* r : Engine::GameObject::AllRoots()) {
            if (r->name() != "Ground") continue;
            r->SetTag("ground");
            return r;
        }
        return nullptr;
    }
    // Needs a Rigidbody on the object itself; the result is not looked up on parents or children.
    static glm::vec3 V(Engine::GameObject* go) { return go->GetComponent<Engine::Rigidbody>()->velocity(); }

    std::vector<std::shared_ptr<Engine::GameObject>> templates;
};

TEST_F(ProjectileWeaponsTest, StraightFlightAimsAtTheTargetWithoutSpin) {
    struct Case {
        glm::vec3 from, to;
    };
    // A slanted shot, one straight down and one level. Straight down is the delicate case for a
    // look rotation, because the direction is parallel to the usual up axis.
    for (const Case& c : {Case{{0, 80, 35}, {0, 0, 0}}, Case{{0, 100, 0}, {0, 0, 0}}, Case{{3, 1, 2}, {-4, 1, 9}}}) {
        auto t = Template<RocketController>();
        auto* rocket = Spawn<RocketController>(t, c.from);
        auto* body = rocket->GetComponent<Engine::Rigidbody>();
        // A spin is given beforehand so that the zero checked below can only come from StartFly
        // clearing it.
        body->SetAngularVelocity({1, 2, 3});
        rocket->speed = 40;
        rocket->StartFly(c.to);
        const glm::vec3 dir = glm::normalize(c.to - c.from);
        // Both vectors have length 1, so their distance is 0 exactly when the directions agree,
        // and it can be compared with a plain tolerance.
        EXPECT_NEAR(glm::distance(rocket->transform()->forward(), dir), 0, 1e-4f);
        EXPECT_NEAR(glm::distance(body->velocity(), dir * 40.0f), 0, 1e-3f);
        EXPECT_EQ(body->angularVelocity(), glm::vec3(0));
    }
}

TEST_F(ProjectileWeaponsTest, AProjectileAtItsTargetStaysPutWithoutNaN) {
    auto t = Template<AsteroidCTSController>();
    auto* meteor = Spawn<AsteroidCTSController>(t, {1, 2, 3});
    const glm::quat before = meteor->transform()->rotation();
    // The target is about a millionth away, a different float from 3 and so not an exact match.
    // Dividing by such a length is what the flight has to avoid.
    meteor->StartFly({1, 2, 3.000001f});
    const glm::vec3 v = meteor->GetComponent<Engine::Rigidbody>()->velocity();
    EXPECT_EQ(v, glm::vec3(0));
    const glm::quat q = meteor->transform()->rotation();
    EXPECT_FALSE(std::isnan(q.x) || std::isnan(q.w));
    // Compared exactly: with no usable direction the old rotation must be kept untouched, not
    // recomputed.
    EXPECT_EQ(q, before);
    // The meteor answers the explosion test scene's flight interface.
    EXPECT_NE(meteor->gameObject()->GetComponent<FlyToTarget>(), nullptr);
}

TEST_F(ProjectileWeaponsTest, ProjectilesThatLeaveTheCityGoBackToThePool) {
    // Factories instead of finished templates: the loop below builds a new one for each case, so a
    // projectile kept by an earlier case has no part in the next.
    std::vector<std::function<std::shared_ptr<Engine::GameObject>()>> kinds = {
        [&] { return Template<RocketController>(); }, [&] { return Template<AsteroidCTSController>(); },
        [&] { return Template<BombController>(); }, [&] { return Template<NuclearBombController>(); },
        [&] { return Template<BaseBulletController>(true); }};
    struct Case {
        glm::vec3 at;
        bool kept;
    };
    // The cases bracket the limits: sideways between 149 and 151, below between -24 and -25.5.
    // Above, 60 is kept and 251 is not. The fifth case sits near two side limits at once and must
    // stay.
    const Case cases[] = {{{0, -25.5f, 0}, false}, {{151, 5, 0}, false}, {{0, 5, -151}, false},
                          {{0, 251, 0}, false},    {{149, 60, -149}, true}, {{0, -24, 0}, true}};
    for (size_t k = 0; k < kinds.size(); ++k) {
        for (const Case& c : cases) {
            auto t = kinds[k]();
            Engine::GameObject* go = SimplePool::Spawn(t, c.at, glm::quat(1, 0, 0, 0));
            // A bullet starts moving at its spawn. Stopping the projectile makes the verdict
            // depend on the given position and not on the distance covered in the step.
            go->GetComponent<Engine::Rigidbody>()->SetVelocity(glm::vec3(0));
            Fixed();
            EXPECT_EQ(go->activeSelf(), c.kept) << "kind " << k << " at " << c.at.x << "," << c.at.y << "," << c.at.z;
        }
    }
}

TEST_F(ProjectileWeaponsTest, BombAndRocketPieceDamageFallsOffWithDistance) {
    // With damage 450 and radius 10 the loss is 3 per unit of distance: 15 at 5, 30 at the edge. A
    // piece at the edge still takes 420, so the falloff is mild.
    for (auto [d, expected] : {std::pair{0.0f, 450.0f}, {5.0f, 435.0f}, {10.0f, 420.0f}}) {
        EXPECT_FLOAT_EQ(ProjectileBlast::PieceDamage(450, d, 10), expected) << d;
    }
}

// Lets gravity and the real collision do the work, where the other blast tests call the handler.
// The targets stand 3 from the landing point in different directions, so the sign of one velocity
// component shows that they were pushed outwards.
TEST_F(ProjectileWeaponsTest, ABombFallsFromRestAndBurstsOnceAtItsFirstContact) {
    auto t = Template<BombController>(false, true);
    Engine::GameObject* debris = Loose("debris", {3, 0.5f, 0});
    BaseCarController* car = Car({-3, 0.5f, 0});
    BaseAnimalController* animal = Animal({0, 0.5f, 3});
    Fixed();
    Engine::GameObject* bomb = SimplePool::Spawn(t, {0, 2, 0}, glm::quat(1, 0, 0, 0));
    bomb->GetComponent<Engine::Rigidbody>()->SetVelocity({5, 5, 5});
    // Spawning again takes the same instance back with its speed gone.
    SimplePool::Despawn(bomb);
    bomb = SimplePool::Spawn(t, {0, 2, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(V(bomb), glm::vec3(0));
    // Called for its tagging only; the bomb must find the ground tagged when it lands.
    GroundSlab();
    // At most 100 steps, or 2 s, so a bomb that does not burst fails the next check and does not
    // hang the test.
    for (int i = 0; i < 100 && bomb->activeSelf(); ++i) Fixed();
    EXPECT_FALSE(bomb->activeSelf());
    Fixed();  // the pushes act in the next step
    EXPECT_GT(V(debris).x, 0.1f);
    EXPECT_TRUE(car->isStoped);
    EXPECT_LT(car->GetComponent<Engine::Rigidbody>()->velocity().x, -0.1f);
    EXPECT_TRUE(animal->isDead());
    EXPECT_GT(V(animal->gameObject()).z, 0.1f);
    // One entry means the bomb went back once. A second burst returning it again, or a second
    // instance made by the respawn, would have no place in this count.
    EXPECT_EQ(SimplePool::FindPool(t.get())->inactive.size(), 1u);
}

TEST_F(ProjectileWeaponsTest, TheNuclearBombBreaksPiecesAndSetsTheSkyOnFire) {
    // A step and not a slope: just above 10 gives 0.5, while 10 itself still gets the lower 0.22.
    EXPECT_FLOAT_EQ(ProjectileBlast::NuclearCompression(10.01f), 0.5f);
    EXPECT_FLOAT_EQ(ProjectileBlast::NuclearCompression(10), 0.22f);
    // Sets a known starting colour, so that the fire colour at the end must come from this burst.
    Engine::RenderSettings::SetAmbientLight(GameConfig::ColorDefaultEnvironment);
    GroupFractionController* piece = SettledPiece({4, 0, 0});
    // Loose blocks get a mass-independent push (a plain force would leave the heavy one a tenth
    // as fast; the broken piece adds a small plain push of its own).
    Engine::GameObject* light = Loose("debris", {0, 1, 3});
    Engine::GameObject* heavy = Loose("debris", {0, 1, -3});
    heavy->GetComponent<Engine::Rigidbody>()->SetMass(10);
    Fixed();
    auto t = Template<NuclearBombController>();
    auto* bomb = Spawn<NuclearBombController>(t, {0, 1, 0});
    bomb->damage = 10;
    bomb->radius = 6;
    bomb->OnCollisionEnter(HitBy(GroundSlab()));
    EXPECT_FALSE(bomb->gameObject()->activeSelf());
    EXPECT_TRUE(piece->isBreaked);
    EXPECT_FLOAT_EQ(piece->percentFiring, 15);
    Fixed();
    EXPECT_GT(glm::length(V(light)), 0.1f);
    // The heavy block weighs ten times the light one and lies at the same distance on the other
    // side. It must keep over 0.8 of the light one's speed, where a plain force would leave about
    // 0.1.
    EXPECT_GT(glm::length(V(heavy)), 0.8f * glm::length(V(light)));
    const Engine::Color sky = Engine::RenderSettings::ambientLight();
    EXPECT_FLOAT_EQ(sky.r, GameConfig::ColorFireEnvironment.r);
    EXPECT_FLOAT_EQ(sky.g, GameConfig::ColorFireEnvironment.g);
}

TEST_F(ProjectileWeaponsTest, TheNuclearBombBlowsCarsUpWhateverTheirMassAndPushesAnimalsByTheirs) {
    // Four unit boxes whose near faces are 2.5 from the burst, a light and a heavy of each.
    struct Case {
        BaseCarController* car;
        BaseAnimalController* animal;
        float mass;
    };
    // Cars stand along x and animals along z, 3 from the burst. With half a unit to the near face,
    // the distance is 2.5 for the four of them, so only kind and mass differ.
    const Case cases[] = {{Car({3, 1, 0}), Animal({0, 1, 3}), 1}, {Car({-3, 1, 0}), Animal({0, 1, -3}), 10}};
    for (const Case& c : cases) {
        c.car->GetComponent<Engine::Rigidbody>()->SetMass(c.mass);
        c.animal->GetComponent<Engine::Rigidbody>()->SetMass(c.mass);
    }
    Fixed();
    auto* bomb = Spawn<NuclearBombController>(Template<NuclearBombController>(), {0, 1, 0});
    bomb->damage = 10;
    bomb->radius = 6;
    bomb->OnCollisionEnter(HitBy(GroundSlab()));
    Fixed();
    auto speed = [](Engine::Behaviour* b) { return glm::length(b->GetComponent<Engine::Rigidbody>()->velocity()); };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.car->isStoped);
        EXPECT_TRUE(c.animal->isDead());
        // Cars lean up more: the upward modifier is 2, the animals' 0.5.
        const glm::vec3 carV = c.car->GetComponent<Engine::Rigidbody>()->velocity();
        EXPECT_GT(carV.y, 0.1f * speed(c.car));
    }
    // Cars: a mass-independent push; animals: a plain force.
    EXPECT_NEAR(speed(cases[1].car), speed(cases[0].car), 0.05f * speed(cases[0].car));
    // Ten times the mass under the same force gives a tenth of the speed. The tolerance is a fifth
    // of that expected value.
    EXPECT_NEAR(speed(cases[1].animal), 0.1f * speed(cases[0].animal), 0.02f * speed(cases[0].animal));
    // The car's push reaches 2.5 times as far: at 2.5 it keeps more of its strength.
    const float carShare = 1 - 2.5f / 15, animalShare = 1 - 2.5f / 6;
    // The pair of mass 1 is compared because there a force and a mass-independent push give the
    // same speed, leaving just the falloff to differ.
    EXPECT_NEAR(speed(cases[0].car) / speed(cases[0].animal), carShare / animalShare, 0.1f);
}

TEST_F(ProjectileWeaponsTest, AMeteorSweepsOnceAtItsFirstContactAndEndsOnTheGround) {
    // Radius 12: nearer than 8 force-breaks; the damage 401 breaks any piece it reaches.
    GroupFractionController* near = SettledPiece({2, 0, 0});
    GroupFractionController* far = SettledPiece({0, 0, 9});
    // A shelf holds the high piece up.
    Engine::GameObject* shelf = Engine::GameObject::Create("Shelf");
    shelf->SetLayer(Layer("ground"));
    // The shelf is 1 thick around y = 5.5, so its top is at 6, right under the high piece. That
    // piece is about 9.8 from the meteor, inside the radius of 12, so only its height can spare
    // it.
    shelf->transform()->SetPosition({-6, 5.5f, -6});
    shelf->AddComponent<Engine::BoxCollider>()->SetSize({4, 1, 4});
    GroupFractionController* high = SettledPiece({-6, 6, -6});
    Engine::GameObject* debris = Loose("debris", {-2, 1, 0});
    auto t = Template<AsteroidCTSController>();
    auto* meteor = Spawn<AsteroidCTSController>(t, {0, 1, 0});
    meteor->damage = 401;
    meteor->radius = 12;
    // It grazes a building first: the sweep runs there and it flies on.
    meteor->OnCollisionEnter(HitBy(far->gameObject()));
    Fixed();
    EXPECT_TRUE(meteor->gameObject()->activeSelf());
    EXPECT_TRUE(meteor->isTriggerOnce);
    EXPECT_TRUE(near->isBreaked);
    EXPECT_FLOAT_EQ(near->percentFiring, 9);
    EXPECT_TRUE(far->isBreaked);
    // Both pieces break, but by different routes. The near one, 2 away, is force-broken and set to
    // 9; the far one, 9 away, breaks from damage and gets no fire.
    EXPECT_FLOAT_EQ(far->percentFiring, 0);
    EXPECT_FALSE(high->isBreaked);  // 5 or more above the centre
    EXPECT_LT(V(debris).x, -0.01f);
    // Landing ends it without a second sweep.
    debris->GetComponent<Engine::Rigidbody>()->SetVelocity(glm::vec3(0));
    meteor->OnCollisionEnter(HitBy(GroundSlab()));
    Fixed();
    EXPECT_FALSE(meteor->gameObject()->activeSelf());
    EXPECT_NEAR(glm::length(V(debris)), 0, 1e-4f);
    // The next flight sweeps again.
    meteor = Spawn<AsteroidCTSController>(t, {0, 1, 0});
    EXPECT_FALSE(meteor->isTriggerOnce);
}

TEST_F(ProjectileWeaponsTest, BulletsEndOnPiecesLooseBlocksAndGroundAndPassThroughCarsAndAnimals) {
    GroupFractionController* piece = SettledPiece({0, 0, 20});
    Engine::GameObject* debris = Loose("debris", {5, 1, 0});
    Engine::GameObject* cube = Loose("cube", {-5, 1, 0});
    BaseCarController* car = Car({10, 1, 0});
    BaseAnimalController* animal = Animal({-10, 1, 0});
    Fixed();
    auto t = Template<BaseBulletController>(true);
    t->GetComponent<BaseBulletController>()->speed = 50;
    t->GetComponent<BaseBulletController>()->damage = 7;
    // A turn of 90 degrees about x brings forward from +z to -y, so the bullets point straight
    // down.
    const glm::quat down = Engine::Transform::FromEuler({90, 0, 0});
    struct Case {
        Engine::GameObject* other;
        bool ends;
    };
    // The car is hit through its first child, the part with the collider, as a real contact would
    // report it.
    const Case cases[] = {{piece->gameObject(), true}, {debris, true},           {cube, true},
                          {car->transform()->GetChild(0)->gameObject(), false}, {animal->gameObject(), false},
                          {GroundSlab(), true}};
    for (const Case& c : cases) {
        auto* bullet = Spawn<BaseBulletController>(t, {0, 30, 0}, down);
        // No StartFly is called: a bullet takes its velocity from its speed and rotation as it
        // spawns.
        EXPECT_NEAR(glm::distance(V(bullet->gameObject()), bullet->transform()->forward() * 50.0f), 0, 1e-3f);
        bullet->OnTriggerEnter(c.other->GetComponent<Engine::Collider>());
        EXPECT_EQ(bullet->gameObject()->activeSelf(), !c.ends) << c.other->name();
        if (bullet->gameObject()->activeSelf()) SimplePool::Despawn(bullet->gameObject());
    }
    EXPECT_FLOAT_EQ(piece->cntDamage, BaseBulletController::kPieceDamage);
    // The shot pushes along its own direction with its damage as the speed: 7 straight down. The
    // two blocks differ in name but react alike.
    EXPECT_NEAR(glm::distance(V(debris), glm::vec3(0, -7, 0)), 0, 1e-3f);
    EXPECT_NEAR(glm::distance(V(cube), glm::vec3(0, -7, 0)), 0, 1e-3f);
    // Passing through is not missing: the car is stopped and the animal dies although the bullet
    // flies on.
    EXPECT_TRUE(car->isStoped);
    EXPECT_TRUE(animal->isDead());
}

// The projectiles have been spawned but not launched, and no step runs before the event, so being
// spawned must be enough for the restart to reach them.
TEST_F(ProjectileWeaponsTest, ARestartReturnsEveryLiveProjectile) {
    std::vector<Engine::GameObject*> live = {
        SimplePool::Spawn(Template<RocketController>(), {0, 40, 0}, glm::quat(1, 0, 0, 0)),
        SimplePool::Spawn(Template<AsteroidCTSController>(), {0, 40, 5}, glm::quat(1, 0, 0, 0)),
        SimplePool::Spawn(Template<NuclearBombController>(), {0, 40, 10}, glm::quat(1, 0, 0, 0)),
        SimplePool::Spawn(Template<BaseBulletController>(true), {0, 40, 15}, glm::quat(1, 0, 0, 0))};
    events->onRestartCityDestroy.Invoke();
    for (Engine::GameObject* go : live) EXPECT_FALSE(go->activeSelf()) << go->name();
}

} // namespace
