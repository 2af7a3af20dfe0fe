#pragma once
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Random.h"
#include "Engine/Effects/ParticleSystem.h"
#include "Engine/Physics3D/BoxCollider.h"
#include "Engine/Physics3D/Physics.h"
#include "Engine/Physics3D/Physics3DSetup.h"
#include "Engine/Physics3D/Rigidbody.h"
#include "Engine/Physics3D/SphereCollider.h"
#include "Engine/Physics3D/Collision.h"
#include "Engine/Platform/PresentationSetup.h"
#include "Engine/Scene/LayerMask.h"
#include "Engine/Terrain/BlockTerrain.h"
#include "Engine/Tween/Tweens.h"
#include "MainGame/Scripts/Manager/GameEvents.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/LayermaskMgr.h"
#include "MainGame/Scripts/Manager/PrefabsMgr.h"
#include "MainGame/Scripts/Manager/ScreenComponentTypes.h"
#include "MainGame/Scripts/Utils/SimplePool.h"
#include "MainGame/Scripts/Weapon/BaseEffectController.h"
#include "MainGame/Scripts/Weapon/BaseWeaponController.h"
#include "MainGame/Scripts/Weapon/PlanetTarget.h"
#include "MainGame/Scripts/Weapon/WeaponComponentTypes.h"
#include "MainGame/Scripts/Weapon/WeaponUltil.h"
#include "Tests/MainGame/WorldFixture.h"

namespace WeaponTest {

// Notes every activation of its object (a pooled effect's spawn) with its pose.
class SpawnLog final : public Engine::Behaviour {
public:
    struct Entry {
        std::string label;
        glm::vec3 position;
        glm::quat rotation;
    };
    static inline std::vector<Entry> entries;
    std::string label;

    void OnEnable() override { entries.push_back({label, transform()->position(), transform()->rotation()}); }
    void VisitFields(Engine::FieldVisitor& v) override { v.Field("label", label); }

    static int Count(const std::string& label) {
        int n = 0;
        for (const auto& e : entries) n += e.label == label;
        return n;
    }
};

// A shield stand-in: counts the damage it takes.
class ShieldWeapon final : public BaseWeaponController {
public:
    std::vector<float> damage;
    void TakeDamage(float d) override { damage.push_back(d); }
};

struct DestroyCall {
    glm::vec3 position;
    float radius;
    bool refresh;
};

// The shell's bare manager and event hub, a fresh 3-D world with the game's layer matrix, and a
// block planet around the origin on the "corePlanet" layer bound as the weapons' target. Its ball
// removal is the planet mode's, and every call is noted. One Step() is one frame at 90 fps.
class WeaponFixture : public WorldFixture {
protected:
    static constexpr double kFrame = 1.0 / 90;

    void SetUp() override {
        WorldFixture::SetUp();
        Engine::Random::InitState(27);
        Engine::RegisterPresentation();
        Engine::RegisterPhysics3D();
        ScreenComponentTypes::Register();
        Engine::Physics::ResetForTesting();
        Engine::Physics::SetGravity({0, -9.81f, 0});
        WeaponComponentTypes::SetLayerCollisions();
        Engine::Tweens::Reset();
        SpawnLog::entries.clear();
        {
            Engine::LogCapture quiet;
            mgr = Engine::GameObject::Create("GameMgr")->AddComponent<GameMgr>();
        }
        if (!mgr->gameEvents) mgr->gameEvents = std::make_unique<GameEvents>(mgr);
        if (!mgr->prefabMgr) mgr->prefabMgr = std::make_unique<PrefabsMgr>(mgr);
        planet = Engine::GameObject::Create("Planet")->AddComponent<Engine::BlockTerrain>();
        planet->chunkLayer = Layer(LayermaskMgr::Layer_CorePlanet);
        PlanetTarget::Bind(planet, [this](const glm::vec3& p, float r, bool refresh) {
            calls.push_back({p, r, refresh});
            RemoveBall(p, r);
            if (refresh) planet->Refresh();
        }, [this] {
            ++refreshes;
            planet->Refresh();
        });
        // The shared small explosion is a logged stand-in unless a test loads the real one.
        UseTemplate(PrefabName::BaseEffectExplosion, Effect("SmallExplosion"));
    }
    void TearDown() override {
        PlanetTarget::Unbind(planet);
        Engine::Tweens::Reset();
        WorldFixture::TearDown();
        Engine::Physics::ResetForTesting();
    }

