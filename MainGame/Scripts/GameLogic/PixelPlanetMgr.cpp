/*
 * Runs the block-planet mode from entry to exit: it builds a planet in two timed steps, turns
 * pointer input into shots or camera turns, and cuts blocks out for the weapons. SwitchPlanet is
 * the hub: it clears the terrain, re-arms the weapons, restarts the input routine, fills the solid
 * spheres at once and leaves the surface painting to a second routine, because that painting casts
 * rays at colliders which must be built first. A pending surface step is therefore stopped before
 * the terrain is cleared. Readiness is a pending flag followed by a refresh number to wait for.
 */
#include "MainGame/Scripts/GameLogic/PixelPlanetMgr.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Time.h"
#include "Engine/Input/Input.h"
#include "Engine/Physics3D/Physics.h"
#include "Engine/Render/Camera.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/LayerMask.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Terrain/BlockTerrain.h"
#include "MainGame/Scripts/CitySmash/CitySmashMgr.h"
#include "MainGame/Scripts/Config/GameConfig.h"
#include "MainGame/Scripts/GameLogic/Planet/PlanetDraws.h"
#include "MainGame/Scripts/GameLogic/Planet/PlanetRecipes.h"
#include "MainGame/Scripts/GameLogic/Planet/PlanetSpawnTable.h"
#include "MainGame/Scripts/Manager/GameEvents.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/LayermaskMgr.h"
#include "MainGame/Scripts/Manager/MainCameraRig.h"
#include "MainGame/Scripts/Manager/UIMgr.h"
#include "MainGame/Scripts/UI/UIGameplayPixelPlanet.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "MainGame/Scripts/Utils/UltilsFuntion.h"

