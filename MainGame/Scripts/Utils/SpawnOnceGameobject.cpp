/*
 * Instantiates each set template at its own position and rotation, guarded by a static flag that
 * is set before the loop, so a component of this kind among the new objects finds it already set.
 */
#include "MainGame/Scripts/Utils/SpawnOnceGameobject.h"

#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"

void SpawnOnceGameobject::Start() {
    if (isSpawned) return;
    isSpawned = true;
    for (const auto& prefab : prefabs) {
        if (!prefab) continue;
        Engine::Object::Instantiate(prefab.get(), prefab->transform()->position(),
                                    prefab->transform()->rotation());
    }
}

void SpawnOnceGameobject::VisitFields(Engine::FieldVisitor& visitor) {
    size_t n = prefabs.size();
    if (visitor.BeginArray("prefabs", n)) {
        prefabs.resize(n);
        for (size_t i = 0; i < n; ++i) {
            visitor.BeginElement(i);
            visitor.Resource({}, prefabs[i]);
            visitor.EndElement();
        }
        visitor.EndArray();
    }
}
