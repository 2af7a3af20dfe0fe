#pragma once
#include <memory>
#include <vector>
#include <glm/vec3.hpp>

#include "Engine/Core/Random.h"
#include "Engine/Effects/Gradient.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/SpriteBatch.h"
#include "Engine/Resources/AnimationCurve.h"

namespace Engine {

class Texture2D;

enum class ParticleSimulationSpace { Local, World };
enum class ParticleShapeType { Circle, Sphere, Cone };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

// Camera-facing particles simulated on the CPU in game time (nothing moves at time scale 0).
// The particles live in arrays sized once to `main.maxParticles`, so a running system
// allocates nothing. A new start colour marks only particles emitted after it; turning `loop`
// off lets the current cycle finish. Deactivation clears every particle (a pooled effect never
// shows its old ones elsewhere); activation plays again when `playOnAwake` is set.
class ParticleSystem : public Renderer {
public:
    struct Main {
        float duration = 5;
        bool loop = true;
        float startLifetime = 5;
        float startSpeed = 5;
        float startSize = 1;
        Color startColor = Color::white();
        float gravityModifier = 0;
        ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
        int maxParticles = 1000;
        bool playOnAwake = true;
        void VisitFields(FieldVisitor& v);
    };
    struct Burst {
        float time = 0;
        int count = 30;
        void VisitFields(FieldVisitor& v);
    };
    struct Emission {
        bool enabled = true;
        float rateOverTime = 10;
        std::vector<Burst> bursts;
        void VisitFields(FieldVisitor& v);
    };
    struct Shape {
        bool enabled = true;
        ParticleShapeType shapeType = ParticleShapeType::Cone;
        float radius = 1;
        float angle = 25;  // degrees, cone only
        void VisitFields(FieldVisitor& v);
    };
    struct ColorOverLifetime {
        bool enabled = false;
        Gradient color;
        void VisitFields(FieldVisitor& v);
    };
    struct SizeOverLifetime {
        bool enabled = false;
        AnimationCurve size = AnimationCurve::Linear(0, 1, 1, 1);
        void VisitFields(FieldVisitor& v);
    };
    // One live particle; position and velocity in the simulation space.
    struct Particle {
        glm::vec3 position{0};
        float age = 0;
        glm::vec3 velocity{0};
        float lifetime = 1;
        Color color = Color::white();
        float size = 1;
    };

    static constexpr float kGravity = 9.81f;

    Main main;
    Emission emission;
    Shape shape;
    ColorOverLifetime colorOverLifetime;
    SizeOverLifetime sizeOverLifetime;
    std::shared_ptr<Texture2D> texture;

    void Play();
    void Stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear();
    void Emit(int count);
    // Advances the simulation by `dt` seconds (the late phase calls it with the game delta).
    void Simulate(float dt);

    // True from Play until emission has stopped and the last particle has died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return count_; }
    // Seconds into the current cycle.
    float time() const { return cycleTime_; }
    const Particle& particle(int i) const { return particles_[static_cast<size_t>(i)]; }
    // Seeds the system's own random source (spawn points and directions).
    void SetRandomSeed(uint32_t seed) { rng_.Seed(seed); }

    // Four vertices per live particle (bottom-left, bottom-right, top-right, top-left), facing
    // along the given world axes, into `out` (room for 4 × particleCount()). Returns the quads.
    int BuildBillboards(const glm::vec3& right, const glm::vec3& up, SpriteVertex* out) const;
    // The vertices of the last draw.
    const std::vector<SpriteVertex>& vertices() const { return vertices_; }

    void Draw(SpriteBatch& batch) override;
    // Around the live particles (the object's position when there are none).
    Bounds bounds() const override;
    void VisitFields(FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void EnsureCapacity();
    void EmitOne(const glm::mat4& toWorld, const glm::quat& rotation);
    // Rate and bursts over [from, to) of one cycle.
    void EmitOver(float from, float to, const glm::mat4& toWorld, const glm::quat& rotation);

    std::vector<Particle> particles_;
    std::vector<SpriteVertex> vertices_;
    int count_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float emitCarry_ = 0;
    RandomSource rng_;
};

} // namespace Engine