namespace {

const glm::quat kIdentity(1, 0, 0, 0);

void RaiseResetPlanet() {
    GameMgr* mgr = GameMgr::instance;
    if (mgr && mgr->gameEvents) mgr->gameEvents->onResetPlanet();
}

bool Finite(glm::vec3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The pitch as the input routine reads it: the Euler x folded so that 270..360 reads -90..0.
float ReadPitch(const Engine::Transform* t) {
    // A camera pitched to -10 may read back as 350; without the fold the drag's clamp to -90..90
    // would throw it to 90.
    float x = std::fmod(t->localEulerAngles().x, 360.f);
    if (x <= -270.f) x += 360.f;
    if (x >= 270.f) x -= 360.f;
    return x;
}

} // namespace

void PixelPlanetMgr::Awake() {
    instance = this;
    Engine::Time::SetTargetFrameRate(90);
    // Marks of 0 hold only until the first SwitchPlanet, which moves them far into the past.
    last_mark_spawns.fill(0.f);
    FindSceneParts();
}

void PixelPlanetMgr::OnDestroy() {
    // A newer manager may already have taken the static pointer, so only the current owner clears
    // it.
    if (instance == this) instance = nullptr;
}

void PixelPlanetMgr::VisitFields(Engine::FieldVisitor& v) {
    v.Field("voxelPlanet", voxelPlanet);
    v.Field("maincam", maincam);
    v.Field("trContainCam", trContainCam);
}

// Fills only the references that are still empty, so scene settings win and a repeat call is
// harmless. EnterGame calls it again because the game manager, and with it the camera, may not
// have existed at Awake. The rig is expected as yaw pivot, then pitch node, then camera, hence the
// two parent steps.
void PixelPlanetMgr::FindSceneParts() {
    if (!voxelPlanet) voxelPlanet = gameObject()->GetComponentInChildren<Engine::BlockTerrain>(true);
    if (!maincam && GameMgr::instance) maincam = GameMgr::instance->mainCamera;
    if (!maincam) return;
    Engine::Transform* cam = maincam->transform();
    if (!trContainCam && cam->parent()) trContainCam = cam->parent()->parent();
    if (cam->childCount() > 0) trPointSpawnWeapon = cam->GetChild(0);
}

// The pitch node is the pivot's first child, or the camera's parent when there is no usable pivot.
// The result can be null, so callers test it.
Engine::Transform* PixelPlanetMgr::PitchNode() const {
    if (trContainCam && trContainCam->childCount() > 0) return trContainCam->GetChild(0);
    return maincam ? maincam->transform()->parent() : nullptr;
}

PlanetDraws& PixelPlanetMgr::Draws() { return draws ? *draws : PlanetDraws::Shared(); }

void PixelPlanetMgr::EnterGame() {
    FindSceneParts();
    GameMgr* mgr = GameMgr::instance;
    if (mgr && mgr->sandboxObject) mgr->sandboxObject->SetActive(false);
    MainCameraRig::SetPerspective(maincam, {0, -10, -150}, 60);
    if (CitySmash::CitySmashMgr::instance) CitySmash::CitySmashMgr::instance->ShowBounds(false);
    SwitchPlanet(0);
}

void PixelPlanetMgr::BackToHome() {
    // Stopped before the clear, or the delayed step could still paint onto the emptied terrain.
    StopSurfaceStep();
    if (voxelPlanet) voxelPlanet->Clear();
    currentPlanet_ = -1;
    GameMgr* mgr = GameMgr::instance;
    if (mgr && mgr->sandboxObject) mgr->sandboxObject->SetActive(false);
    MainCameraRig::ResetToOrthographic(maincam);
    RaiseResetPlanet();
    StopAllCoroutines();
    // The handle is emptied as well, so the next SwitchPlanet does not try to stop a routine that
    // has already ended.
    corouUsingWeapon.Reset();
}

void PixelPlanetMgr::SwitchPlanet(int index) {
    StopSurfaceStep();
    if (voxelPlanet) {
        voxelPlanet->Clear();
        // The layer table puts "corePlanet" on the first free layer; planet rays mask by name.
        int layer = Engine::LayerMask::NameToLayer(LayermaskMgr::Layer_CorePlanet);
        if (layer < 0) {
            LayermaskMgr::RegisterLayers();
            layer = Engine::LayerMask::NameToLayer(LayermaskMgr::Layer_CorePlanet);
        }
        // Set before the spheres are filled, because the surface rays and the tap ray hit only
        // what lies on this layer.
        if (layer >= 0) voxelPlanet->chunkLayer = layer;
    }
    // With a mark of -100 at clock time 5, 105 seconds count as passed, so a weapon with any
    // shorter cooldown is ready at once.
    last_mark_spawns.fill(kMarkAfterSwitch);
    RaiseResetPlanet();
    if (trContainCam) trContainCam->SetLocalRotation(Engine::Transform::FromEuler({0, -30, 0}));
    if (Engine::Transform* pitch = PitchNode()) pitch->SetLocalRotation(kIdentity);
    // The old routine goes first, so two never read the same tap; a drag in progress ends with it,
    // since its state is local to the routine.
    if (corouUsingWeapon) StopCoroutine(corouUsingWeapon);
    corouUsingWeapon = StartCoroutine(ieCheckUsingWeapon());

    // An index outside 0..5 is stored as -1. The function then returns with the terrain cleared
    // and the input routine already running.
    currentPlanet_ = (index >= 0 && index < kPlanetCount) ? index : -1;
    if (!voxelPlanet || currentPlanet_ < 0) return;
    PlanetRecipes recipes(*voxelPlanet, Draws());
    recipes.SphereStep(currentPlanet_);
    // Raised before the routine starts, so isPlanetReady stays false through the delay, when the
    // sphere builds alone might already look finished.
    surfacePending_ = true;
    // The refresh number is taken right after SphereStep, so it covers that step's last refresh,
    // and the routine knows exactly which builds to wait for.
    corouSurface_ = StartCoroutine(ieSurfaceStep(currentPlanet_, voxelPlanet->lastRefreshSequence()));
}

Engine::Routine PixelPlanetMgr::ieSurfaceStep(int planet, uint64_t sphereBuilds) {
    co_await Engine::WaitForSeconds{kSurfaceDelay};
    // The rays need the sphere step's colliders: on a slow machine (or the virtual clock) the
    // builds may still run after the delay.
    if (voxelPlanet && !voxelPlanet->BuildsAppliedThrough(sphereBuilds)) {
        co_await Engine::WaitUntil{[this, sphereBuilds] { return !voxelPlanet || voxelPlanet->BuildsAppliedThrough(sphereBuilds); }};
    }
    // Checked again after the waits, since the terrain or the current planet may have changed
    // while the routine slept.
    if (!voxelPlanet || planet != currentPlanet_) co_return;
    PlanetRecipes recipes(*voxelPlanet, Draws());
    recipes.SurfaceStep(planet);
    // The number is stored before the flag drops, so isPlanetReady moves from waiting for the step
    // to waiting for the builds of its refresh.
    surfaceBuilds_ = voxelPlanet->lastRefreshSequence();
    surfacePending_ = false;
}

// Also returns the readiness state to its start: nothing pending and no refresh number to wait
// for.
void PixelPlanetMgr::StopSurfaceStep() {
    if (corouSurface_) StopCoroutine(corouSurface_);
    corouSurface_.Reset();
    surfacePending_ = false;
    surfaceBuilds_ = 0;
}

bool PixelPlanetMgr::isPlanetReady() const {
    if (surfacePending_) return false;
    return !voxelPlanet || voxelPlanet->BuildsAppliedThrough(surfaceBuilds_);
}

void PixelPlanetMgr::DestroyAtPos(glm::vec3 pos, float radius, bool isRefresh) {
    // Written as !(radius >= 0) so that NaN is refused along with negative values.
    if (!voxelPlanet || !(radius >= 0) || !std::isfinite(radius) || !Finite(pos)) return;
    // floor(p + d) = floor(p) + d for integer d: the cells f + d with |d| <= radius, f = floor(p).
    // Clipped to the occupied box in absolute cells, so that a huge radius or a far point costs
    // nothing and no offset has to fit an int.
    const double n = std::trunc(double(radius));
    // Floor, not a cast, keeps negative positions in the right cell: -0.5 lies in cell -1, while a
    // cast would give 0.
    const glm::dvec3 f(std::floor(double(pos.x)), std::floor(double(pos.y)), std::floor(double(pos.z)));
    // The weapons' balls near the planet need no box: the chunks they miss cost one look-up each.
    const bool small = n <= 64 && std::abs(f.x) < 1e8 && std::abs(f.y) < 1e8 && std::abs(f.z) < 1e8;
    // For a small ball these limits never bind, and centre plus reach stays well within an int.
    // For the rest, OccupiedCells narrows them before anything is converted.
    glm::ivec3 lo(std::numeric_limits<int>::min()), hi(std::numeric_limits<int>::max());
    if (!small && !voxelPlanet->OccupiedCells(lo, hi)) return;
    glm::ivec3 a, b;
    for (int axis = 0; axis < 3; ++axis) {
        const double from = std::max(f[axis] - n, double(lo[axis])), to = std::min(f[axis] + n, double(hi[axis]));
        if (from > to) {
            // The ball misses the occupied box, yet a requested refresh still runs, as earlier
            // cuts made with isRefresh false may be waiting for it.
            if (isRefresh) voxelPlanet->Refresh();
            return;
        }
        a[axis] = static_cast<int>(from);
        b[axis] = static_cast<int>(to);
    }
    // The box is only a first bound; this test rounds it to a ball. With radius 1.5 the box
    // reaches 1 cell each way: offset (1, 1, 0) at 1.41 is removed, and corner (1, 1, 1) at 1.73
    // stays.
    voxelPlanet->RemoveBlocksWhere(a, b, [f, radius](glm::ivec3 c) {
        const glm::dvec3 d = glm::dvec3(c) - f;
        const double dd = d.x * d.x + d.y * d.y + d.z * d.z;
        // Float for the sums a float holds exactly (every weapon's ball), as the rule is written.
        return dd < 16777216.0 ? std::sqrt(float(dd)) <= radius : std::sqrt(dd) <= double(radius);
    });
    if (isRefresh) voxelPlanet->Refresh();
}

// A weapon without a table entry has no cooldown; IsWeaponReady then only needs the clock to have
// moved past its mark.
float PixelPlanetMgr::Cooldown(WeaponType weapon) {
    const auto& table = GameConfig::TimeDelaySpawnWeapon();
    const float* c = table.Find(weapon);
    return c ? *c : 0.f;
}

float PixelPlanetMgr::LastMarkSpawn(WeaponType weapon) const {
    int i = static_cast<int>(weapon);
    return (i >= 0 && i < kWeaponCount) ? last_mark_spawns[size_t(i)] : 0.f;
}

// None has a slot in the marks array but is refused here, which is what makes a tap without a
// weapon fall through to dragging.
bool PixelPlanetMgr::IsWeaponReady(WeaponType weapon, float now) const {
    int i = static_cast<int>(weapon);
    if (weapon == WeaponType::None || i < 0 || i >= kWeaponCount) return false;
    return now - last_mark_spawns[size_t(i)] > Cooldown(weapon);
}

void PixelPlanetMgr::MarkSpawn(WeaponType weapon, float now) {
    int i = static_cast<int>(weapon);
    if (i >= 0 && i < kWeaponCount) last_mark_spawns[size_t(i)] = now;
}

bool PixelPlanetMgr::TryFire(glm::vec3 hit) {
    // Read once, so the cooldown check, the shot, the mark and the overlay all concern the same
    // weapon.
    const WeaponType w = weaponSelected;
    const float now = static_cast<float>(Engine::Time::time());
    if (!IsWeaponReady(w, now) || !GameMgr::instance || !GameMgr::instance->prefabMgr) return false;
    PlanetShot shot;
    shot.weapon = w;
    shot.hit = hit;
    if (trPointSpawnWeapon) {
        shot.spawnPoint = trPointSpawnWeapon->position();
        shot.spawnRotation = trPointSpawnWeapon->rotation();
        shot.spawnUp = trPointSpawnWeapon->up();
    }
    // A template that fails to load spawns nothing and leaves the weapon ready.
    if (PlanetSpawnTable::Spawn(shot, *GameMgr::instance->prefabMgr, Draws()) == 0) return false;
    // Marked only after a successful spawn; from here the weapon counts as cooling down, whether
    // or not the screen is there to show it.
    MarkSpawn(w, now);
    if (GameMgr::instance->uiMgr && GameMgr::instance->uiMgr->uiGameplayPixelPlanet) {
        GameMgr::instance->uiMgr->uiGameplayPixelPlanet->StartCountdownOverlayWeapon(static_cast<int>(w));
    }
    return true;
}

// Endless by design: it is ended from outside, by SwitchPlanet or BackToHome. A press decides once
// whether the gesture is a shot or a drag, and later frames only carry that decision on.
Engine::Routine PixelPlanetMgr::ieCheckUsingWeapon() {
    bool isRotatePlanet = false;
    glm::vec2 startMarkInputPos(0);
    float currentAngleX = 0, currentAngleY = 0;
    for (;;) {
        const bool down = Engine::Input::GetMouseButtonDown(0) ||
                          (Engine::Input::touchCount() > 0 && Engine::Input::GetTouch(0).phase == Engine::TouchPhase::Began);
        const bool held = Engine::Input::GetMouseButton(0) || Engine::Input::touchCount() > 0;
        const glm::vec3 pointer = Engine::Input::mousePosition();
        if (down && maincam) {
            const bool overControl = !UltilsFuntion::isClickOverUI();
            const glm::vec3 from = maincam->transform()->position();
            const glm::vec3 to = maincam->ScreenToWorldPoint({pointer.x, pointer.y, 150.f});
            Engine::Ray ray(from, to - from);
            Engine::RaycastHit hit;
            if (Engine::Physics::Raycast(ray, hit, 350.f, LayermaskMgr::maskCorePlanet())) {
                // A shot that spawns nothing, for instance while the weapon cools down, turns the
                // press into a drag. After a real shot the held pointer does not turn the rig.
                if (!overControl) isRotatePlanet = !TryFire(hit.point);
            } else {
                isRotatePlanet = true;
            }
            // The start point and both angles are frozen at the press. Each frame computes the
            // turn from them instead of adding to the last one, so errors do not pile up.
            startMarkInputPos = {pointer.x, pointer.y};
            if (Engine::Transform* pitch = PitchNode()) currentAngleX = ReadPitch(pitch);
            if (trContainCam) currentAngleY = trContainCam->localEulerAngles().y;
            // Comes last because a press that missed the planet has just switched dragging on
            // above.
            if (overControl) isRotatePlanet = false;
        }
        if (isRotatePlanet && held) {
            const glm::vec2 d = glm::vec2(pointer.x, pointer.y) - startMarkInputPos;
            // Moving 200 pixels along x adds 10 degrees of yaw to the angle held at the press.
            if (trContainCam) trContainCam->SetLocalEulerAngles({0, currentAngleY + d.x * 0.05f, 0});
            if (Engine::Transform* pitch = PitchNode()) {
                // From a pitch of -85, moving 200 pixels up the y axis gives -95, which the clamp
                // holds at -90 so the view cannot tip over the pole.
                pitch->SetLocalEulerAngles({std::clamp(currentAngleX - d.y * 0.05f, -90.f, 90.f), 0, 0});
            }
        }
        const bool up = Engine::Input::GetMouseButtonUp(0) ||
                        (Engine::Input::touchCount() > 0 && (Engine::Input::GetTouch(0).phase == Engine::TouchPhase::Ended ||
                                                             Engine::Input::GetTouch(0).phase == Engine::TouchPhase::Canceled));
        // Tested after the drag, so a touch that ends in this frame still applies its last
        // movement.
        if (up) isRotatePlanet = false;
        co_await Engine::WaitForNextFrame{};
    }
}