    static int Layer(std::string_view name) { return Engine::LayerMask::NameToLayer(name); }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Runtime::Get().Step(kFrame);
    }
    static void StepSeconds(double seconds) { Step(int(std::lround(seconds / kFrame))); }

    // The planet mode's ball removal.
    void RemoveBall(const glm::vec3& p, float r) {
        const int n = int(r);
        for (int x = -n; float(x) <= r; ++x) {
            for (int y = -n; float(y) <= r; ++y) {
                for (int z = -n; float(z) <= r; ++z) {
                    if (std::sqrt(float(x * x + y * y + z * z)) <= r) planet->RemoveBlockAtPos(p + glm::vec3(x, y, z));
                }
            }
        }
    }
    // A solid ball of the planet, applied.
    void FillPlanet(int radius, Engine::BlockId id = 5) {
        planet->FillSphere({0, 0, 0}, radius, id);
        Apply();
    }
    void Apply() {
        planet->Refresh();
        planet->WaitForBuilds();
    }
    int CountBlocks() const {
        int n = 0;
        for (const auto& [key, chunk] : planet->grid().chunks()) n += chunk.solidCount;
        return n;
    }
    bool Solid(const glm::vec3& p) const { return planet->GetBlockAtPos(p).has_value(); }

    // A logged effect template that returns to its pool on a planet reset.
    std::shared_ptr<Engine::GameObject> Effect(const std::string& label) {
        auto t = Engine::GameObject::CreateTemplate(label);
        t->AddComponent<SpawnLog>()->label = label;
        t->AddComponent<BaseEffectController>();
        keep_.push_back(t);
        return t;
    }
    // A template on a layer with a body (no gravity) and a sphere collider, plus the weapon.
    template <class W>
    std::pair<std::shared_ptr<Engine::GameObject>, W*> Projectile(const std::string& name, std::string_view layer,
                                                                  float radius = 0.5f, bool kinematic = false,
                                                                  bool trigger = false) {
        auto t = Engine::GameObject::CreateTemplate(name);
        t->SetLayer(Layer(layer));
        auto* body = t->AddComponent<Engine::Rigidbody>();
        body->SetUseGravity(false);
        body->SetIsKinematic(kinematic);
        body->SetKinematicStaticContacts(kinematic);
        auto* sphere = t->AddComponent<Engine::SphereCollider>();
        sphere->SetRadius(radius);
        sphere->SetIsTrigger(trigger);
        keep_.push_back(t);
        return {t, t->AddComponent<W>()};
    }
    static Engine::GameObject* Child(const std::shared_ptr<Engine::GameObject>& t, const std::string& name) {
        return Engine::GameObject::Create(name, t->transform());
    }
    void UseTemplate(PrefabName name, std::shared_ptr<Engine::GameObject> t) {
        mgr->prefabMgr->dictPrefabs[name]._prefab = std::move(t);
    }
    template <class W>
    static W* SpawnAt(const std::shared_ptr<Engine::GameObject>& t, const glm::vec3& at,
                      const glm::quat& rot = glm::quat(1, 0, 0, 0)) {
        return SimplePool::Spawn(t, at, rot)->GetComponent<W>();
    }
    // A shield at a position: a box tagged "Shield" with the damage counter, or without any
    // weapon component.
    ShieldWeapon* Shield(const glm::vec3& at, bool withWeapon = true, float size = 2) {
        Engine::GameObject* go = Engine::GameObject::Create("Shield");
        go->SetTag("Shield");
        go->SetLayer(Layer(LayermaskMgr::Layer_Weapon));
        go->transform()->SetPosition(at);
        go->AddComponent<Engine::BoxCollider>()->SetSize(glm::vec3(size));
        return withWeapon ? go->AddComponent<ShieldWeapon>() : nullptr;
    }
    int ResetHandlers() const { return mgr->gameEvents->onResetPlanet.Count(); }
    void ResetPlanet() { mgr->gameEvents->onResetPlanet(); }

    GameMgr* mgr = nullptr;
    Engine::BlockTerrain* planet = nullptr;
    std::vector<DestroyCall> calls;
    // Refreshes the weapons asked for on their own (not through a ball removal).
    int refreshes = 0;

private:
    std::vector<std::shared_ptr<Engine::GameObject>> keep_;
};

} // namespace WeaponTest
