// The first City map's objects with every piece force-broken,
// stepped for 3 s of game time (150 fixed steps): milliseconds per fixed step through the game
// (physics, contact dispatch and the pieces' and cars' handlers) against the same boxes on raw
// Bullet in the same run. Times are the thread's CPU time, the best of three alternating rounds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <tuple>
#include <memory>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Random.h"
#include "Engine/Physics3D/BoxCollider.h"
#include "Engine/Physics3D/BulletMath.h"
#include "Engine/Physics3D/Physics.h"
#include "Engine/Physics3D/Physics3DSetup.h"
#include "Engine/Physics3D/PhysicsWorld3D.h"
#include "Engine/Physics3D/Rigidbody.h"
#include "Engine/Platform/PresentationSetup.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Resources/TextAsset.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/LayerMask.h"
#include "MainGame/Scripts/CitySmash/CityObjectComponentTypes.h"
#include "MainGame/Scripts/CitySmash/GroupFractionController.h"
#include "MainGame/Scripts/Manager/LayermaskMgr.h"
#include "MainGame/Scripts/Manager/PrefabsMgr.h"
#include "MainGame/Scripts/Utils/CityMapFile.h"
#include "MainGame/Scripts/Utils/SimplePool.h"

namespace {

constexpr int kSteps = 150;
constexpr float kStep = 0.02f;

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void Prepare() {
    static bool done = false;
    if (done) return;
    done = true;
    Engine::Resources::SetRoot(GAME_SOURCE_DIR "/Resources");
    Engine::RegisterPresentation();
    Engine::RegisterPhysics3D();
    LayermaskMgr::RegisterLayers();
    CitySmash::CityObjectComponentTypes::Register();
}

// The first City map's objects (its object file, through the game's map reader and template
// registry) on a flat ground box in place of the block ground.
void BuildCity() {
    Engine::GameObject* ground = Engine::GameObject::Create("Ground");
    ground->SetLayer(Engine::LayerMask::NameToLayer("ground"));
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<Engine::BoxCollider>()->SetSize({120, 1, 180});
    auto text = Engine::Resources::Load<Engine::TextAsset>("MapDataObject/city_1");
    GenerateMap::MapObjectData map;
    std::vector<CityMapFile::BadElement> bad;
    std::string error;
    if (!text || !CityMapFile::ReadObjects(text->text, map, bad, error)) {
        Engine::Debug::LogError("CityBreakBench: the first City map does not read: " + error);
        return;
    }
    static PrefabsMgr prefabs(nullptr);
    for (const auto& e : map.elements) {
        const auto name = EnumNames::Parse<PrefabName>(e.prefabName, true);
        if (!name) continue;
        if (const auto& t = prefabs.GetPrefab(*name)) {
            Engine::Object::Instantiate(t.get())->transform()->SetPositionAndRotation(e.pos, Engine::Transform::FromEuler(e.rot));
        }
    }
}

// What a world holds at the end of a run: bodies still awake and asleep, contact manifolds.
struct WorldCount {
    int awake = 0, asleep = 0, manifolds = 0;
};

WorldCount Count(btDiscreteDynamicsWorld& world) {
    WorldCount n;
    for (int i = 0; i < world.getNumCollisionObjects(); ++i) {
        const btCollisionObject* o = world.getCollisionObjectArray()[i];
        if (o->isStaticOrKinematicObject()) continue;
        if (o->getActivationState() == ISLAND_SLEEPING) ++n.asleep;
        else ++n.awake;
    }
    n.manifolds = world.getDispatcher()->getNumManifolds();
    return n;
}

struct BoxPose {
    glm::vec3 position, size;
    glm::quat rotation;
};

// The city built, settled and broken; the loose fragments' boxes.
std::vector<BoxPose> BreakCity() {
    Engine::Runtime& rt = Engine::Runtime::Get();
    BuildCity();
    for (int i = 0; i < 60; ++i) rt.Step(kStep);
    for (auto* piece : Engine::GameObject::FindObjectsOfType<CitySmash::GroupFractionController>()) piece->ForceBreak();
    std::vector<BoxPose> boxes;
    for (auto* box : Engine::GameObject::FindObjectsOfType<Engine::BoxCollider>()) {
        if (!box->enabled() || !box->gameObject()->GetComponent<Engine::Rigidbody>()) continue;
        const Engine::Transform* t = box->transform();
        boxes.push_back({t->position(), box->size() * t->lossyScale(), t->rotation()});
    }
    return boxes;
}

double GameMsPerStep(std::vector<BoxPose>* boxes, WorldCount* count) {
    Engine::Runtime& rt = Engine::Runtime::Get();
    rt.Reset();
    SimplePool::ClearForTesting();
    Engine::Physics::ResetForTesting();
    Engine::Random::InitState(5);
    std::vector<BoxPose> broken = BreakCity();
    const double t0 = CpuMs();
    for (int i = 0; i < kSteps; ++i) rt.Step(kStep);
    const double ms = (CpuMs() - t0) / kSteps;
    if (count) *count = Count(Engine::PhysicsWorld3D::Get().world());
    rt.Reset();
    if (boxes) *boxes = std::move(broken);
    return ms;
}

// The same boxes on Bullet alone (mass, friction and sweep as the game's), on a static ground box.
double RawBulletMsPerStep(const std::vector<BoxPose>& poses, WorldCount* count) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    world.setGravity(btVector3(0, -9.81f, 0));
    btBoxShape groundShape(btVector3(60, 0.5f, 90));
    btRigidBody::btRigidBodyConstructionInfo groundInfo(0, nullptr, &groundShape);
    groundInfo.m_friction = 0.6f;
    groundInfo.m_startWorldTransform.setOrigin(btVector3(0, -0.5f, 0));
    btRigidBody ground(groundInfo);
    world.addRigidBody(&ground);
    std::map<std::tuple<float, float, float>, std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (const BoxPose& p : poses) {
        auto& shape = shapes[{p.size.x, p.size.y, p.size.z}];
        if (!shape) shape = std::make_unique<btBoxShape>(Engine::PhysicsMath::ToBt(p.size * 0.5f));
        btVector3 inertia;
        shape->calculateLocalInertia(1, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape.get(), inertia);
        info.m_startWorldTransform = btTransform(Engine::PhysicsMath::ToBt(p.rotation), Engine::PhysicsMath::ToBt(p.position));
        info.m_friction = 0.6f;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        // The same sweep against tunnelling as the game's bodies.
        const float smallest = std::min({p.size.x, p.size.y, p.size.z});
        bodies.back()->setCcdMotionThreshold(smallest * 0.5f);
        bodies.back()->setCcdSweptSphereRadius(smallest * 0.4f);
        world.addRigidBody(bodies.back().get());
    }
    const double t0 = CpuMs();
    for (int i = 0; i < kSteps; ++i) world.stepSimulation(kStep, 0, kStep);
    const double ms = (CpuMs() - t0) / kSteps;
    if (count) *count = Count(world);
    for (auto& b : bodies) world.removeRigidBody(b.get());
    world.removeRigidBody(&ground);
    return ms;
}

void BM_CityAllPiecesBroken(benchmark::State& state) {
    Prepare();
    double ours = 1e30, raw = 1e30;
    std::vector<BoxPose> boxes;
    WorldCount game, bullet;
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round) {
            ours = std::min(ours, GameMsPerStep(round == 0 ? &boxes : nullptr, round == 0 ? &game : nullptr));
            raw = std::min(raw, RawBulletMsPerStep(boxes, round == 0 ? &bullet : nullptr));
        }
    }
    // Both sides should end with as many bodies asleep, or the ratio compares unlike runs.
    state.counters["ours_awake"] = game.awake;
    state.counters["ours_asleep"] = game.asleep;
    state.counters["bullet_awake"] = bullet.awake;
    state.counters["bullet_asleep"] = bullet.asleep;
    state.counters["ours_manifolds"] = game.manifolds;
    state.counters["bullet_manifolds"] = bullet.manifolds;
    state.counters["fragments"] = double(boxes.size());
    state.counters["bullet_ms_per_step"] = raw;
    state.counters["ours_ms_per_step"] = ours;
    state.counters["ratio_vs_bullet"] = ours / raw;
}
BENCHMARK(BM_CityAllPiecesBroken)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
