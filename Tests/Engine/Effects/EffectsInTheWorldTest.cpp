/*
 * Renders particles through the real frame renderer and reads pixels back, then compares the
 * geometry that particles, trails and bolts build with the bounds they report. The pixel test
 * needs an offscreen GL context and draws one particle per case behind or in front of a cube. The
 * bounds test needs no context, because it asks each effect for its vertices directly. Both get
 * their particle system from one helper.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Engine/Effects/LightningBoltPrefabScript.h"
#include "Engine/Effects/ParticleSystem.h"
#include "Engine/Effects/TrailRenderer.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/FrameRenderer.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/MeshFilter.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Scene/GameObject.h"
#include "Tests/Engine/Effects/EffectsFixture.h"
#include "Tests/Engine/Render/OffscreenGL.h"

namespace {

using Engine::Color;
using Engine::Color32;
using Engine::GameObject;
using Engine::ParticleSystem;

class EffectsInTheWorldTest : public EngineTest::EffectsFixture {
protected:
    // This override hides the base tear-down, so it has to call it by hand, or the runtime would
    // keep this test's objects.
    void TearDown() override {
        Engine::FrameRenderer::ReleaseGpu();
        EffectsFixture::TearDown();
    }
    // One still green particle of size 0.5 on its object.
    static ParticleSystem* OneParticle(glm::vec3 at) {
        GameObject* go = GameObject::Create("Spark");
        go->transform()->SetPosition(at);
        auto* ps = go->AddComponent<ParticleSystem>();
        // With no start speed and no shape, the one particle sits exactly at the object's
        // position.
        ps->main.playOnAwake = false;
        ps->main.startSpeed = 0;
        ps->main.startSize = 0.5f;
        ps->main.startColor = Color::green();
        ps->shape.enabled = false;
        ps->Emit(1);
        return ps;
    }
};

// Effects draw in the blended pass after the opaque meshes, hidden by a mesh in front of them.
TEST_F(EffectsInTheWorldTest, AnOpaqueMeshHidesTheParticlesBehindIt) {
    EngineTest::OffscreenGL gl(64, 64);
    REQUIRE_OFFSCREEN_GL(gl);
    auto* cam = GameObject::Create("cam");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Engine::Camera>()->orthographicSize = 1;
    cam->GetComponent<Engine::Camera>()->backgroundColor = Color::black();
    GameObject* box = GameObject::Create("box");
    box->AddComponent<Engine::MeshFilter>()->sharedMesh = Engine::Mesh::Builtin("Builtin/Cube");
    auto red = std::make_shared<Engine::Material>(Engine::MaterialKind::Unlit);
    red->SetColor(Color::red());
    box->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(red);

    struct Case {
        float z;
        Color32 centre;
    };
    // The camera at z -10 looks towards +z, so the particle at z 2 lies behind the cube and the
    // centre stays red, while the one at z -2 lies in front and turns it green.
    for (const Case& c : {Case{2, {255, 0, 0, 255}}, Case{-2, {0, 255, 0, 255}}}) {
        SCOPED_TRACE(c.z);
        ParticleSystem* ps = OneParticle({0, 0, c.z});
        Engine::FrameRenderer::Render();
        // ReadPixels has to resize the texture, since pixel (32, 32) is read from one made 1 x 1.
        Engine::Texture2D frame(1, 1);
        ASSERT_TRUE(gl.backend->ReadPixels(frame));
        const Color32 px = frame.GetPixel(32, 32);
        EXPECT_NEAR(px.r, c.centre.r, 2);
        EXPECT_NEAR(px.g, c.centre.g, 2);
        EXPECT_NEAR(frame.GetPixel(32, 10).g, 0, 2) << "the particle is no bigger than its size";
        // Each case must see its own particle alone.
        Engine::Object::DestroyImmediate(ps->gameObject());
    }
}

TEST_F(EffectsInTheWorldTest, BoundsHoldWhatEachEffectDraws) {
    std::vector<Engine::SpriteVertex> verts;
    auto inside = [](const Engine::Bounds& b, const std::vector<Engine::SpriteVertex>& vs) {
        for (const auto& v : vs) {
            // Distance from the centre less the half size, per axis: with centre 3 and extent
            // 0.25, x 3.2 gives 0.2 - 0.25 = -0.05, which is inside.
            const glm::vec3 d = glm::abs(v.position - b.center) - b.extents;
            if (d.x > 1e-4f || d.y > 1e-4f || d.z > 1e-4f) return false;
        }
        // An effect that built no vertices must fail here, not pass for want of a counterexample.
        return !vs.empty();
    };
    ParticleSystem* ps = OneParticle({3, 0, 0});
    ps->main.startSpeed = 2;
    ps->shape.enabled = true;
    ps->shape.shapeType = Engine::ParticleShapeType::Sphere;
    // The turned object makes bounds computed without its rotation miss the particles.
    ps->gameObject()->transform()->SetEulerAngles({0, 0, 30});
    ps->Emit(40);
    ps->Simulate(0.5f);
    // BuildBillboards writes through a bare pointer and cannot grow the buffer, so it gets four
    // vertices per particle beforehand.
    verts.resize(static_cast<size_t>(4 * ps->particleCount()));
    ps->BuildBillboards({1, 0, 0}, {0, 1, 0}, verts.data());
    EXPECT_TRUE(inside(ps->bounds(), verts)) << "particles";

    GameObject* comet = GameObject::Create("Comet");
    auto* trail = comet->AddComponent<Engine::TrailRenderer>();
    trail->widthMultiplier = 0.4f;
    // One frame per position along a parabola, so the trail bends and its ribbon turns as it goes.
    for (int i = 0; i < 10; ++i) {
        comet->transform()->SetPosition({0.3f * static_cast<float>(i), 0.1f * static_cast<float>(i * i), 0});
        Run(0.02, 0.02);
    }
    trail->BuildStrip({0, 0, -1}, verts);
    EXPECT_TRUE(inside(trail->bounds(), verts)) << "trail";

    auto* bolt = GameObject::Create("Bolt")->AddComponent<Engine::LightningBoltPrefabScript>();
    bolt->duration = 1;
    bolt->DrawBolt({0, 5, 0}, {1, -5, 0});
    bolt->BuildStrips({0, 0, -1}, verts);
    EXPECT_TRUE(inside(bolt->bounds(), verts)) << "bolt";
}

} // namespace
