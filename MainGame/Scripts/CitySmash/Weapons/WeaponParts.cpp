/*
 * Lists the active descendants of a transform, each parent before its own children, leaving out
 * the root itself.
 */
#include "MainGame/Scripts/CitySmash/Weapons/WeaponParts.h"

#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"

namespace CitySmash {

void WeaponParts::CollectActive(Engine::Transform* root, std::vector<Engine::Transform*>& out) {
    for (Engine::Transform* c : root->children()) {
        // Skipping an inactive child drops its whole subtree, including children that are
        // themselves switched on.
        if (!c->gameObject()->activeSelf()) continue;
        out.push_back(c);
        CollectActive(c, out);
    }
}

} // namespace CitySmash
