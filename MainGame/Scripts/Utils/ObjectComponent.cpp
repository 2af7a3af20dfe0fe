#include "MainGame/Scripts/Utils/ObjectComponent.h"

#include "Engine/Render/Material.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/GameObject.h"

void ObjectComponent::Awake() {
    MatDefaultColor.clear();
    Engine::Renderer* r = gameObject()->GetComponent<Engine::Renderer>();
    if (!r) return;
    // The renderer's own instances: reading them makes the copies, as a later recolour would.
    for (const auto& m : r->materials()) MatDefaultColor.push_back(m ? m->color() : Engine::Color::white());
}
