/*
 * Checks how the city manager loads, replaces, resets and leaves a city. A load lays the ground at
 * once, but the map's objects follow about half a second of game time later, so tests run the
 * clock for 0.6 s before they look for a map root. During that wait a newer load or leaving must
 * cancel the placement, and a pause must hold it. Map files are swapped for short texts built by
 * Element, and the Box1 prefab for a probe that notes its pose as it wakes.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics3D/Physics.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Scene/LayerMask.h"
#include "Engine/Scene/Transform.h"
#include "MainGame/Scripts/CitySmash/CityGround.h"
#include "MainGame/Scripts/Config/GameConfig.h"
#include "MainGame/Scripts/Manager/GameDataMgr.h"
#include "MainGame/Scripts/Manager/GameEvents.h"
#include "MainGame/Scripts/Manager/LayermaskMgr.h"
#include "MainGame/Scripts/Weapon/WeaponComponentTypes.h"
#include "Tests/MainGame/CitySmash/CityFixture.h"

namespace {

using CitySmash::CitySmashMgr;

// Records where and how its object stands when its creation step runs.
class PoseProbe : public Engine::Behaviour {
public:
    // Static because the manager creates the objects and the test holds no pointer to them.
    // Entries with the same index in both lists belong to the same object, and SetUp empties both.
    static inline std::vector<glm::vec3> scales;
    static inline std::vector<glm::vec3> positions;
    void Awake() override {
        // The world scale, so a scale set on a parent would show up here too.
        scales.push_back(transform()->lossyScale());
        positions.push_back(transform()->position());
    }
};

std::shared_ptr<Engine::GameObject> ProbeTemplate() {
    // Adding the probe to a template must not run its Awake: the lists are emptied before this, so
    // the template would count as a placed object.
    auto t = Engine::GameObject::CreateTemplate("Probe");
    t->AddComponent<PoseProbe>();
    return t;
}

std::string Element(const char* name, glm::vec3 pos, float scale = 1) {
    char buf[256];
    // Text beyond 255 characters would be cut off and no longer be valid JSON, so names must stay
    // short. %g writes whole numbers such as 3 without a decimal point.
    std::snprintf(buf, sizeof buf,
                  R"({"pos":{"x":%g,"y":%g,"z":%g},"rot":{"x":0,"y":90,"z":0},"scale":{"x":%g,"y":%g,"z":%g},"prefabName":"%s"})",
                  pos.x, pos.y, pos.z, scale, scale, scale, name);
    return buf;
}

class CitySmashMgrTest : public CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        PoseProbe::scales.clear();
        PoseProbe::positions.clear();
        // Set after the base SetUp, and before a test enters the city and places Box1 objects.
        prefabs().dictPrefabs[PrefabName::Box1]._prefab = ProbeTemplate();
    }
};

TEST_F(CitySmashMgrTest, EnteringLaysTheFirstCityAndPlacesItsObjectsHalfASecondLater) {
    // The name is "box1" here and the enumerator Box1, so this also covers that letter case does
    // not matter in the lookup.
    UseText("MapDataObject/city_1", R"({"elements":[)" + Element("box1", {3, 0, 4}, 2) + "]}");
    Enter();
    EXPECT_EQ(mgr->currentIndexMap, 0);
    EXPECT_EQ(ground().GetBlock({0, -20, 0}), CitySmash::CityGround::kRockId);
    // The ground lies on the "ground" layer, tagged so that weapons know it.
    EXPECT_EQ(ground().chunkLayer, Engine::LayerMask::NameToLayer("ground"));
    EXPECT_EQ(ground().chunkTag, "ground");
    EXPECT_TRUE(mgr->transform()->Find("Bounds")->gameObject()->activeSelf());
    EXPECT_EQ(Engine::Physics::gravity(), glm::vec3(0, -9.81f, 0));
    EXPECT_FALSE(mgr->maincam->orthographic);
    EXPECT_EQ(Engine::Time::targetFrameRate(), 120);
    // The ground is down by now, but no object may be placed in the same step.
    EXPECT_TRUE(MapRoots().empty());
    Run(0.6);
    ASSERT_EQ(MapRoots().size(), 1u);
    // Scaled and posed before its creation step ran.
    ASSERT_EQ(PoseProbe::scales.size(), 1u);
    // A scale applied after creation would have left (1, 1, 1) in the probe's list.
    EXPECT_EQ(PoseProbe::scales[0], glm::vec3(2));
    EXPECT_EQ(PoseProbe::positions[0], glm::vec3(3, 0, 4));
    EXPECT_EQ(mgr->map_obj.Get(), MapRoots()[0]);
}

TEST_F(CitySmashMgrTest, EnteringAfterThePlanetsWeaponsLetsWeaponsMeetTheTowersAgain) {
    using Engine::LayerMask;
    using Engine::Physics;
    // As a planet weapon leaves the matrix: its weapons and bullets pass through debris.
    WeaponComponentTypes::SetLayerCollisions();
    const int debris = LayerMask::NameToLayer(LayermaskMgr::Layer_Debris);
    const int weapon = LayerMask::NameToLayer(LayermaskMgr::Layer_Weapon);
    const int bullet = LayerMask::NameToLayer(LayermaskMgr::Layer_Bullet);
    // Confirms the starting point; if the pair already collided, the check after Enter would prove
    // nothing.
    ASSERT_TRUE(Physics::GetIgnoreLayerCollision(debris, weapon));
    Enter();
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(debris, weapon));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(debris, bullet));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(bullet, weapon)) << "weapons still pass each other";
    // Back on the planet its weapons set their pairs again.
    WeaponComponentTypes::SetLayerCollisions();
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(debris, weapon));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(debris, bullet));
    Physics::ResetForTesting(); // the matrix is the process's: leave it as the tests found it
}

TEST_F(CitySmashMgrTest, ANewerLoadOrLeavingCancelsAWaitingPlacement) {
    UseText("MapDataObject/city_1", R"({"elements":[)" + Element("Box1", {1, 0, 1}) + "]}");
    UseText("MapDataObject/farm_1",
            R"({"elements":[)" + Element("Box1", {2, 0, 2}) + "," + Element("Box1", {5, 0, 5}) + "]}");
    Enter();
    Run(0.2);
    // Comes 0.2 s into the first load, before its objects are due. Had that placement survived,
    // two roots would stand after the next second.
    mgr->InitMap(2);
    Run(1);
    ASSERT_EQ(MapRoots().size(), 1u);
    // The two maps differ in their number of objects, so two children show that the root is
    // farm_1's.
    EXPECT_EQ(MapRoots()[0]->transform()->childCount(), 2);
    EXPECT_EQ(mgr->currentIndexMap, 2);
    EXPECT_EQ(ground().GetBlock({0, -1, 0}) == CitySmash::CityGround::kConcreteId, false);

    mgr->InitMap(0);
    Run(0.2);
    mgr->QuitGame();
    Run(1);
    EXPECT_TRUE(MapRoots().empty());
    // Leaving removes the ground itself, not just the objects on it.
    EXPECT_EQ(ground().grid().chunks().size(), 0u);
    EXPECT_FALSE(mgr->transform()->Find("Bounds")->gameObject()->activeSelf());
}

TEST_F(CitySmashMgrTest, APauseHoldsThePlacement) {
    Enter();
    // With a time scale of 0 frames go by but game time stands still, and the placement waits on
    // game time.
    Engine::Time::SetTimeScale(0);
    Run(2);
    EXPECT_TRUE(MapRoots().empty());
    Engine::Time::SetTimeScale(1);
    // The wait goes on from where the pause caught it, so 0.6 s of running time is enough.
    Run(0.6);
    EXPECT_EQ(MapRoots().size(), 1u);
}

TEST_F(CitySmashMgrTest, ALoadResetsMarksColourAndCameraContainer) {
    Enter();
    // Any value other than -1000 would do. The load must set each mark back to -1000, far enough
    // in the past for the weapons to be ready.
    mgr->last_mark_spawns.fill(3);
    Engine::RenderSettings::SetAmbientLight(GameConfig::ColorFireEnvironment);
    Engine::Transform* container = mgr->CameraContainer();
    ASSERT_NE(container, nullptr);
    // Moves the container off its rest position, as an earthquake does, so that the load has
    // something to put back.
    container->SetPosition(mgr->defContainCampos + glm::vec3(0.2f, -0.1f, 0.3f));
    mgr->InitMap(1);
    for (float m : mgr->last_mark_spawns) EXPECT_EQ(m, -1000);
    EXPECT_EQ(Engine::RenderSettings::ambientLight(), GameConfig::ColorDefaultEnvironment);
    EXPECT_EQ(container->position(), mgr->defContainCampos);
}

TEST_F(CitySmashMgrTest, BadMapDataIsLoggedAndTheRestLoads) {
    UseText("MapDataGround/city_1", "{ not json");
    // Element 0 names an unknown prefab, element 1 is good, and element 2 has a number where "pos"
    // should be an object. Only element 1 becomes a child of the map root.
    UseText("MapDataObject/city_1", R"({"elements":[)" + Element("NoSuchThing", {1, 0, 1}) + "," +
                                        Element("Box1", {2, 0, 2}) + R"(,{"pos":1,"prefabName":"Box1"}]})");
    Engine::LogCapture log;
    Enter();
    Run(0.6);
    // The recipe alone: the map's roads are not there.
    EXPECT_TRUE(log.Contains("MapDataGround/city_1"));
    // Each of the 120 cells from x = -60 to 59 must be concrete; a road from the map file would
    // replace some of them.
    for (int x = -60; x < 60; ++x) EXPECT_EQ(ground().GetBlock({x, -1, 0}), CitySmash::CityGround::kConcreteId);
    EXPECT_TRUE(log.Contains("element 0 (\"NoSuchThing\")"));
    // The log can name the prefab even though the element's position could not be read.
    EXPECT_TRUE(log.Contains("element 2 (\"Box1\")"));
    ASSERT_EQ(MapRoots().size(), 1u);
    EXPECT_EQ(MapRoots()[0]->transform()->childCount(), 1);

    // An index outside the table changes nothing.
    log.Clear();
    mgr->InitMap(99);
    EXPECT_TRUE(log.Contains("no city 99"));
    // The index, the objects and the ground are each checked, since a load that noticed the bad
    // index late could already have dropped one of them.
    EXPECT_EQ(mgr->currentIndexMap, 0);
    EXPECT_EQ(MapRoots().size(), 1u);
    EXPECT_EQ(ground().GetBlock({0, -20, 0}), CitySmash::CityGround::kRockId);
}

TEST_F(CitySmashMgrTest, TheRestartBroadcastLaysTheGroundAfresh) {
    Enter();
    mgr->DestroyAtPos({0, -1, 0}, 5, 1);
    // GetBlock gives -1 for an empty cell. The hole must exist first, or the check after the
    // restart would pass without any rebuilding.
    EXPECT_EQ(ground().GetBlock({0, -1, 0}), -1);
    mgr->last_mark_spawns.fill(2);
    // The handlers run inside this call, so the results are checked without stepping a frame.
    GameMgr::instance->gameEvents->onRestartCityDestroy();
    EXPECT_NE(ground().GetBlock({0, -1, 0}), -1);
    for (float m : mgr->last_mark_spawns) EXPECT_EQ(m, -1000);
}

} // namespace
