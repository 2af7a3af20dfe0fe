#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>

namespace Engine {

class Component;

// Text messages to a named scene object's method, as the phone's Java layer sends them. Any
// thread may send; the frame loop delivers them in order on the main thread. A component type
// registers each method that may receive a message once:
//   SceneMessages::Register<AdmobNative>("OnAdEvent", &AdmobNative::OnAdEvent);
// Registering a type's method again replaces its handler (a restart delivers nothing twice).
// A message to an object that is missing, or that no component of it handles, is dropped with a
// warning.
class SceneMessages {
public:
    template <class T>
    static void Register(std::string_view method, void (T::*handler)(const std::string&)) {
        Add(method, std::type_index(typeid(T)), [handler](Component* c, const std::string& text) {
            if (auto* t = dynamic_cast<T*>(c)) {
                (t->*handler)(text);
                return true;
            }
            return false;
        });
    }

    static void Send(std::string objectName, std::string method, std::string text);
    // Delivers every message sent so far (messages sent by handlers wait for the next call).
    static void Deliver();
    static int pendingCount();
    // Forgets handlers and queued messages (tests).
    static void Clear();

private:
    using Handler = std::function<bool(Component*, const std::string&)>;
    static void Add(std::string_view method, std::type_index type, Handler h);
};

} // namespace Engine
