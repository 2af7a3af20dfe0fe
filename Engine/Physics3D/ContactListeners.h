#pragma once
#include <cstdint>

namespace Engine {

class Component;
class GameObject;

// Which of the 3-D contact callbacks the behaviours of an object override: the contact
// tracker leaves out the records of a pair that no behaviour on either side would hear.
// Internal to Engine/Physics3D.
class ContactListeners {
public:
    enum Bits : uint8_t {
        kCollisionEnter = 1,
        kCollisionStay = 2,
        kCollisionExit = 4,
        kTriggerEnter = 8,
        kTriggerStay = 16,
        kTriggerExit = 32,
        kAll = 63,
    };

    // The callbacks overridden by the behaviours on the object, enabled or not (a behaviour
    // enabled before the dispatch still hears the step's records).
    static uint8_t Of(const GameObject* go);
    // The callbacks the component's type overrides (none for a component that is not a
    // behaviour). Where the compiler cannot tell, all.
    static uint8_t OfType(const Component& c);
};

} // namespace Engine
