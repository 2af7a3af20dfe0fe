#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "Engine/Animation/AnimationClip.h"

namespace Engine {

class Component;

// Named handlers that animation events call on the components of the animated object. A
// component type registers each public operation once:
//   AnimationEvents::Register<PopupText>("Despawn", &PopupText::Despawn);
// Handlers of base classes are found for derived components too.
class AnimationEvents {
public:
    template <class T>
    static void Register(std::string_view name, void (T::*method)()) {
        Add(name, [method](Component* c, const AnimationEvent&) {
            if (auto* t = dynamic_cast<T*>(c)) {
                (t->*method)();
                return true;
            }
            return false;
        });
    }
    template <class T>
    static void Register(std::string_view name, void (T::*method)(const std::string&)) {
        Add(name, [method](Component* c, const AnimationEvent& e) {
            if (auto* t = dynamic_cast<T*>(c)) {
                (t->*method)(e.stringParameter);
                return true;
            }
            return false;
        });
    }
    template <class T>
    static void Register(std::string_view name, void (T::*method)(float)) {
        Add(name, [method](Component* c, const AnimationEvent& e) {
            if (auto* t = dynamic_cast<T*>(c)) {
                (t->*method)(e.floatParameter);
                return true;
            }
            return false;
        });
    }
    template <class T>
    static void Register(std::string_view name, void (T::*method)(int)) {
        Add(name, [method](Component* c, const AnimationEvent& e) {
            if (auto* t = dynamic_cast<T*>(c)) {
                (t->*method)(e.intParameter);
                return true;
            }
            return false;
        });
    }

    // Calls every registered handler of that name on the component; returns whether one ran.
    static bool Invoke(Component* c, const AnimationEvent& e);
    static void Clear();

private:
    using Handler = std::function<bool(Component*, const AnimationEvent&)>;
    static void Add(std::string_view name, Handler h);
};

} // namespace Engine
