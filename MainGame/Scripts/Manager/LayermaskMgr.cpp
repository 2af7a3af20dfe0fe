/*
 * Gives the game's layer names a place in the engine's layer table and combines them into bit
 * masks. The first call of a mask getter runs Get, which registers the names, builds the masks
 * once and keeps them for the rest of the run. The getters then only read the stored values.
 */
#include "MainGame/Scripts/Manager/LayermaskMgr.h"

#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Scene/LayerMask.h"

using Engine::LayerMask;

namespace {
constexpr int kFirstGameLayer = 8;
// The order decides which free layer a missing name receives. Weapon and Bullet are registered
// too, although no mask below includes them.
constexpr std::string_view kLayers[] = {
    LayermaskMgr::Layer_CorePlanet, LayermaskMgr::Layer_Weapon, LayermaskMgr::Layer_Bullet,
    LayermaskMgr::Layer_Element,    LayermaskMgr::Layer_Human,  LayermaskMgr::Layer_Flying,
    LayermaskMgr::Layer_Tree,       LayermaskMgr::Layer_Spark,  LayermaskMgr::Layer_Gas,
    LayermaskMgr::Layer_Solid,      LayermaskMgr::Layer_Liquid, LayermaskMgr::Layer_Fire,
    LayermaskMgr::Layer_Powder,     LayermaskMgr::Layer_Animal, LayermaskMgr::Layer_Debris,
    LayermaskMgr::Layer_Ground,
};
} // namespace

struct LayermaskMgr::Masks {
    uint32_t corePlanet, debris, debrisAndGround, element, solid, animal, wood, water;
};

bool LayermaskMgr::RegisterLayers() {
    bool ok = true;
    int next = kFirstGameLayer;
    for (std::string_view name : kLayers) {
        // A name already in the table keeps its layer, so calling this again changes nothing.
        if (LayerMask::NameToLayer(name) >= 0) continue;
        while (next < 32 && !LayerMask::LayerToName(next).empty()) ++next;
        if (next >= 32) {
            Engine::Debug::LogError("LayermaskMgr: no free layer for \"" + std::string(name) + "\"");
            ok = false;
            // Goes on with the remaining names, because those may already have a layer.
            continue;
        }
        LayerMask::SetLayerName(next++, std::string(name));
    }
    return ok;
}

const LayermaskMgr::Masks& LayermaskMgr::Get() {
    static const Masks masks = [] {
        // Must come before the GetMask calls, which look the layers up by name. Names changed
        // after this point do not reach the stored masks.
        RegisterLayers();
        Masks m{};
        m.corePlanet = LayerMask::GetMask({Layer_CorePlanet});
        m.debris = LayerMask::GetMask({Layer_Debris});
        m.debrisAndGround = LayerMask::GetMask({Layer_Debris, Layer_Ground});
        // Covers the material layers as well as the living ones, so the animal, solid, wood and
        // water masks below are each a subset of it.
        m.element = LayerMask::GetMask({Layer_Element, Layer_Human, Layer_Flying, Layer_Tree,
                                        Layer_Spark, Layer_Gas, Layer_Solid, Layer_Liquid,
                                        Layer_Fire, Layer_Powder, Layer_Animal});
        m.solid = LayerMask::GetMask({Layer_Solid});
        m.animal = LayerMask::GetMask({Layer_Human, Layer_Flying, Layer_Animal});
        m.wood = LayerMask::GetMask({Layer_Tree});
        m.water = LayerMask::GetMask({Layer_Liquid});
        return m;
    }();
    return masks;
}

uint32_t LayermaskMgr::maskCorePlanet() { return Get().corePlanet; }
uint32_t LayermaskMgr::maskDebris() { return Get().debris; }
uint32_t LayermaskMgr::maskDebrisAndGround() { return Get().debrisAndGround; }
uint32_t LayermaskMgr::maskElement() { return Get().element; }
// Shares the element mask, so a layer added there is also picked up by the eraser.
uint32_t LayermaskMgr::maskTriggerEraser() { return Get().element; }
uint32_t LayermaskMgr::maskSolid() { return Get().solid; }
uint32_t LayermaskMgr::maskAnimal() { return Get().animal; }
uint32_t LayermaskMgr::maskWood() { return Get().wood; }
uint32_t LayermaskMgr::maskWater() { return Get().water; }
