// 2,000 boxes falling onto a 64 x 64 triangle-mesh ground for 5 s of game time (250 fixed
// steps): milliseconds per step through our components (sync, step, write-back, contact pairs
// and dispatch) against the same scene on raw Bullet, measured in the same run. Times are the
// thread's CPU time, so that other work on a shared machine weighs less on the figures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

#include "Bench/Physics3D/BoxRainScene.h"
#include "Engine/Physics3D/BulletMath.h"
#include "Engine/Physics3D/Physics.h"
#include "Engine/Runtime/Runtime.h"

namespace {

constexpr int kSteps = 250;
constexpr float kStep = 0.02f;

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The same scene on Bullet alone, with Bullet's own defaults.
struct RawBullet {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btTriangleMesh mesh;
    std::unique_ptr<btBvhTriangleMeshShape> groundShape;
    std::unique_ptr<btRigidBody> ground;
    btBoxShape boxShape{btVector3(BoxRain::kBoxSize, BoxRain::kBoxSize, BoxRain::kBoxSize) * 0.5f};
    std::vector<std::unique_ptr<btRigidBody>> boxes;

    RawBullet() {
        world.setGravity(btVector3(0, -9.81f, 0));
        const Engine::CollisionMesh m = BoxRain::GroundMesh();
        for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
            mesh.addTriangle(Engine::PhysicsMath::ToBt(m.vertices[static_cast<size_t>(m.triangles[i])]),
                             Engine::PhysicsMath::ToBt(m.vertices[static_cast<size_t>(m.triangles[i + 1])]),
                             Engine::PhysicsMath::ToBt(m.vertices[static_cast<size_t>(m.triangles[i + 2])]));
        }
        groundShape = std::make_unique<btBvhTriangleMeshShape>(&mesh, true);
        // Bullet's usual static body: mass 0, so the world files it as static and asleep.
        btRigidBody::btRigidBodyConstructionInfo groundInfo(0, nullptr, groundShape.get());
        groundInfo.m_friction = 0.6f;
        ground = std::make_unique<btRigidBody>(groundInfo);
        world.addRigidBody(ground.get());
        btVector3 inertia;
        boxShape.calculateLocalInertia(1, inertia);
        for (int i = 0; i < BoxRain::kBoxes; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &boxShape, inertia);
            info.m_startWorldTransform.setOrigin(Engine::PhysicsMath::ToBt(BoxRain::BoxStart(i)));
            info.m_friction = 0.6f;
            boxes.push_back(std::make_unique<btRigidBody>(info));
            world.addRigidBody(boxes.back().get());
        }
    }
    ~RawBullet() {
        for (auto& b : boxes) world.removeRigidBody(b.get());
        world.removeRigidBody(ground.get());
    }
};

double RawBulletMsPerStep() {
    RawBullet raw;
    const double t0 = CpuMs();
    for (int i = 0; i < kSteps; ++i) raw.world.stepSimulation(kStep, 0, kStep);
    return (CpuMs() - t0) / kSteps;
}

double EngineMsPerStep(uint64_t* hash) {
    Engine::Runtime& rt = Engine::Runtime::Get();
    rt.Reset();
    Engine::Physics::ResetForTesting();
    std::vector<Engine::Rigidbody*> bodies = BoxRain::Build();
    const double t0 = CpuMs();
    // One frame of exactly one fixed step, so the frame loop's own work is counted too.
    for (int i = 0; i < kSteps; ++i) rt.Step(kStep);
    const double ms = (CpuMs() - t0) / kSteps;
    if (hash) *hash = BoxRain::HashPoses(bodies);
    rt.Reset();
    return ms;
}

void BM_BoxRainOnMeshGround(benchmark::State& state) {
    // The best of three alternating rounds of each: load spikes on a shared machine only ever
    // make a round slower.
    double ours = 1e30, raw = 1e30;
    uint64_t first = 0, second = 0;
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round) {
            raw = std::min(raw, RawBulletMsPerStep());
            ours = std::min(ours, EngineMsPerStep(round == 0 ? &first : &second));
        }
    }
    state.counters["bullet_ms_per_step"] = raw;
    state.counters["ours_ms_per_step"] = ours;
    state.counters["ratio_vs_bullet"] = ours / raw;
    state.counters["runs_hash_equal"] = first == second ? 1 : 0;
}
BENCHMARK(BM_BoxRainOnMeshGround)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
