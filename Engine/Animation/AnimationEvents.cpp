/*
 * Keeps handlers in one table by function name, which Register fills through Add and Invoke
 * searches for each event.
 */
#include "Engine/Animation/AnimationEvents.h"

#include <map>
#include <vector>

namespace Engine {
namespace {
// Built on first use, so static initialisers in other source files can already register handlers.
std::map<std::string, std::vector<std::function<bool(Component*, const AnimationEvent&)>>, std::less<>>& Table() {
    static std::map<std::string, std::vector<std::function<bool(Component*, const AnimationEvent&)>>, std::less<>> t;
    return t;
}
} // namespace

void AnimationEvents::Add(std::string_view name, Handler h) { Table()[std::string(name)].push_back(std::move(h)); }

bool AnimationEvents::Invoke(Component* c, const AnimationEvent& e) {
    auto it = Table().find(e.functionName);
    if (it == Table().end()) return false;
    bool any = false;
    // |= doesn't short-circuit, so later handlers run even after one succeeded.
    for (const auto& h : it->second) any |= h(c, e);
    return any;
}

void AnimationEvents::Clear() { Table().clear(); }

} // namespace Engine
