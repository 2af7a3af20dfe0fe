/*
 * Simulates a pool of particles and draws each as a camera-facing quad. `LateUpdate` passes the
 * frame's game time to `Simulate`, which ages, moves and removes particles and then emits new
 * ones; `Draw` turns the living ones into vertices. They are the first `count_` entries of
 * `particles_`, and `vertices_` is kept at four per pool entry. Emitting and playing are separate
 * states: after a plain stop, playing lasts until the last particle dies. Local particles stay in
 * object space until they are drawn or measured.
 */
#include "Engine/Effects/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include "Engine/Core/Time.h"
#include "Engine/Effects/EffectMath.h"
#include "Engine/Effects/EffectView.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/Transform.h"

namespace Engine {
namespace {

struct SpaceEntry {
    ParticleSimulationSpace value;
    const char* name;
};
constexpr SpaceEntry kSpaces[] = {{ParticleSimulationSpace::Local, "Local"}, {ParticleSimulationSpace::World, "World"}};
struct ShapeEntry {
    ParticleShapeType value;
    const char* name;
};
constexpr ShapeEntry kShapes[] = {
    {ParticleShapeType::Circle, "Circle"}, {ParticleShapeType::Sphere, "Sphere"}, {ParticleShapeType::Cone, "Cone"}};

// Upper clamp on `maxParticles`, which sizes both the pool and the vertex buffer.
constexpr int kMaxParticlesLimit = 100000;
// Cycles shorter than this are taken as this long, so a frame never loops without end.
constexpr float kMinDuration = 0.05f;

} // namespace

void ParticleSystem::Main::VisitFields(FieldVisitor& v) {
    v.Field("duration", duration);
    v.Field("loop", loop);
    v.Field("startLifetime", startLifetime);
    v.Field("startSpeed", startSpeed);
    v.Field("startSize", startSize);
    v.Field("startColor", startColor);
    v.Field("gravityModifier", gravityModifier);
    v.Enum("simulationSpace", simulationSpace, kSpaces);
    v.Field("maxParticles", maxParticles);
    v.Field("playOnAwake", playOnAwake);
}

void ParticleSystem::Burst::VisitFields(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("count", count);
}

void ParticleSystem::Emission::VisitFields(FieldVisitor& v) {
    v.Field("enabled", enabled);
    v.Field("rateOverTime", rateOverTime);
    v.Field("bursts", bursts);
}

void ParticleSystem::Shape::VisitFields(FieldVisitor& v) {
    v.Field("enabled", enabled);
    v.Enum("shapeType", shapeType, kShapes);
    v.Field("radius", radius);
    v.Field("angle", angle);
}

void ParticleSystem::ColorOverLifetime::VisitFields(FieldVisitor& v) {
    v.Field("enabled", enabled);
    v.Record("color", color);
}

void ParticleSystem::SizeOverLifetime::VisitFields(FieldVisitor& v) {
    v.Field("enabled", enabled);
    v.Field("size", size);
}

void ParticleSystem::VisitFields(FieldVisitor& v) {
    Renderer::VisitFields(v);
    v.Record("main", main);
    v.Record("emission", emission);
    v.Record("shape", shape);
    v.Record("colorOverLifetime", colorOverLifetime);
    v.Record("sizeOverLifetime", sizeOverLifetime);
    v.Resource("texture", texture);
}

void ParticleSystem::Awake() {
    rng_.Seed(Random::Source().NextU32());
    EnsureCapacity();
}

// Runs before particles are added or moved, so a changed `maxParticles` takes effect at the next
// `Emit` or simulated step. Shrinking drops the particles past the new end.
void ParticleSystem::EnsureCapacity() {
    const size_t n = static_cast<size_t>(std::clamp(main.maxParticles, 1, kMaxParticlesLimit));
    if (particles_.size() == n) return;
    particles_.resize(n);
    vertices_.resize(n * 4);
    count_ = std::min(count_, static_cast<int>(n));
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    // Applies at every enable, not just the first.
    if (main.playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    Stop(ParticleStopBehavior::StopEmittingAndClear);
}

void ParticleSystem::Play() {
    playing_ = true;
    // Already emitting: the cycle goes on from where it is. After a plain stop it restarts at 0
    // while the older particles live on.
    if (emitting_) return;
    emitting_ = true;
    cycleTime_ = 0;
    emitCarry_ = 0;
}

void ParticleSystem::Stop(ParticleStopBehavior behavior) {
    emitting_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) Clear();
    if (count_ == 0) playing_ = false;
}

void ParticleSystem::Clear() { count_ = 0; }

// Works whether or not the system is playing and ignores `emission.enabled`; `LateUpdate` moves
// these particles all the same.
void ParticleSystem::Emit(int n) {
    if (n <= 0) return;
    EnsureCapacity();
    const glm::mat4 toWorld = transform()->localToWorldMatrix();
    const glm::quat rotation = transform()->rotation();
    for (int i = 0; i < n; ++i) EmitOne(toWorld, rotation);
}

void ParticleSystem::EmitOne(const glm::mat4& toWorld, const glm::quat& rotation) {
    // A full pool drops the new particle and leaves the old ones.
    if (count_ >= static_cast<int>(particles_.size())) return;
    glm::vec3 pos{0}, dir{0, 0, 1};
    if (shape.enabled) {
        const float r = std::max(shape.radius, 0.0f);
        switch (shape.shapeType) {
        case ParticleShapeType::Circle: {
            const glm::vec2 c = rng_.InsideUnitCircle();
            pos = glm::vec3(c * r, 0.0f);
            dir = EffectMath::SafeNormalize(glm::vec3(c, 0.0f), {0, 1, 0});
            break;
        }
        case ParticleShapeType::Sphere: {
            const glm::vec3 p = EffectMath::InsideUnitSphere(rng_);
            pos = p * r;
            dir = EffectMath::SafeNormalize(p, {0, 1, 0});
            break;
        }
        case ParticleShapeType::Cone: {
            const glm::vec2 c = rng_.InsideUnitCircle();
            pos = glm::vec3(c * r, 0.0f);
            const float spread = std::sin(glm::radians(std::clamp(shape.angle, 0.0f, 90.0f)));
            // The lean grows with the distance from the axis: straight ahead at the centre, and at
            // the rim, with an angle of 30 degrees, 0.5 sideways for each 1 forward.
            dir = EffectMath::SafeNormalize(glm::vec3(c * spread, 1.0f), {0, 0, 1});
            break;
        }
        }
    }
    Particle& p = particles_[static_cast<size_t>(count_++)];
    p.age = 0;
    // Kept above 0, since the age is divided by it when drawing.
    p.lifetime = std::max(main.startLifetime, 1e-4f);
    p.color = main.startColor;
    p.size = main.startSize;
    if (main.simulationSpace == ParticleSimulationSpace::World) {
        p.position = glm::vec3(toWorld * glm::vec4(pos, 1.0f));
        // Rotation alone, so the object's scale moves the start point but leaves the speed.
        p.velocity = rotation * dir * main.startSpeed;
    } else {
        p.position = pos;
        p.velocity = dir * main.startSpeed;
    }
}

// Emits for the part of the cycle from `from` up to but not including `to`, so a burst on the
// border of two spans fires once. The fraction of a particle is carried over: a rate of 25 over
// 0.1 s gives 2.5, so 2 now and 0.5 kept, then 3 the next time.
void ParticleSystem::EmitOver(float from, float to, const glm::mat4& toWorld, const glm::quat& rotation) {
    if (!emission.enabled) return;
    if (emission.rateOverTime > 0 && std::isfinite(emission.rateOverTime)) {
        emitCarry_ += emission.rateOverTime * (to - from);
        const float whole = std::floor(emitCarry_);
        emitCarry_ -= whole;
        // The cap keeps the cast in range after a long span; the pool could not take more anyway.
        const int n = static_cast<int>(std::min(whole, static_cast<float>(particles_.size())));
        for (int i = 0; i < n; ++i) EmitOne(toWorld, rotation);
    }
    for (const Burst& b : emission.bursts) {
        if (b.time >= from && b.time < to) {
            for (int i = 0; i < b.count; ++i) EmitOne(toWorld, rotation);
        }
    }
}

void ParticleSystem::LateUpdate() { Simulate(static_cast<float>(Time::deltaTime())); }

// Existing particles move first, so new ones start at age 0 where they were emitted. A step of 0
// or NaN changes nothing.
void ParticleSystem::Simulate(float dt) {
    if (!(dt > 0)) return;
    EnsureCapacity();
    // Age and move; the dead are replaced by the last live particle.
    glm::vec3 gravity{0, -kGravity * main.gravityModifier, 0};
    if (main.simulationSpace == ParticleSimulationSpace::Local && main.gravityModifier != 0) {
        // Local velocities are in object space, so world down is turned into it.
        gravity = transform()->InverseTransformDirection(gravity);
    }
    for (int i = 0; i < count_;) {
        Particle& p = particles_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // `i` stays put so that the particle moved here gets its own step; the order of the
            // particles is not kept.
            p = particles_[static_cast<size_t>(--count_)];
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (emitting_) {
        const glm::mat4 toWorld = transform()->localToWorldMatrix();
        const glm::quat rotation = transform()->rotation();
        const float duration = std::max(main.duration, kMinDuration);
        float left = dt;
        // Splits the step at cycle ends: with a duration of 1, 0.9 reached and a step of 0.25, it
        // emits for 0.9 to 1 and then, when looping, for 0 to 0.15. Without a loop, emission ends
        // at 1.
        while (left > 0 && emitting_) {
            const float span = std::min(left, duration - cycleTime_);
            EmitOver(cycleTime_, cycleTime_ + span, toWorld, rotation);
            cycleTime_ += span;
            left -= span;
            if (cycleTime_ >= duration) {
                if (main.loop) {
                    cycleTime_ = 0;
                } else {
                    cycleTime_ = duration;
                    emitting_ = false;
                }
            }
        }
    }
    if (!emitting_ && count_ == 0) playing_ = false;
}

// `out` needs room for 4 × `count_` vertices. `right` and `up` are world axes, so for local
// particles only the centre goes through the object's matrix.
int ParticleSystem::BuildBillboards(const glm::vec3& right, const glm::vec3& up, SpriteVertex* out) const {
    const bool local = main.simulationSpace == ParticleSimulationSpace::Local;
    const glm::mat4 toWorld = local ? transform()->localToWorldMatrix() : glm::mat4(1.0f);
    for (int i = 0; i < count_; ++i) {
        const Particle& p = particles_[static_cast<size_t>(i)];
        const float t = p.age / p.lifetime;
        Color c = p.color;
        if (colorOverLifetime.enabled) c = c * colorOverLifetime.color.Evaluate(t);
        float size = p.size;
        if (sizeOverLifetime.enabled) size *= sizeOverLifetime.size.Evaluate(t);
        const glm::vec3 centre = local ? glm::vec3(toWorld * glm::vec4(p.position, 1.0f)) : p.position;
        const glm::vec3 r = right * (0.5f * size), u = up * (0.5f * size);
        const Color32 c32 = c.ToColor32();
        SpriteVertex* v = out + 4 * i;
        v[0] = {centre - r - u, {0, 0}, c32};
        v[1] = {centre + r - u, {1, 0}, c32};
        v[2] = {centre + r + u, {1, 1}, c32};
        v[3] = {centre - r + u, {0, 1}, c32};
    }
    return count_;
}

Bounds ParticleSystem::bounds() const {
    if (count_ == 0) return Renderer::bounds();
    // Starts at 1, so a size curve that stays below 1 does not shrink the margin.
    float grow = 1;
    if (sizeOverLifetime.enabled) {
        for (const Keyframe& k : sizeOverLifetime.size.keys()) grow = std::max(grow, k.value);
    }
    glm::vec3 lo = particles_[0].position, hi = lo;
    float half = 0;
    for (int i = 0; i < count_; ++i) {
        const Particle& p = particles_[static_cast<size_t>(i)];
        lo = glm::min(lo, p.position);
        hi = glm::max(hi, p.position);
        half = std::max(half, 0.5f * std::fabs(p.size) * grow);
    }
    // Billboards keep their size whatever the object's scale, so the margin goes on in the world;
    // a corner lies at most √2 half-sizes from its centre along any axis, whichever way it faces.
    Bounds b;
    b.SetMinMax(lo, hi);
    if (main.simulationSpace == ParticleSimulationSpace::Local) b = b.Transformed(transform()->localToWorldMatrix());
    b.extents += glm::vec3(half * 1.41422f);
    return b;
}

void ParticleSystem::Draw(SpriteBatch& batch) {
    if (count_ == 0) return;
    const EffectView view = EffectView::OfMainCamera();
    // `BuildBillboards` fills the vector in place without resizing it, so `data()` is right
    // whichever argument is evaluated first.
    EffectView::Submit(batch, texture.get(), vertices_.data(), BuildBillboards(view.right, view.up, vertices_.data()));
}

} // namespace Engine
