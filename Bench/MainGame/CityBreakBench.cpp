// The first City map's objects with every piece force-broken,
// stepped for 3 s of game time (150 fixed steps): milliseconds per fixed step through the game
// (physics, contact dispatch and the pieces' and cars' handlers) against the same bodies (the
// fragments and the cars, with the engine's settings) on raw Bullet in the same run. Times are
// the thread's CPU time, the best of five alternating rounds (the machine is shared: the best
// round is the one least disturbed).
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
#include "Engine/Physics3D/Collider.h"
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

// A body as the game's world holds it (a loose fragment or a car): its pose and velocity when the
// city broke, and its boxes and settings as the engine made them, so that the raw run steps the
// same bodies. The raw cars coast: nothing drives them.
struct RawBox {
    struct Part {
        btTransform pose;  // in the body's frame
        btVector3 half{0, 0, 0};
        float margin = 0;
    };
    btTransform start;
    btVector3 velocity{0, 0, 0}, spin{0, 0, 0};
    std::vector<Part> parts;  // one box at the origin, or a compound's boxes
    float mass = 1;
    btVector3 inertia{0, 0, 0}, linearFactor{1, 1, 1}, angularFactor{1, 1, 1};
    float friction = 0, restitution = 0, linearDamping = 0, angularDamping = 0;
    float ccdThreshold = 0, ccdRadius = 0, linearSleep = 0, angularSleep = 0;
};

struct Broken {
    Engine::Rigidbody* body;
    btTransform start;
    glm::vec3 velocity, spin;
};

// The city built, settled and broken; its bodies (the loose fragments and the cars) and their
// poses and velocities.
std::vector<Broken> BreakCity() {
    Engine::Runtime& rt = Engine::Runtime::Get();
    BuildCity();
    for (int i = 0; i < 60; ++i) rt.Step(kStep);
    for (auto* piece : Engine::GameObject::FindObjectsOfType<CitySmash::GroupFractionController>()) piece->ForceBreak();
    std::vector<Broken> broken;
    for (auto* body : Engine::GameObject::FindObjectsOfType<Engine::Rigidbody>()) {
        const Engine::Transform* t = body->transform();
        broken.push_back({body, btTransform(Engine::PhysicsMath::ToBt(t->rotation()), Engine::PhysicsMath::ToBt(t->position())),
                          body->velocity(), body->angularVelocity()});
    }
    return broken;
}

// The bodies' boxes and settings, read from the game's Bullet bodies (fixed since the break).
std::vector<RawBox> ReadBoxes(const std::vector<Broken>& broken, btDiscreteDynamicsWorld& world) {
    std::map<const Engine::Rigidbody*, const btRigidBody*> bodies;
    for (int i = 0; i < world.getNumCollisionObjects(); ++i) {
        const btRigidBody* r = btRigidBody::upcast(world.getCollisionObjectArray()[i]);
        const auto* owner = r ? static_cast<const Engine::PhysicsOwner*>(r->getUserPointer()) : nullptr;
        if (owner && owner->body && !owner->collider) bodies[owner->body] = r;
    }
    std::vector<RawBox> boxes;
    for (const Broken& b : broken) {
        const auto it = bodies.find(b.body);
        if (it == bodies.end() || it->second->isStaticOrKinematicObject()) continue;
        const btRigidBody& r = *it->second;
        RawBox box;
        const btCollisionShape* shape = r.getCollisionShape();
        const auto addPart = [&box](const btCollisionShape* s, const btTransform& pose) {
            const auto* b = dynamic_cast<const btBoxShape*>(s);
            if (b) box.parts.push_back({pose, b->getHalfExtentsWithoutMargin(), b->getMargin()});
            return b != nullptr;
        };
        bool allBoxes = true;
        if (const auto* compound = dynamic_cast<const btCompoundShape*>(shape)) {
            for (int k = 0; k < compound->getNumChildShapes() && allBoxes; ++k) {
                allBoxes = addPart(compound->getChildShape(k), compound->getChildTransform(k));
            }
        } else {
            allBoxes = addPart(shape, btTransform::getIdentity());
        }
        if (!allBoxes || box.parts.empty()) continue;
        box.start = b.start;
        box.velocity = Engine::PhysicsMath::ToBt(b.velocity);
        box.spin = Engine::PhysicsMath::ToBt(b.spin);
        box.mass = 1 / r.getInvMass();
        box.inertia = r.getLocalInertia();
        box.linearFactor = r.getLinearFactor();
        box.angularFactor = r.getAngularFactor();
        box.friction = r.getFriction();
        box.restitution = r.getRestitution();
        box.linearDamping = r.getLinearDamping();
        box.angularDamping = r.getAngularDamping();
        box.ccdThreshold = r.getCcdMotionThreshold();
        box.ccdRadius = r.getCcdSweptSphereRadius();
        box.linearSleep = r.getLinearSleepingThreshold();
        box.angularSleep = r.getAngularSleepingThreshold();
        boxes.push_back(box);
    }
    return boxes;
}

