#pragma once
#include <array>
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Routine.h"
#include "MainGame/Scripts/Weapon/WeaponType.h"

namespace Engine {
class BlockTerrain;
class Camera;
class Transform;
} // namespace Engine

class PlanetDraws;

// The planet mode's manager in the scene: the block planet, the camera rig the player turns by
// dragging, the selected weapon with one cooldown mark per weapon, and the input routine that
// fires the weapon at the tapped point or drags the rig. Weapons reach the mode through
// `instance` and remove blocks only through DestroyAtPos.
class PixelPlanetMgr : public Engine::Behaviour {
public:
    static inline PixelPlanetMgr* instance = nullptr;

    static constexpr int kPlanetCount = 6; // 0 Earth, 1 Mars, 2 Mercury, 3 Neptune, 4 Jupiter, 5 Satun
    static constexpr int kWeaponCount = 19; // WeaponType members, None included
    static constexpr float kSurfaceDelay = 0.35f;
    static constexpr float kMarkAfterSwitch = -100.f;

    // Set in the scene (found by name under this object and the main camera when left empty).
    Engine::BlockTerrain* voxelPlanet = nullptr;
    Engine::Camera* maincam = nullptr;
    Engine::Transform* trContainCam = nullptr;       // the rig's pivot (yaw)
    Engine::Transform* trPointSpawnWeapon = nullptr; // the camera's first child

    // The weapon a tap on the planet fires; None: a tap only drags. Written by the planet screen.
    WeaponType weaponSelected = WeaponType::None;
    // Game-clock time of each weapon's last spawn; -100 after every planet switch.
    std::array<float, kWeaponCount> last_mark_spawns{};
    Engine::Coroutine corouUsingWeapon;

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(Engine::FieldVisitor& v) override;

    // The planet, or none when the scene has no terrain.
    Engine::BlockTerrain* Terrain() const { return voxelPlanet; }
    int currentPlanet() const { return currentPlanet_; }

    // The perspective view of the planet; Earth.
    void EnterGame();
    // Planet cleared, weapons pooled, the 2-D camera back, the input routine stopped.
    void BackToHome();
    // Clears, re-arms every weapon, pools every weapon, re-centres the rig, restarts the input
    // routine and builds planet `index` (any other index leaves the planet empty).
    void SwitchPlanet(int index);

    // Removes every block whose cell holds p + d for an integer offset d with |d| <= radius;
    // refreshes the terrain once when asked. A negative or non-finite radius or position
    // removes nothing.
    void DestroyAtPos(glm::vec3 pos, float radius, bool isRefresh);

    // Cooldowns: a weapon is ready when more than its cooldown has passed since its mark.
    float LastMarkSpawn(WeaponType weapon) const;
    bool IsWeaponReady(WeaponType weapon, float now) const;
    void MarkSpawn(WeaponType weapon, float now);
    static float Cooldown(WeaponType weapon);

    // Whether the planet's build, surface step included, has been applied (the screen's loading
    // overlay waits for it).
    bool isPlanetReady() const;

    // The input routine, resumed once per frame.
    Engine::Routine ieCheckUsingWeapon();

    // The random draws of the recipes and the spawn table (tests script them).
    PlanetDraws* draws = nullptr;

private:
    // Fires the selected weapon at `hit` when it is ready; false when nothing was spawned.
    bool TryFire(glm::vec3 hit);
    Engine::Routine ieSurfaceStep(int planet, uint64_t sphereBuilds);
    PlanetDraws& Draws();
    Engine::Transform* PitchNode() const;
    void FindSceneParts();
    void StopSurfaceStep();

    int currentPlanet_ = -1;
    Engine::Coroutine corouSurface_;
    bool surfacePending_ = false;
    uint64_t surfaceBuilds_ = 0;
};
