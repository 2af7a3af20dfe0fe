/*
 * Turns a JSON description into layers whose transitions refer to states by index, so state names
 * are resolved once at load. Parse fills a layer's states first, then looks up its default state
 * and transition ends through Find, within that layer alone. An exception anywhere on the way is
 * logged and gives null, so a half-built controller is not returned.
 */
#include "Engine/Animation/AnimatorController.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "Engine/Animation/AnimationClip.h"
#include "Engine/Core/Debug.h"
#include "Engine/Resources/Resources.h"

namespace Engine {

// Exact match; of two states with the same name the first wins. The -1 for "not found" equals the
// "any state" mark in Transition::from, so a caller storing it there must tell the two apart.
int AnimatorController::Layer::Find(std::string_view state) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == state) return static_cast<int>(i);
    }
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(std::string_view json) {
    auto ctrl = std::make_shared<AnimatorController>();
    try {
        auto doc = nlohmann::json::parse(json);
        for (const auto& l : doc.at("layers")) {
            Layer layer;
            layer.name = l.value("name", "Layer");
            layer.weight = l.value("weight", 1.0f);
            for (const auto& s : l.at("states")) {
                State st;
                st.name = s.at("name").get<std::string>();
                st.speed = s.value("speed", 1.0f);
                if (s.contains("clip")) {
                    const auto& c = s["clip"];
                    if (c.is_string()) {
                        st.clip = Resources::Load<AnimationClip>(c.get<std::string>());
                        // A missing clip only warns: the state stays, with a null clip, so indices
                        // and transitions still hold.
                        if (!st.clip) Debug::LogWarning("AnimatorController: no clip " + c.get<std::string>());
                    } else {
                        st.clip = AnimationClip::Parse(c.dump(), st.name);
                    }
                }
                layer.states.push_back(std::move(st));
            }
            const std::string def = l.value("defaultState", layer.states.empty() ? "" : layer.states[0].name);
            // An unknown default name gives -1, which is raised to 0, the first state. A layer
            // without states also gets 0, which is then no valid index.
            layer.defaultState = std::max(0, layer.Find(def));
            for (const auto& t : l.value("transitions", nlohmann::json::array())) {
                Transition tr;
                const std::string from = t.at("from").get<std::string>();
                tr.from = from == "Any" ? -1 : layer.Find(from);
                tr.to = layer.Find(t.at("to").get<std::string>());
                // Both "Any" and an unknown name leave from at -1, hence the second look at the
                // text. The throw ends in the catch below, so one bad name rejects the whole
                // controller.
                if ((tr.from < 0 && from != "Any") || tr.to < 0) throw std::runtime_error("transition names an unknown state");
                tr.trigger = t.value("trigger", "");
                tr.boolName = t.value("bool", "");
                tr.boolValue = t.value("value", true);
                tr.exitTime = t.value("exitTime", -1.0f);
                layer.transitions.push_back(std::move(tr));
            }
            ctrl->layers.push_back(std::move(layer));
        }
    } catch (const std::exception& ex) {
        Debug::LogError(std::string("AnimatorController: bad controller: ") + ex.what());
        return nullptr;
    }
    return ctrl;
}

} // namespace Engine
