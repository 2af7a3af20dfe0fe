/*
 * Runs the developer test scripts in a bare world and checks their results by number: a 2-D body
 * that keeps its own velocity, an animation probe, a block map with trees, a meteor drop, and a
 * script that makes seeds, paints textures and writes XML. Tests build their objects by hand, then
 * either step the runtime or call a method directly. LogCapture shows which errors a script
 * reported, and a fixed random seed keeps the scattered positions repeatable. ExplosionFixture
 * adds the camera, ground and meteor for the drop.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "Engine/Animation/Animator.h"
#include "Engine/Animation/AnimatorController.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/Random.h"
#include "Engine/Jobs/JobSystem.h"
#include "Engine/Physics2D/BoxCollider2D.h"
#include "Engine/Physics2D/CircleCollider2D.h"
#include "Engine/Physics2D/Collision2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Physics3D/Physics.h"
#include "Engine/Physics3D/Physics3DSetup.h"
#include "Engine/Platform/PresentationSetup.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/LayerMask.h"
#include "Engine/Terrain/BlockTerrain.h"
#include "Engine/UI/RectTransform.h"
#include "MainGame/Scripts/1Test/Test2DPhysisc.h"
#include "MainGame/Scripts/1Test/TestExplosionImpact.h"
#include "MainGame/Scripts/1Test/TestMeteor.h"
#include "MainGame/Scripts/1Test/TestScript.h"
#include "MainGame/Scripts/1Test/TestSpawnMap.h"
#include "MainGame/Scripts/1Test/TestTimeAnim.h"
#include "MainGame/Scripts/CitySmash/CityObjectComponentTypes.h"
#include "MainGame/Scripts/Manager/LayermaskMgr.h"
#include "MainGame/Scripts/Utils/PhysicsPieceUltil.h"
#include "MainGame/Scripts/Utils/XMLSerializerUltil.h"
#include "Tests/MainGame/WorldFixture.h"

using namespace Engine;

namespace {

class DevTestComponentsTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The registrations come after the base set-up and before a test makes objects, because
        // the tests look up layers by name and load a map whose templates need their component
        // types.
        RegisterPresentation();
        RegisterPhysics3D();
        ASSERT_TRUE(LayermaskMgr::RegisterLayers());
        CitySmash::CityObjectComponentTypes::Register();  // the city templates of the map
        // Tree crowns, seeds and the meteor's start are scattered at random; a fixed seed gives
        // the same scatter in every run.
        Random::InitState(7);
    }
    // Counts over the whole life of the capture, so a test that calls it twice compares running
    // totals: 1 after the first failure, 2 after the second.
    static int Errors(const LogCapture& log) {
        int n = 0;
        for (const LogLine& l : log.Lines()) n += l.type == LogType::Error;
        return n;
    }
};

} // namespace

// --- 2-D body with its own velocity ---

TEST_F(DevTestComponentsTest, Test2DPhysiscFallsAFixedAmountPerFrame) {
    GameObject* go = GameObject::Create("ball");
    auto* body = go->AddComponent<Rigidbody2D>();
    // With engine gravity off, the change in speed comes from the script alone.
    body->SetGravityScale(0);
    auto* t = go->AddComponent<Test2DPhysisc>();
    // The script takes the body from its own object when it is added, which is why the Rigidbody2D
    // is added first.
    ASSERT_EQ(t->m_rigibody2d, body);
    // Very different frame times must give the same change: -0.02 per frame, not per second, so
    // -0.1 after these five.
    const double frames[] = {0.01, 0.1, 0.05, 0.2, 0.016};
    int n = 0;
    for (double dt : frames) {
        Runtime::Get().Step(dt);
        ++n;
        EXPECT_NEAR(t->currentVelocity.y, -0.02f * float(n), 1e-6f) << "frame time " << dt;
        EXPECT_EQ(t->currentVelocity.x, 0);
    }
    // The script's own velocity is also the one handed to the physics body.
    EXPECT_NEAR(body->velocity().y, t->currentVelocity.y, 1e-6f);
}

// The new velocity points from the contact to the body's centre, with the old speed less 0.1. For
// {0, -0.5} and a contact at (0, 1) the speed 0.5 becomes 0.4 and the direction (1, 0), which
// gives {0.4, 0}. At speed 0.05 the result is -0.05, and the negative sign turns the motion toward
// the contact.
TEST_F(DevTestComponentsTest, Test2DPhysiscContactsTurnAndSlowTheBody) {
    struct Case {
        const char* what;
        glm::vec2 velocity, contact;
        glm::vec2 expected;
    };
    // The body stands at (1, 1).
    const Case cases[] = {
        {"away from a contact below, 0.1 slower", {0, -1}, {1, 0.5f}, {0, 0.9f}},
        {"from the side", {0, -0.5f}, {0, 1}, {0.4f, 0}},
        {"slower than 0.1: toward the contact", {0, -0.05f}, {1.5f, 1}, {0.05f, 0}},
        {"a contact at the centre keeps the direction", {0.3f, -0.4f}, {1, 1}, {0.24f, -0.32f}},
        {"at the centre without speed", {0, 0}, {1, 1}, {0, 0}},
    };
    GameObject* go = GameObject::Create("ball");
    go->transform()->SetPosition({1, 1, 0});
    go->AddComponent<Rigidbody2D>();
    auto* t = go->AddComponent<Test2DPhysisc>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The velocity is set and the handler called with no step between them, so the 0.02 that a
        // frame adds is not in the expected values.
        t->currentVelocity = c.velocity;
        Collision2D hit;
        hit.contactCount = 1;
        hit.contacts[0].point = c.contact;
        // A new capture for each case, so the message must come from this contact and not from an
        // earlier one.
        LogCapture log;
        t->OnCollisionEnter2D(hit);
        EXPECT_TRUE(log.Contains("dfgdf"));
        EXPECT_NEAR(t->currentVelocity.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(t->currentVelocity.y, c.expected.y, 1e-6f);
        // A contact at the centre gives a direction of length zero; normalising it would divide by
        // zero and spread NaN.
        EXPECT_TRUE(std::isfinite(t->currentVelocity.x) && std::isfinite(t->currentVelocity.y));
    }
}

TEST_F(DevTestComponentsTest, Test2DPhysiscBouncesOffARealFloor) {
    GameObject* floor = GameObject::Create("floor");
    // The floor's top is at 0.25 and the ball's radius is 0.5, so they meet with the centre near
    // 0.75, after a fall of 0.15. At 0.02 more speed per frame that takes about 30 frames and ends
    // near 0.6, well above the 0.1 that a contact takes away.
    floor->AddComponent<BoxCollider2D>()->SetSize({4, 0.5f});
    GameObject* ball = GameObject::Create("ball");
    ball->transform()->SetPosition({0, 0.9f, 0});
    ball->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    ball->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    auto* t = ball->AddComponent<Test2DPhysisc>();
    LogCapture log;
    int frames = 0;
    float fall = 0;  // the speed at the end of the frame before the contact
    // The message marks the contact. The limit ends the loop when there is none, and the ASSERT
    // below then reports it.
    while (!log.Contains("dfgdf") && frames < 300) {
        // Saved before the step, because the contact overwrites the velocity during it.
        fall = glm::length(t->currentVelocity);
        Runtime::Get().Step(1.0 / 60);
        ++frames;
    }
    ASSERT_TRUE(log.Contains("dfgdf")) << "no contact in " << frames << " frames";
    // Sent up from the contact under the ball, 0.1 slower than it fell (give or take the
    // frame's own 0.02).
    EXPECT_GT(t->currentVelocity.y, 0);
    EXPECT_NEAR(t->currentVelocity.x, 0, 1e-3f);
    EXPECT_NEAR(t->currentVelocity.y, fall - 0.1f, 0.021f);
}

// --- animation progress ---

TEST_F(DevTestComponentsTest, DebugTimeAnimLogsTheFractionOfTheLoop) {
    GameObject* go = GameObject::Create("dancer");
    auto* anim = go->AddComponent<Animator>();
    anim->SetController(AnimatorController::Parse(
        R"({"layers": [{"name": "Base", "states": [{"name": "Loop", "clip": {"length": 1, "loop": true, "curves": []}}]}]})"));
    ASSERT_TRUE(anim->controller());
    auto* probe = go->AddComponent<TestTimeAnim>();
    // A normalised time of 2.25 means two full loops and a quarter of the third; the probe is to
    // report the quarter and drop the loops.
    anim->Play("Loop", 0, 2.25f);
    LogCapture log;
    const auto t = probe->DebugTimeAnim();
    ASSERT_TRUE(t);
    EXPECT_NEAR(*t, 0.25f, 1e-5f);
    EXPECT_TRUE(log.Contains("0.25"));
    // Without an animator: an error, nothing else.
    auto* lone = GameObject::Create("lone")->AddComponent<TestTimeAnim>();
    EXPECT_FALSE(lone->DebugTimeAnim());
    // One error in all also shows that the first call, on the object with an animator, logged
    // none.
    EXPECT_EQ(Errors(log), 1);
}

// --- block map and trees ---

TEST_F(DevTestComponentsTest, PlanTreeSizesByHeight) {
    struct Case {
        int height;
        glm::ivec3 trunk;
        int crown, side;
        float spreadX, spreadZ;
    };
    // N() rounds halves to even: N(1.5) = 2, N(1.2) = 1, N(3) = 3, N(2.4) = 2.
    const Case cases[] = {{3, {1, 3, 1}, 2, 1, 2, 1}, {5, {2, 5, 2}, 3, 2, 3, 2}};
    // Away from the origin, so that a fill placed without the tree's position would be noticed.
    const glm::vec3 pos(10, 0, -4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        const auto fills = TestSpawnMap::PlanTree(pos, c.height);
        // One trunk box, one crown sphere on top of it and five side spheres, in this order.
        ASSERT_EQ(fills.size(), 7u);
        EXPECT_FALSE(fills[0].sphere);
        EXPECT_EQ(fills[0].centre, pos);
        EXPECT_EQ(fills[0].size, c.trunk);
        EXPECT_EQ(fills[0].id, TestSpawnMap::kTrunk);
        EXPECT_TRUE(fills[1].sphere);
        EXPECT_EQ(fills[1].centre, pos + glm::vec3(0, float(c.height), 0));
        EXPECT_EQ(fills[1].radius, c.crown);
        EXPECT_EQ(fills[1].id, TestSpawnMap::kCrown);
        // The side spheres are scattered, so x and z are checked against limits only. Their height
        // is not random: it is the trunk's top.
        for (size_t i = 2; i < fills.size(); ++i) {
            EXPECT_TRUE(fills[i].sphere);
            EXPECT_EQ(fills[i].radius, c.side);
            EXPECT_EQ(fills[i].id, TestSpawnMap::kCrown);
            EXPECT_EQ(fills[i].centre.y, pos.y + float(c.height));
            EXPECT_LE(std::abs(fills[i].centre.x - pos.x), c.spreadX);
            EXPECT_LE(std::abs(fills[i].centre.z - pos.z), c.spreadZ);
        }
    }
}

TEST_F(DevTestComponentsTest, SpawnMapSetsTheRigLaysTheGroundAndLoadsTheMap) {
    // The script reaches the upper two objects from the camera through its parents, so this
    // three-level chain is needed for it to succeed.
    GameObject* rig = GameObject::Create("rig");
    GameObject* pivot = GameObject::Create("pivot", rig->transform());
    GameObject* camGo = GameObject::Create("cam", pivot->transform());
    // Pivot and camera start turned; otherwise the later checks for an identity rotation would
    // pass without a reset.
    pivot->transform()->SetLocalEulerAngles({0, 30, 0});
    camGo->transform()->SetLocalEulerAngles({10, 0, 0});
    auto* cam = camGo->AddComponent<Camera>();
    auto* terrain = GameObject::Create("terrain")->AddComponent<BlockTerrain>();
    auto* map = GameObject::Create("spawner")->AddComponent<TestSpawnMap>();
    map->maincam = cam;
    map->voxelMapMgr = terrain;
    LogCapture log;
    ASSERT_TRUE(map->SpawnMap());
    EXPECT_EQ(Errors(log), 0);
    EXPECT_EQ(camGo->transform()->localPosition(), glm::vec3(0, -10, -180));
    EXPECT_FALSE(cam->orthographic);
    EXPECT_EQ(cam->fieldOfView, 40);
    EXPECT_EQ(camGo->transform()->localRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(pivot->transform()->localRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_NEAR(rig->transform()->localEulerAngles().x, 55, 1e-3f);
    // The cells lie just inside and just outside the ground. A width of 150 gives x from 0 - 75 =
    // -75 to 74, so 75 is empty; a depth of 220 gives z from -110 to 109, so 110 is empty. The
    // upper material ends at y = -1, which leaves y = 0 free.
    struct Cell {
        glm::ivec3 at;
        BlockId id;
    };
    // Box fills: x and z from centre - n/2 for n cells, y from the centre's floor up sy + 1 layers.
    const Cell cells[] = {{{0, -6, 0}, 3}, {{-75, -5, -110}, 3}, {{74, -5, 109}, 3}, {{0, -4, 0}, 5},
                          {{0, -1, 0}, 5}, {{0, 0, 0}, kNoBlock}, {{75, -5, 0}, kNoBlock}, {{0, -5, 110}, kNoBlock}};
    for (const Cell& c : cells) EXPECT_EQ(terrain->GetBlock(c.at), c.id) << c.at.x << "," << c.at.y << "," << c.at.z;
    // The loaded map is found under the name of an instantiated copy.
    EXPECT_NE(GameObject::Find("Map0(Clone)"), nullptr);
}

TEST_F(DevTestComponentsTest, SpawnMapAndGenerateTreeReportMissingParts) {
    auto* map = GameObject::Create("spawner")->AddComponent<TestSpawnMap>();
    // A camera without parents has no rig to turn, and the terrain is left unset as well, so one
    // call meets both failures.
    map->maincam = GameObject::Create("cam")->AddComponent<Camera>();  // no rig
    LogCapture log;
    EXPECT_FALSE(map->SpawnMap());
    EXPECT_FALSE(map->GenerateTree({0, 0, 0}, 3));
    // SpawnMap goes on after a missing part instead of returning at the first, so it reports two
    // errors by itself.
    EXPECT_EQ(Errors(log), 3);  // rig, terrain, and the tree's terrain
    EXPECT_NE(GameObject::Find("Map0(Clone)"), nullptr) << "what can be done is done";
}

TEST_F(DevTestComponentsTest, GenerateTreeFillsTrunkAndCrown) {
    auto* terrain = GameObject::Create("terrain")->AddComponent<BlockTerrain>();
    auto* map = GameObject::Create("spawner")->AddComponent<TestSpawnMap>();
    map->voxelMapMgr = terrain;
    // The trunk is filled first and the crown over it, so where both claim a cell the crown's
    // block stays.
    ASSERT_TRUE(map->GenerateTree({10, 0, 10}, 3));
    // Trunk cells 0 .. 3 up, the crown of radius 2 round height 3 over its top two.
    EXPECT_EQ(terrain->GetBlock({10, 0, 10}), TestSpawnMap::kTrunk);
    EXPECT_EQ(terrain->GetBlock({10, 1, 10}), TestSpawnMap::kTrunk);
    EXPECT_EQ(terrain->GetBlock({11, 1, 10}), kNoBlock);
    // Only cells nearer than the radius are filled: heights 2, 3 and 4 are less than 2 from the
    // centre at 3, while 1 and 5 are exactly 2 away, so 1 stays trunk and 5 stays empty.
    for (int y : {2, 3, 4}) EXPECT_EQ(terrain->GetBlock({10, y, 10}), TestSpawnMap::kCrown) << y;
    EXPECT_EQ(terrain->GetBlock({11, 3, 11}), TestSpawnMap::kCrown);
    EXPECT_EQ(terrain->GetBlock({10, 5, 10}), kNoBlock);  // side spheres of radius 1 stay at height 3
}

// --- meteor drop ---

namespace {
// Sets a scene whose hit can be worked out by hand. The camera stands 40 up and 40 back and looks
// down at 45 degrees, so the ray through the screen's centre meets the ground near the origin. The
// ground box is 2 thick and centred at y = -1, which puts its top at 0. It is left on the default
// layer; a test that wants a hit moves it to the ground layer itself.
class ExplosionFixture : public DevTestComponentsTest {
protected:
    void SetUp() override {
        DevTestComponentsTest::SetUp();
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->transform()->SetPosition({0, 40, -40});
        camGo->transform()->SetEulerAngles({45, 0, 0});
        camGo->AddComponent<Camera>()->orthographic = false;
        ground = GameObject::Create("ground");
        ground->transform()->SetPosition({0, -1, 0});
        PhysicsPieceUltil::AddBoxCollider(ground, {200, 2, 200}, {0, 0, 0});
        meteor = GameObject::CreateTemplate("meteor");
        meteor->AddComponent<TestMeteor>();
        impact = GameObject::Create("impact")->AddComponent<TestExplosionImpact>();
        impact->rocketPrefab = meteor;
    }
    glm::vec3 Centre() const { return {Screen::width() / 2.0f, Screen::height() / 2.0f, 0}; }

    GameObject* ground = nullptr;
    std::shared_ptr<GameObject> meteor;
    TestExplosionImpact* impact = nullptr;
};
} // namespace

TEST_F(ExplosionFixture, APressOverGroundDropsOneMeteorOntoTheHit) {
    ground->SetLayer(LayerMask::NameToLayer(LayermaskMgr::Layer_Ground));
    GameObject* rock = impact->PressAt(Centre());
    ASSERT_NE(rock, nullptr);
    const glm::vec3 h = impact->hitResult.point;
    EXPECT_NEAR(h.y, 0, 1e-3f);
    EXPECT_NEAR(h.z, 0, 0.5f);  // the view's centre line meets the ground near the origin
    // The meteor starts at a random offset of at most 10 from the point 65 above the hit.
    EXPECT_LE(glm::length(rock->transform()->position() - (h + glm::vec3(0, 65, 0))), 10.0f + 1e-3f);
    EXPECT_TRUE(rock->GetComponent<TestMeteor>()->flying());
    ASSERT_NE(SimplePool::FindPool(meteor.get()), nullptr);
    // The pool's next number starts at 1, so 2 means that a single object was made for the press.
    EXPECT_EQ(SimplePool::FindPool(meteor.get())->nextId, 2) << "one meteor made";
    // It flies down to the hit and goes back to the pool there.
    Run(3, 0.05);
    EXPECT_FALSE(rock->activeSelf());
    // Compared exactly: the meteor ends on the hit point itself, not at the place where its last
    // step happened to leave it.
    EXPECT_EQ(rock->transform()->position(), h);
}

TEST_F(ExplosionFixture, PressesThatMeetNothingOnTheMaskDropNothing) {
    LogCapture log;
    // On the default layer the ground is not a target.
    EXPECT_EQ(impact->PressAt(Centre()), nullptr);
    // On the ground layer but beyond the ray's reach (30 back, 100 long).
    ground->SetLayer(LayerMask::NameToLayer(LayermaskMgr::Layer_Ground));
    // The ground's top is now at -199, which is 239 below the camera and about 338 along the
    // slanted view, far past the ray's end.
    ground->transform()->SetPosition({0, -200, 0});
    EXPECT_EQ(impact->PressAt(Centre()), nullptr);
    EXPECT_EQ(Errors(log), 0);
    // No pool exists at all, so the ray is tested before a meteor is asked for. Missing is also no
    // error, as the count above shows.
    EXPECT_EQ(SimplePool::FindPool(meteor.get()), nullptr) << "no meteor taken from the pool";
}

TEST_F(ExplosionFixture, AMeteorThatCannotFlyIsAnErrorAndGoesBack) {
    ground->SetLayer(LayerMask::NameToLayer(LayermaskMgr::Layer_Ground));
    // A template without TestMeteor can be spawned but not flown. The press must then return null,
    // log one error and put the copy back, so that no active object is left in the scene.
    auto rock = GameObject::CreateTemplate("rock");
    impact->rocketPrefab = rock;
    LogCapture log;
    EXPECT_EQ(impact->PressAt(Centre()), nullptr);
    EXPECT_EQ(Errors(log), 1);
    EXPECT_EQ(SimplePool::GetLastActiveobj(rock), nullptr);
    // Without a template there is nothing to spawn; the press again gives null and adds the second
    // error.
    impact->rocketPrefab = nullptr;
    EXPECT_EQ(impact->PressAt(Centre()), nullptr);
    EXPECT_EQ(Errors(log), 2);
}

// --- seeds, records and the paint job ---

namespace {
// A test-script object with a spawn point and a seed template, made inactive so that the
// settings are in place before its creation step.
TestScript* MakeScript(int maxPrefab, std::shared_ptr<GameObject>& seed) {
    // Handed back through the reference, so that the caller holds the template for as long as its
    // test needs it.
    seed = GameObject::CreateTemplate("seed");
    GameObject* point = GameObject::Create("point");
    point->transform()->SetPosition({5, 5, 0});
    GameObject* go = GameObject::Create("script");
    go->SetActive(false);
    auto* s = go->AddComponent<TestScript>();
    s->seedPrefab = seed;
    s->maxPrefab = maxPrefab;
    s->trPointSpawn = point->transform();
    // Activation runs the script's creation step, which already makes the first seed when
    // maxPrefab is above 0; fields set later would miss it.
    go->SetActive(true);
    return s;
}
} // namespace

TEST_F(DevTestComponentsTest, SeedRoutineMakesOneCopyPerFrameUpToMaxPrefab) {
    struct Case {
        int maxPrefab;
        std::vector<int> childrenPerFrame;  // right after creation, then after each frame
    };
    // With 3 the first copy is there at creation, the next two come one per frame and the count
    // then stays. With 0 not even the first is made.
    const Case cases[] = {{0, {0, 0}}, {3, {1, 2, 3, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxPrefab);
        std::shared_ptr<GameObject> seed;
        TestScript* s = MakeScript(c.maxPrefab, seed);
        for (size_t f = 0; f < c.childrenPerFrame.size(); ++f) {
            if (f > 0) Runtime::Get().Step(0.02);
            EXPECT_EQ(s->trPointSpawn->childCount(), c.childrenPerFrame[f]) << "frame " << f;
        }
        // The routine must have ended by itself, not be waiting on with nothing left to make.
        EXPECT_EQ(s->runningCoroutineCount(), 0);
        for (Transform* child : s->trPointSpawn->children())
            EXPECT_LE(glm::length(child->position() - s->trPointSpawn->position()), 0.5f + 1e-5f);
        // createPrefab: all at once, unparented, within 3.
        ASSERT_TRUE(s->createPrefab());
        int loose = 0;
        // The routine's seeds hang under the spawn point, so having no parent tells the copies of
        // createPrefab from them. The template is not among the objects found, or the case with 0
        // would count one.
        for (Transform* t : GameObject::FindObjectsOfType<Transform>())
            if (t->gameObject()->name().starts_with("seed") && !t->parent()) {
                ++loose;
                EXPECT_LE(glm::length(t->position() - s->trPointSpawn->position()), 3.0f + 1e-5f);
            }
        EXPECT_EQ(loose, c.maxPrefab);
        // Clears the world, so that loose seeds of this case are not counted in the next. Pointers
        // such as s must not be used after it.
        Runtime::Get().Reset();
    }
}

TEST_F(DevTestComponentsTest, CalculateJobShiftsTheColourListAcrossTheWrap) {
    std::vector<Color32> colours(1000);
    // Red holds the index modulo 256 and green the rest, so the 1000 colours all differ and a
    // wrong index shows as a wrong colour.
    for (int i = 0; i < 1000; ++i) colours[size_t(i)] = Color32(uint8_t(i % 256), uint8_t(i / 256), 9, 255);
    std::vector<Color32> pixels(2500);
    const TestScript::CalculateJob job{pixels, 0, 0, 50, 0.5f, 7, colours, 0};
    JobSystem::ParallelFor(int(pixels.size()), TestScript::kBatch, [&](int i) { job.Execute(i); });
    // Pixel i takes colour (i + 7) % 1000: 992 takes the last one, 999, and 993 wraps to 0. There
    // are more pixels than colours, so 2499 wraps twice and takes 506.
    for (int i : {0, 1, 992, 993, 994, 1500, 2499}) EXPECT_EQ(pixels[size_t(i)], colours[size_t((i + 7) % 1000)]) << i;
    EXPECT_EQ(pixels[993], colours[0]);
}

TEST_F(DevTestComponentsTest, RandomColorJobIsTheXorshiftGrey) {
    // The plain reference: one xorshift round of baseID + i, scaled to 0..254.
    auto reference = [](uint32_t s) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // The product needs 64 bits. The largest state, 0xFFFFFFFF, gives 254 after the shift, so
        // 255 is never reached.
        return uint8_t((uint64_t(s) * 255u) >> 32);
    };
    // The last base wraps in unsigned arithmetic: adding 16 to 0xFFFFFFF0 gives 0, and job and
    // reference must agree across that point.
    for (uint32_t base : {0u, 12345u, 0xFFFFFFF0u}) {
        SCOPED_TRACE(base);
        std::vector<Color32> pixels(1000);
        const TestScript::RandomColorParallelJob job{pixels, base};
        JobSystem::ParallelFor(int(pixels.size()), 64, [&](int i) { job.Execute(i); });
        for (uint32_t i = 0; i < pixels.size(); ++i) {
            const uint8_t v = reference(base + i);
            ASSERT_EQ(pixels[i], Color32(v, v, v, 255)) << i;
        }
    }
    // Xorshift maps zero to zero, so a state of 0 is black.
    EXPECT_EQ(TestScript::RandomColorParallelJob::Grey(0), 0);
}

TEST_F(DevTestComponentsTest, KkkUpdatePaintsOnlyA500SquareWithColours) {
    std::shared_ptr<GameObject> seed;
    TestScript* s = MakeScript(0, seed);
    LogCapture log;
    // Three refusals follow, each with a different thing missing. Each logs one error, so the
    // total of 3 further down also shows that no call reports twice.
    EXPECT_FALSE(s->kkkUpdate()) << "no texture";
    s->texture = std::make_shared<Texture2D>(10, 10);
    s->nativeColors = {Color(1, 0, 0, 1)};
    const auto before = s->texture->GetPixels32();
    EXPECT_FALSE(s->kkkUpdate()) << "wrong size";
    // A texture of the wrong size is refused before a pixel is written.
    EXPECT_EQ(s->texture->GetPixels32(), before);
    s->texture = std::make_shared<Texture2D>(500, 500);
    s->nativeColors.clear();
    EXPECT_FALSE(s->kkkUpdate()) << "no colours";
    EXPECT_EQ(Errors(log), 3);
    EXPECT_TRUE(log.Contains("holds 100 pixels"));

    s->nativeColors = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1)};
    ASSERT_TRUE(s->kkkUpdate());
    // The pixels are read after both calls, the order in which a frame would make them.
    s->kkkkLateUpdate();
    const Color32 rgb[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    const auto pixels = s->texture->GetRawTextureData();
    // The colours repeat along the raw data from a random offset, so the expected one is worked
    // out from rdParaColor. 499 and 500 lie on either side of a row's end, and 249999 is the last
    // of 500 * 500 pixels.
    for (int i : {0, 1, 2, 499, 500, 124999, 249999}) EXPECT_EQ(pixels[size_t(i)], rgb[(i + s->rdParaColor) % 3]) << i;
    EXPECT_GE(s->rdParaColor, 0);
    EXPECT_LT(s->rdParaColor, 1000);
}

TEST_F(DevTestComponentsTest, TestSerialMatrixWritesThreeRowsAndTheValue) {
    std::shared_ptr<GameObject> seed;
    TestScript* s = MakeScript(0, seed);
    LogCapture log;
    const std::string xml = s->TestSerialMatrix();
    EXPECT_TRUE(log.Contains("<ModelMatrix>"));
    // Reading the text back compares values and not layout, so spacing in the XML may change
    // without failing the test.
    const auto back = XMLSerializerUltil::DeserializeXML<TestScript::ModelMatrix>(xml);
    EXPECT_EQ(back.matrix, (std::vector<std::vector<int>>{{1, 2}, {1, 2}, {1, 2}}));
    EXPECT_EQ(back.objvalue, 5);
}
