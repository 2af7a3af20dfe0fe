/*
 * Keeps one shared binding of terrain and callbacks and forwards digs and refreshes to it.
 */
#include "MainGame/Scripts/Weapon/PlanetTarget.h"

#include <utility>

#include "Engine/Scene/Object.h"
#include "Engine/Terrain/BlockTerrain.h"

namespace {
struct Binding {
    Engine::ObjectRef<Engine::BlockTerrain> terrain;
    PlanetTarget::DestroyAction destroy;
    PlanetTarget::RefreshAction refresh;
};
// A function-local static is built on first use, so binding does not depend on the initialisation
// order of other files.
Binding& Bound() {
    static Binding b;
    return b;
}
} // namespace

void PlanetTarget::Bind(Engine::BlockTerrain* terrain, DestroyAction destroyAtPos, RefreshAction refresh) {
    Bound().terrain = terrain;
    Bound().destroy = std::move(destroyAtPos);
    Bound().refresh = std::move(refresh);
}

// Comparing first keeps a departing manager from clearing a binding that another terrain has since
// taken over.
void PlanetTarget::Unbind(const Engine::BlockTerrain* terrain) {
    if (Bound().terrain.Get() == terrain) Bound() = {};
}

Engine::BlockTerrain* PlanetTarget::terrain() { return Bound().terrain.Get(); }

void PlanetTarget::DestroyAtPos(const glm::vec3& _posDestroy, float _radius, bool _isRefresh) {
    if (Bound().destroy) Bound().destroy(_posDestroy, _radius, _isRefresh);
}

// The bound callback replaces the terrain's own refresh; the two are not both run.
void PlanetTarget::Refresh() {
    if (Bound().refresh) {
        Bound().refresh();
    } else if (Engine::BlockTerrain* t = terrain()) {
        t->Refresh();
    }
}
