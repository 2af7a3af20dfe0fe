/*
 * Sends the saw along a two-point path and carves the terrain from trigger contacts on the way.
 * Cutting a block and refreshing the planet are separate steps: cuts gather under
 * cutSinceRefresh_, a countdown spaces the refreshes, and RefreshIfCut settles what is left when
 * the path ends or the ship is disabled.
 */
#include "MainGame/Scripts/Weapon/ShipSawController.h"

#include <cmath>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "Engine/Effects/ParticleSystem.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Terrain/BlockTerrain.h"
#include "Engine/Tween/Tweens.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "MainGame/Scripts/Weapon/PlanetTarget.h"
#include "MainGame/Scripts/Weapon/WeaponUltil.h"

void ShipSawController::Awake() {
    Engine::Transform* spark = TransformUltil::FindTransformRecursive(transform(), "spark");
    particleSpark = spark ? spark->gameObject()->GetComponent<Engine::ParticleSystem>() : nullptr;
    if (!particleSpark) throw std::runtime_error("ShipSawController needs a child \"spark\" with a ParticleSystem");
}

// Reflects the start through the target, then shifts the result 90 units sideways. From (0, 0,
// 100) with target (0, 0, 40) the mirrored point is (0, 0, -20); a random direction of (1, 0, 0)
// gives the side (0, -1, 0) and the end (0, -90, -20).
glm::vec3 ShipSawController::SwingEnd(const glm::vec3& from, const glm::vec3& targetPos, const glm::vec3& random) {
    const glm::vec3 mirrored = 2.0f * targetPos - from;
    const glm::vec3 c = glm::cross(mirrored - targetPos, random);
    const float length = glm::length(c);
    const glm::vec3 side = length < 0.00001f ? glm::vec3(0) : c / length;
    return mirrored + kSwing * side;
}

void ShipSawController::StartMove(const glm::vec3& targetPos) {
    Engine::Transform* t = transform();
    Engine::Tweens::Kill(t);
    const glm::vec3 end = SwingEnd(t->position(), targetPos, WeaponUltil::RandomDirection());
    auto path = Engine::Tweens::Path(t, {targetPos, end}, speed);
    path->SetOrientToPath(true);
    path->SetSpeedBased()->SetEase(curveMove)->OnComplete([this] {
        RefreshIfCut();
        WeaponUltil::Despawn(gameObject());
    });
}

void ShipSawController::RemoveBlockInRange(int radius, int thickness, Engine::BlockId _id) {
    Engine::BlockTerrain* terrain = PlanetTarget::terrain();
    if (terrain) {
        const Engine::Transform* self = transform();
        const Engine::Transform* planet = terrain->transform();
        // Integer halving makes the layer count odd: thickness 3 gives layers -1 to 1, and
        // thickness 4 gives five layers, -2 to 2.
        const int half = thickness / 2;
        for (int x = -radius; x <= radius; ++x) {
            for (int y = -half; y <= half; ++y) {
                for (int z = -radius; z <= radius; ++z) {
                    // The rim itself is left out: radius 4 cuts x from -3 to 3 along the middle
                    // row.
                    if (!(std::sqrt(float(x * x + z * z)) < float(radius))) continue;
                    // Offsets are taken in the saw's own space, so the disc tilts with the ship,
                    // and then pass through world space into the planet's.
                    const glm::vec3 world = self->TransformPoint(glm::vec3(float(x), float(y), float(z)));
                    terrain->SetBlockAtPos(planet->InverseTransformPoint(world), _id);
                }
            }
        }
        cutSinceRefresh_ = true;
    }
    // From 0 the first call refreshes at once and sets the count to delayRefresh. With 2, the next
    // calls leave 1 and 0, and the one after refreshes: calls 1, 4, 7 and so on.
    if (--cnt_frame_refresh < 0) {
        PlanetTarget::Refresh();
        cutSinceRefresh_ = false;
        cnt_frame_refresh = delayRefresh;
    }
}

void ShipSawController::OnTriggerEnter(Engine::Collider* /*other*/) {
    RemoveBlockInRange(radiusSaw, thicknessShip, Engine::kNoBlock);
    if (!particleSpark->isPlaying()) particleSpark->Play();
}

void ShipSawController::OnTriggerExit(Engine::Collider* /*other*/) {
    if (cnt_frame_refresh < 0 && particleSpark->isPlaying()) particleSpark->Stop();
}

void ShipSawController::RefreshIfCut() {
    // Both the path's end and OnDisable come here; the flag keeps the second from refreshing again
    // when nothing new was cut.
    if (!cutSinceRefresh_) return;
    cutSinceRefresh_ = false;
    PlanetTarget::Refresh();
}

void ShipSawController::OnDisable() {
    BaseWeaponController::OnDisable();
    Engine::Tweens::Kill(transform());
    // The next use starts from 0 again, so its first cut shows at once.
    cnt_frame_refresh = 0;
    // Cuts made since the last refresh reach the planet's look and colliders.
    RefreshIfCut();
}

void ShipSawController::VisitFields(Engine::FieldVisitor& v) {
    v.Field("radiusSaw", radiusSaw);
    v.Field("thicknessShip", thicknessShip);
    v.Field("speed", speed);
    v.Field("delayRefresh", delayRefresh);
    v.Field("curveMove", curveMove);
}
