#pragma once
#include <typeinfo>
#include <vector>

#include "Engine/Scene/Object.h"

namespace Engine {

class Behaviour;
class GameObject;

// The life-cycle walks shared by GameObject, Behaviour and the runtime. Internal to the engine.
class LifeCycle {
public:
    // Runs one step of a behaviour; a thrown failure is logged with the step, type and object.
    static void Invoke(Behaviour* b, void (Behaviour::*step)(), const char* stepName);
    static void Enable(Behaviour* b);
    static void Disable(Behaviour* b);
    // Brings the object's active-in-hierarchy state in line with its flags and its parent's.
    static void Refresh(GameObject* go);
    // OnDisable (if active) then OnDestroy, children first, for the whole subtree.
    static void RunDestroySteps(GameObject* go);
    // Readable type name (for log lines).
    static const char* TypeName(const std::type_info& type);

private:
    static bool ShouldBeActive(const GameObject* go);
    static void Activate(GameObject* go);
    static void ActivateComponents(GameObject* go, const ObjectRef<GameObject>& self);
    static void CollectDeactivation(GameObject* go, std::vector<ObjectRef<GameObject>>& order);
    static void DisableComponents(GameObject* go);
    static void Deactivate(GameObject* go);
};

} // namespace Engine
