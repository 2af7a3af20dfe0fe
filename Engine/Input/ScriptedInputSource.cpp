/*
 * Plays a written list of input events through the same path as device events. Load turns the JSON
 * into steps, and Poll, called from Input::Update, hands over those that have come due and
 * remembers its place. Each step runs on one of two clocks, seconds since the first poll or the
 * number of polls, and a negative time selects the second. The place only moves forward, so a
 * script plays once, and steps added later continue after it.
 */
#include "Engine/Input/ScriptedInputSource.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <limits>
#include <stdexcept>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Time.h"
#include "Engine/IO/JsonRead.h"

namespace Engine {
void ScriptedInputSource::Add(const Step& step) { steps_.push_back(step); }

bool ScriptedInputSource::Load(std::string_view json) {
    // Steps gather here first, so an error halfway through leaves steps_ as it was.
    std::vector<Step> parsed;
    try {
        // A script is a list of flat objects; deeper nesting is refused as it is read, before
        // it can cost the memory of a deep tree.
        auto doc = nlohmann::json::parse(json, [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            // kMaxDepth is this class's own limit of 8, not the one in JsonRead. The throw ends
            // the parse and reaches the catch below.
            if (depth > kMaxDepth) throw std::runtime_error("nested deeper than " + std::to_string(kMaxDepth));
            return true;
        });
        const auto& list = doc.is_object() ? doc.at("events") : doc;
        for (const auto& j : list) {
            Step base;
            // When both are given, time wins and frame stays -1. Negative values are raised to 0,
            // because a negative time would mean "timed by frame". With neither, the step is due
            // at the first poll.
            if (j.contains("time")) base.time = std::max(0.0, JsonRead::As<double>(j.at("time"), "time"));
            else base.frame = std::max(0LL, JsonRead::Member<long long>(j, "frame", 0LL));
            const std::string type = j.at("type").get<std::string>();
            InputEvent e;
            e.pointerId = JsonRead::Member<int>(j, "id", 0);
            e.position = {JsonRead::Member<float>(j, "x", 0.0f), JsonRead::Member<float>(j, "y", 0.0f)};
            // Copies base and e at the moment of the call, so one entry can yield two steps, and
            // e.key must be set before it is used. A tap at frame 3 presses at 3 and releases at
            // 4; with a time, both steps share that time and Input does the spreading.
            auto push = [&](InputEvent::Kind kind, int later) {
                Step s = base;
                s.event = e;
                s.event.kind = kind;
                // Input spreads a press and a release of one frame over two frames.
                if (later && s.frame >= 0 && s.frame < std::numeric_limits<long long>::max()) s.frame += later;
                parsed.push_back(s);
            };
            if (type == "down") push(InputEvent::Kind::PointerDown, 0);
            else if (type == "move") push(InputEvent::Kind::PointerMove, 0);
            else if (type == "up") push(InputEvent::Kind::PointerUp, 0);
            else if (type == "cancel") push(InputEvent::Kind::PointerCancel, 0);
            else if (type == "tap") {
                push(InputEvent::Kind::PointerDown, 0);
                push(InputEvent::Kind::PointerUp, 1);
            } else if (type == "keydown" || type == "keyup" || type == "key") {
                auto key = ParseKeyCode(j.at("key").get<std::string>());
                if (!key) throw std::runtime_error("unknown key " + j.at("key").get<std::string>());
                e.key = *key;
                if (type == "keydown") push(InputEvent::Kind::KeyDown, 0);
                else if (type == "keyup") push(InputEvent::Kind::KeyUp, 0);
                else {
                    push(InputEvent::Kind::KeyDown, 0);
                    push(InputEvent::Kind::KeyUp, 1);
                }
            } else {
                throw std::runtime_error("unknown event type " + type);
            }
        }
    } catch (const std::exception& ex) {
        Debug::LogError(std::string("ScriptedInputSource: bad script: ") + ex.what());
        return false;
    }
    // Appends, so loading a second script queues it behind the first.
    for (const auto& s : parsed) Add(s);
    return true;
}

bool ScriptedInputSource::LoadFile(const std::string& path) {
    std::error_code ec;
    // Checked before the file is read into memory. If the size cannot be found, the open below
    // decides whether the file is usable.
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxFileBytes) {
        Debug::LogError("ScriptedInputSource: bad script: " + path + " is larger than " + std::to_string(kMaxFileBytes) +
                        " bytes");
        return false;
    }
    std::ifstream in(path);
    if (!in) {
        Debug::LogError("ScriptedInputSource: cannot read " + path);
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return Load(ss.str());
}

void ScriptedInputSource::Poll(std::vector<InputEvent>& out) {
    // The clock starts at the first poll rather than at loading, so time spent in between does not
    // use up the script.
    if (startTime_ < 0) startTime_ = Time::realtimeSinceStartup();
    const double now = Time::realtimeSinceStartup() - startTime_;
    // Due steps of either kind go out in written order; the first one not yet due holds the rest.
    while (next_ < steps_.size()) {
        const Step& s = steps_[next_];
        // The small margin absorbs rounding from the subtraction above. polls_ is still 0 during
        // the first call, so a step with frame 3 is due on the fourth.
        const bool due = s.time >= 0 ? s.time <= now + 1e-9 : s.frame <= polls_;
        if (!due) break;
        out.push_back(s.event);
        ++next_;
    }
    // Counted after the loop and even when nothing was due, since frame steps measure polls, not
    // events.
    ++polls_;
}

} // namespace Engine
