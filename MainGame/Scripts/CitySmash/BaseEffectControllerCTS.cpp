#include "MainGame/Scripts/CitySmash/BaseEffectControllerCTS.h"

#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/CitySmash/CityShell.h"
#include "MainGame/Scripts/Manager/GameEvents.h"
#include "MainGame/Scripts/Utils/SimplePool.h"

namespace CitySmash {

void BaseEffectControllerCTS::OnEnable() {
    if (GameEvents* events = CityShell::Events()) events->onRestartCityDestroy.Add(this, &BaseEffectControllerCTS::ReturnToPool);
}

void BaseEffectControllerCTS::OnDisable() {
    if (GameEvents* events = CityShell::Events()) events->onRestartCityDestroy.Remove(this, &BaseEffectControllerCTS::ReturnToPool);
}

void BaseEffectControllerCTS::ReturnToPool() {
    Engine::GameObject* go = gameObject();
    // Already back (a raise still calls a handler that an earlier handler of the same raise
    // took out).
    if (!go->activeSelf()) return;
    // Switched off before it moves, so that a host that is itself off does not light it on
    // the way; then off its host: a pooled effect left as an inactive child would block the
    // host's next fire (a host only gets one while it has no child).
    go->SetActive(false);
    transform()->SetParent(nullptr, true);
    SimplePool::Despawn(go, true);
}

} // namespace CitySmash
