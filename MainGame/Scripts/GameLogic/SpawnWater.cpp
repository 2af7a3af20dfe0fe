#include "MainGame/Scripts/GameLogic/SpawnWater.h"

#include "Engine/Core/Debug.h"
#include "Engine/Core/Random.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Object.h"

void SpawnWater::VisitFields(Engine::FieldVisitor& v) {
    v.Field("radius", radius);
    v.Field("water", water);
    v.Field("trParent", trParent);
}

void SpawnWater::OnEnable() { corou = StartCoroutine(iePour()); }

void SpawnWater::OnDisable() { StopCoroutine(corou); }

Engine::Routine SpawnWater::iePour() {
    while (true) {
        co_await Engine::WaitForSeconds{kBurstInterval};
        if (!water) {
            // A scene that names no drop pours nothing; say so once, not 50 times a second.
            if (!warnedNoTemplate_) Engine::Debug::LogWarning("SpawnWater: no water drop template");
            warnedNoTemplate_ = true;
            continue;
        }
        const glm::vec3 origin = transform()->position();
        for (int i = 0; i < kDropsPerBurst; ++i) {
            const glm::vec2 offset = Engine::Random::InsideUnitCircle() * radius;
            // New drops, not pooled ones: the emitter fills a scene, it does not recycle.
            Engine::Object::Instantiate(water, glm::vec3(origin.x + offset.x, origin.y + offset.y, 0.0f),
                                        glm::quat(1, 0, 0, 0), trParent);
        }
    }
}
