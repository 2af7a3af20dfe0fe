/*
 * Bursts with the nuclear sweep row and a crater whose compression depends on the burst height,
 * then turns the ambient light to the fire colour.
 */
#include "MainGame/Scripts/CitySmash/Weapons/NuclearBombController.h"

#include "Engine/Render/RenderSettings.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "MainGame/Scripts/CitySmash/Weapons/ProjectileBlast.h"
#include "MainGame/Scripts/Config/GameConfig.h"

namespace CitySmash {

void NuclearBombController::OnEnable() {
    BombController::OnEnable();
    ZeroVelocities();
}

void NuclearBombController::Burst() {
    // One reading serves both crater and blast centre. A burst at height 12 gets compression 0.5,
    // one at exactly 10 gets 0.22.
    const glm::vec3 at = transform()->position();
    ProjectileBlast::Burst(*gameObject(), kCraterRadius, ProjectileBlast::NuclearCompression(at.y), prefab_explosion,
                           radius, ProjectileBlast::Nuclear(damage, radius, at));
    Engine::RenderSettings::SetAmbientLight(GameConfig::ColorFireEnvironment);
}

} // namespace CitySmash