double GameMsPerStep(std::vector<RawBox>* boxes, WorldCount* count) {
    Engine::Runtime& rt = Engine::Runtime::Get();
    rt.Reset();
    SimplePool::ClearForTesting();
    Engine::Physics::ResetForTesting();
    Engine::Random::InitState(5);
    const std::vector<Broken> broken = BreakCity();
    const double t0 = CpuMs();
    for (int i = 0; i < kSteps; ++i) rt.Step(kStep);
    const double ms = (CpuMs() - t0) / kSteps;
    btDiscreteDynamicsWorld& world = Engine::PhysicsWorld3D::Get().world();
    if (count) *count = Count(world);
    if (boxes) *boxes = ReadBoxes(broken, world);
    rt.Reset();
    return ms;
}

// The same bodies on Bullet alone, with the game's body settings (mass, friction, damping, frozen
// axes, sweep, sleep thresholds; Bullet's default solver and deactivation on both sides), on a
// static ground box. The game's drag is its own formula; its rotation cap has no counterpart.
double RawBulletMsPerStep(const std::vector<RawBox>& boxes, WorldCount* count) {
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
    std::map<std::tuple<float, float, float, float>, std::unique_ptr<btBoxShape>> boxShapes;
    std::vector<std::unique_ptr<btCompoundShape>> compounds;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (const RawBox& b : boxes) {
        btCollisionShape* shape = nullptr;
        for (const RawBox::Part& part : b.parts) {
            auto& box = boxShapes[{part.half.x(), part.half.y(), part.half.z(), part.margin}];
            if (!box) {
                // btBoxShape takes the extents with the margin and keeps the margin inside.
                box = std::make_unique<btBoxShape>(part.half + btVector3(part.margin, part.margin, part.margin));
                box->setMargin(part.margin);
            }
            shape = box.get();
        }
        if (b.parts.size() > 1 || !(b.parts[0].pose == btTransform::getIdentity())) {
            auto& compound = compounds.emplace_back(std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size())));
            for (const RawBox::Part& part : b.parts) {
                compound->addChildShape(part.pose, boxShapes[{part.half.x(), part.half.y(), part.half.z(), part.margin}].get());
            }
            shape = compound.get();
        }
        btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, shape, b.inertia);
        info.m_startWorldTransform = b.start;
        info.m_friction = b.friction;
        info.m_restitution = b.restitution;
        info.m_linearDamping = b.linearDamping;
        info.m_angularDamping = b.angularDamping;
        info.m_linearSleepingThreshold = b.linearSleep;
        info.m_angularSleepingThreshold = b.angularSleep;
        auto& r = *bodies.emplace_back(std::make_unique<btRigidBody>(info));
        r.setLinearFactor(b.linearFactor);
        r.setAngularFactor(b.angularFactor);
        r.setCcdMotionThreshold(b.ccdThreshold);
        r.setCcdSweptSphereRadius(b.ccdRadius);
        r.setLinearVelocity(b.velocity);
        r.setAngularVelocity(b.spin);
        world.addRigidBody(&r);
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
    std::vector<RawBox> boxes;
    WorldCount game, bullet;
    for (auto _ : state) {
        for (int round = 0; round < 5; ++round) {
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
    state.counters["bodies"] = double(boxes.size());
    state.counters["bullet_ms_per_step"] = raw;
    state.counters["ours_ms_per_step"] = ours;
    state.counters["ratio_vs_bullet"] = ours / raw;
}
BENCHMARK(BM_CityAllPiecesBroken)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
