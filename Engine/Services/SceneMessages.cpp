/*
 * Queues text messages from any thread and hands them to component handlers when Deliver runs.
 * Send only appends under the mutex; Deliver takes the whole queue, looks up the handlers by
 * method name and the target by object name, and offers the text to each component. One mutex
 * guards both the queue and the handler table, and it is never held while a handler runs.
 */
#include "Engine/Services/SceneMessages.h"

#include <map>
#include <mutex>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/GameObject.h"

namespace Engine {
namespace {

struct Message {
    std::string objectName, method, text;
};

struct State {
    std::mutex mutex;
    std::vector<Message> queue;
    using Handler = std::function<bool(Component*, const std::string&)>;
    // By method name, then at most one handler per component type, in order of first registration.
    std::map<std::string, std::vector<std::pair<std::type_index, Handler>>, std::less<>> handlers;
};
State& S() {
    static State s;
    return s;
}

} // namespace

void SceneMessages::Add(std::string_view method, std::type_index type, Handler h) {
    std::lock_guard lock(S().mutex);
    auto& list = S().handlers[std::string(method)];
    for (auto& [t, existing] : list) {
        // Replacing in place keeps the type's position in the calling order.
        if (t == type) {
            existing = std::move(h);
            return;
        }
    }
    list.emplace_back(type, std::move(h));
}

void SceneMessages::Send(std::string objectName, std::string method, std::string text) {
    std::lock_guard lock(S().mutex);
    S().queue.push_back(Message{std::move(objectName), std::move(method), std::move(text)});
}

int SceneMessages::pendingCount() {
    std::lock_guard lock(S().mutex);
    return static_cast<int>(S().queue.size());
}

void SceneMessages::Deliver() {
    // Called every frame: nothing is allocated while no message waits.
    std::vector<Message> batch;
    {
        std::lock_guard lock(S().mutex);
        if (S().queue.empty()) return;
        // Swapping leaves an empty queue behind, so a message sent by a handler lands there and
        // this loop can't run on without end.
        batch.swap(S().queue);
    }
    for (const Message& m : batch) {
        // The handlers are copied so that the lock is released before they run; std::mutex is not
        // recursive, and a handler that calls Send or Register would otherwise lock it twice.
        std::vector<Handler> handlers;
        {
            std::lock_guard lock(S().mutex);
            if (auto it = S().handlers.find(m.method); it != S().handlers.end()) {
                for (const auto& entry : it->second) handlers.push_back(entry.second);
            }
        }
        GameObject* target = GameObject::Find(m.objectName);
        if (!target) {
            Debug::LogWarning("SendMessage " + m.method + ": no object named " + m.objectName);
            continue;
        }
        bool handled = false;
        // A handler may add or remove components; walk a copy of the list.
        std::vector<Component*> components;
        for (const auto& c : target->components()) components.push_back(c.get());
        for (Component* c : components) {
            // The call stands left of the || so that it is made even when an earlier handler has
            // already accepted the message.
            for (const Handler& h : handlers) handled = h(c, m.text) || handled;
        }
        if (!handled) Debug::LogWarning("SendMessage " + m.method + " has no receiver on " + m.objectName);
    }
}

void SceneMessages::Clear() {
    std::lock_guard lock(S().mutex);
    S().queue.clear();
    S().handlers.clear();
}

} // namespace Engine
