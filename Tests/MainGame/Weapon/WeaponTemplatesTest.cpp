/*
 * Loads the shipped weapon, debris and effect templates from resources and checks how they are
 * built, then flies two of the digging weapons through a solid block planet. Loading goes through
 * one helper that turns warnings and errors in the log into test failures. The flight tests build
 * on the fixture's planet: they fill it, spawn the weapon from its template, start the move, step
 * frames until the weapon switches itself off, and then look at the blocks and the mesh. The
 * planet must be filled before the weapon moves, because the checks compare against that full
 * ball.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Engine/Resources/Resources.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "MainGame/Scripts/Weapon/AsteroidController.h"
#include "MainGame/Scripts/Weapon/AsteroidExplosionController.h"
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

class WeaponTemplatesTest : public WeaponFixture {
protected:
    // Holds the log while the resource loads and reports each line above plain Log as a failure
    // under the template's path. ADD_FAILURE does not stop the test and the result may be null, so
    // callers assert it before use.
    static std::shared_ptr<GameObject> Load(const std::string& path) {
        Engine::LogCapture log;
        auto t = Engine::Resources::Load<GameObject>(path);
        for (const auto& line : log.Lines()) {
            if (line.type != Engine::LogType::Log) ADD_FAILURE() << path << ": " << line.text;
        }
        return t;
    }
};

TEST_F(WeaponTemplatesTest, EveryTemplateLoadsWithItsControllerLayerAndParts) {
    struct Case {
        // A null layer means the layer is not checked for that template, as with the effects.
        const char* path;
        const char* layer;
        std::function<bool(const GameObject&)> has;
        std::vector<const char*> parts;
    };
    // Builds a "has this component" check from a typed null pointer. The pointer is never
    // followed; it only carries the type T into the lambda, which lets one table hold checks for
    // different controllers.
    auto is = [](auto* probe) {
        using T = std::remove_pointer_t<decltype(probe)>;
        return [](const GameObject& go) { return go.GetComponent<T>() != nullptr; };
    };
    const Case cases[] = {
        {"Weapons/Asteroid1", "Weapon", is((AsteroidController*)nullptr), {"model"}},
        {"Weapons/Asteroid2", "Weapon", is((AsteroidController*)nullptr), {"model"}},
        {"Weapons/Asteroid3", "Weapon", is((AsteroidController*)nullptr), {"model"}},
        {"Weapons/SmallMeteorite1", "Weapon", is((AsteroidController*)nullptr), {"model"}},
        {"Weapons/SmallMeteorite2", "Weapon", is((AsteroidController*)nullptr), {"model"}},
        {"Weapons/SmallMeteorite3", "Weapon", is((AsteroidController*)nullptr), {"model"}},
        {"Weapons/Bigrocket", "Weapon", is((BigRocketController*)nullptr), {"model"}},
        {"Weapons/Smallrocket", "Weapon", is((RocketController*)nullptr), {"model"}},
        {"Weapons/ElectricBomb", "Weapon", is((ElectricBomb*)nullptr), {"model"}},
        {"Weapons/BlackHole", "Weapon", is((BlackholeController*)nullptr), {"swirl"}},
        {"Weapons/DigMachine", "Weapon", is((DigmachineController*)nullptr), {"wing", "body", "pointDig", "effectDig"}},
        {"Weapons/ShipSaw", "Weapon", is((ShipSawController*)nullptr), {"spark"}},
        {"Other/Debris", "debris", is((DebrisController*)nullptr), {}},
        {"Effects/SmallExplosion", nullptr, is((BaseEffectController*)nullptr), {}},
        {"Effects/EffectExplosionPlanet", nullptr, is((BaseEffectController*)nullptr), {}},
        {"Effects/AsteroidExplosion", nullptr, is((AsteroidExplosionController*)nullptr), {}},
        {"Effects/RocketExplosion", nullptr, is((BaseEffectController*)nullptr), {}},
        {"Effects/BigRocketExplosion", nullptr, is((BaseEffectController*)nullptr), {}},
        {"Effects/ElectricExplosion", nullptr, is((ElectricExplosionEffect*)nullptr), {}},
    };
    for (const Case& c : cases) {
        auto t = Load(c.path);
        ASSERT_TRUE(t) << c.path;
        EXPECT_TRUE(c.has(*t)) << c.path;
        if (c.layer) {
            EXPECT_EQ(t->layer(), Layer(c.layer)) << c.path;
        }
        for (const char* part : c.parts) EXPECT_NE(TransformUltil::FindTransformRecursive(t->transform(), part), nullptr) << c.path << " " << part;
        // Templates without a body pass here; one that has a body must have gravity switched off.
        if (auto* body = t->GetComponent<Engine::Rigidbody>()) {
            EXPECT_FALSE(body->useGravity()) << c.path;
        }
    }
    // The registry's paths reach the same files.
    for (PrefabName name : {PrefabName::BigRocket, PrefabName::Asteroid1, PrefabName::SmallRocket, PrefabName::ElectricBomb,
                            PrefabName::BaseEffectExplosion, PrefabName::SmallMeteorite3, PrefabName::EffectExplosionPlanet,
                            PrefabName::BlackHole, PrefabName::Debris, PrefabName::DigMachine, PrefabName::ShipSaw}) {
        mgr->prefabMgr->dictPrefabs[name]._prefab.reset();
        Engine::LogCapture log;
        EXPECT_TRUE(mgr->prefabMgr->GetPrefab(name)) << EnumNames::ToString(name);
    }
}

// The digging weapons as shipped, against a full planet of radius 30 at 90 frames a second.
TEST_F(WeaponTemplatesTest, TheDrillLeavesNoBlockOnItsAxisBetweenEntryAndExit) {
    FillPlanet(30);
    auto t = Load("Weapons/DigMachine");
    ASSERT_TRUE(t);
    auto* d = SpawnAt<DigmachineController>(t, {0.5f, -10, -150});
    const glm::vec3 start = d->transform()->position();
    const glm::vec3 target(0.5f, -2, -29);
    d->StartMove(target);
    // 12 seconds at 90 frames a second are 1080 frames, and the next check needs the drive to have
    // ended within them.
    StepSeconds(12);
    ASSERT_FALSE(d->gameObject()->activeSelf()) << "the drive ended";
    // The axis is rebuilt from the start pose saved before the move, since the drill's own
    // transform has changed by now.
    const glm::vec3 dir = glm::normalize(target - start);
    int onAxis = 0, left = 0;
    for (float s = 0; s < 400; s += 0.25f) {
        const glm::vec3 p = start + dir * s;
        // Samples 29 or more from the centre are left out, so the outermost layer of the radius 30
        // ball does not count.
        if (glm::length(p) >= 29) continue;
        ++onAxis;
        left += Solid(p);
    }
    // Keeps the zero below from passing on an empty sample. The axis runs about half a unit from
    // the centre, so it crosses some 58 units of the inner ball, or about 232 samples at 0.25
    // apart.
    EXPECT_GT(onAxis, 200);
    EXPECT_EQ(left, 0) << "the drill never outran its tunnel";
    Step(3);
    // Takes the hash of the mesh as shown, then refreshes and waits for the builds. If a removal
    // had not reached the mesh yet, the second hash would differ.
    const uint64_t shown = planet->MeshHash();
    Apply();
    EXPECT_EQ(planet->MeshHash(), shown) << "every removal was refreshed";
}

TEST_F(WeaponTemplatesTest, TheSawCutsAlongItsWayThroughThePlanet) {
    FillPlanet(30);
    const int before = CountBlocks();
    auto t = Load("Weapons/ShipSaw");
    ASSERT_TRUE(t);
    auto* s = SpawnAt<ShipSawController>(t, {0.5f, -10, -150});
    s->StartMove({0.5f, 0, -29.5f});
    int cutFrames = 0;
    // Stops when the saw switches itself off or after 1800 frames, which is 20 seconds; the
    // activeSelf check after the loop tells the two apart.
    for (int i = 0; i < 20 * 90 && s->gameObject()->activeSelf(); ++i) {
        const int n = CountBlocks();
        Step();
        // Adds one for a frame in which the block count fell, however many blocks went in it.
        cutFrames += CountBlocks() < n;
    }
    EXPECT_FALSE(s->gameObject()->activeSelf());
    EXPECT_GE(cutFrames, 8) << "it cuts again and again, not once per chunk";
    // Asks for more than 800 removed blocks, an average of 100 for each of the 8 cutting frames
    // required above.
    EXPECT_LT(CountBlocks(), before - 8 * 100);
    Step(3);
    const uint64_t shown = planet->MeshHash();
    Apply();
    EXPECT_EQ(planet->MeshHash(), shown) << "every cut was refreshed";
}

} // namespace
} // namespace WeaponTest
