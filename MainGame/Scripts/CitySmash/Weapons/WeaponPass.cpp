/*
 * Turns a tapped point into a level flight line through the map centre and moves a transform along
 * it. Fly joins the header's Start and End, which scale Heading by 80: target (3, 0, 4) gives
 * heading (0.6, 0, 0.8), so the pass runs from x -48, z -64 to x 48, z 64.
 */
#include "MainGame/Scripts/CitySmash/Weapons/WeaponPass.h"

#include <glm/geometric.hpp>

#include "Engine/Scene/Transform.h"
#include "Engine/Tween/PathTween.h"
#include "Engine/Tween/Tweens.h"
#include "MainGame/Scripts/CitySmash/Weapons/ProjectileFlight.h"

namespace CitySmash {

glm::vec3 WeaponPass::Heading(const glm::vec3& target) {
    const glm::vec3 u = ProjectileFlight::Direction(glm::vec3(0), glm::vec3(target.x, 0, target.z));
    return u == glm::vec3(0) ? glm::vec3(1, 0, 0) : u;
}

void WeaponPass::Fly(Engine::Transform& tr, const glm::vec3& target, float height, float speed,
                     std::function<void()> done) {
    // Comes first, as an older tween would go on moving the transform against the new path.
    Engine::Tweens::Kill(&tr);
    tr.SetRotation(glm::quat(1, 0, 0, 0));
    tr.SetPosition(Start(target, height));
    auto path = Engine::Tweens::Path(&tr, {Start(target, height), End(target, height)}, speed);
    path->SetOrientToPath(true);
    path->SetEase(Engine::Ease::Linear)->SetSpeedBased(true)->OnComplete(std::move(done));
}

float WeaponPass::HorizontalDistance(const glm::vec3& p, const glm::vec3& target) {
    return glm::length(glm::vec3(p.x - target.x, 0, p.z - target.z));
}

} // namespace CitySmash
