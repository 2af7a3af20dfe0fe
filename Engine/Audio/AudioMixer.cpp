/*
 * Builds a tree of volume groups from JSON and turns decibels into linear gain. Parse links groups
 * to their parents and binds exposed names to groups; SetFloat then changes a group through such a
 * name, and Gain walks the tree afresh on each call, so a change is heard at the next reading.
 * Parents and exposed entries are raw pointers into groups the mixer owns, valid only while it
 * lives.
 */
#include "Engine/Audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "Engine/Core/Debug.h"

namespace Engine {

float AudioMixer::DbToLinear(float db) {
    // -80 dB would work out as 0.0001, so the cut makes it true silence. Above that, -20 dB gives
    // 0.1, and 40 dB is held to 20 dB, a factor of 10.
    if (db <= -80.0f) return 0.0f;
    return std::pow(10.0f, std::min(db, 20.0f) / 20.0f);
}

float AudioMixerGroup::Gain() const {
    float g = 1.0f;
    // Gains multiply up the chain: -20 dB under a parent at -20 dB gives 0.1 * 0.1 = 0.01. One
    // silent ancestor silences everything below it.
    for (const AudioMixerGroup* x = this; x; x = x->parent) g *= AudioMixer::DbToLinear(x->volumeDb);
    return g;
}

std::shared_ptr<AudioMixer> AudioMixer::Parse(std::string_view json) {
    auto m = std::make_shared<AudioMixer>();
    try {
        auto doc = nlohmann::json::parse(json);
        m->name = doc.value("name", "");
        for (const auto& g : doc.at("groups")) {
            auto grp = std::make_unique<AudioMixerGroup>();
            grp->name = g.at("name").get<std::string>();
            grp->volumeDb = g.value("volume", 0.0f);
            grp->mixer = m.get();
            if (g.contains("parent")) {
                // Searches only the groups already stored, so a parent must come before its
                // children in the JSON. This also keeps cycles out of a parsed tree, where Gain
                // would loop forever.
                grp->parent = m->FindGroup(g["parent"].get<std::string>());
                if (!grp->parent) throw std::runtime_error("unknown parent group");
            }
            m->groups_.push_back(std::move(grp));
        }
        for (const auto& e : doc.value("exposed", nlohmann::json::array())) {
            AudioMixerGroup* g = m->FindGroup(e.at("group").get<std::string>());
            if (!g) throw std::runtime_error("exposed parameter of an unknown group");
            m->exposed_.push_back({e.at("name").get<std::string>(), g});
        }
    } catch (const std::exception& ex) {
        // Malformed JSON, a missing key or a wrong type ends here too, so a caller gets a whole
        // mixer or null.
        Debug::LogError(std::string("AudioMixer: bad mixer: ") + ex.what());
        return nullptr;
    }
    return m;
}

bool AudioMixer::SetFloat(std::string_view parameter, float db) {
    for (auto& e : exposed_) {
        if (e.name == parameter) {
            // Clamped on writing, so a value set to 30 reads back as 20.
            e.group->volumeDb = std::clamp(db, -80.0f, 20.0f);
            return true;
        }
    }
    return false;
}

// Leaves db untouched when the name is unknown.
bool AudioMixer::GetFloat(std::string_view parameter, float& db) const {
    for (const auto& e : exposed_) {
        if (e.name == parameter) {
            db = e.group->volumeDb;
            return true;
        }
    }
    return false;
}

bool AudioMixer::ClearFloat(std::string_view parameter) { return SetFloat(parameter, 0.0f); }

AudioMixerGroup* AudioMixer::FindGroup(std::string_view n) {
    for (auto& g : groups_) {
        if (g->name == n) return g.get();
    }
    return nullptr;
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) {
    std::vector<AudioMixerGroup*> out;
    for (auto& g : groups_) {
        std::string path = g->name;
        for (AudioMixerGroup* p = g->parent; p; p = p->parent) path = p->name + "/" + path;
        // An empty path matches every group. The size test comes first because the unsigned
        // subtraction would wrap for a shorter path.
        if (subPath.empty() || (path.size() >= subPath.size() && path.compare(path.size() - subPath.size(), subPath.size(), subPath) == 0)) {
            out.push_back(g.get());
        }
    }
    return out;
}

} // namespace Engine
