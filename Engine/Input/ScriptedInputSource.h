#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Input/Input.h"

namespace Engine {

// Timed pointer and key events that replace the device. JSON: a list (or {"events": [...]}) of
//   {"time": 0.5, "type": "down", "x": 100, "y": 200, "id": 0}
//   {"frame": 3, "type": "key", "key": "Escape"}
// "time" is seconds of real time since the first poll, "frame" counts polls from 0. Types:
// down, move, up, cancel, keydown, keyup, tap (down, up a frame later), key (press and release).
// Steps are played in written order (a step that is not yet due holds back those after it).
// Positions are pixels with y growing upward.
class ScriptedInputSource : public InputSource {
public:
    struct Step {
        double time = -1;  // < 0: timed by frame
        long long frame = -1;
        InputEvent event;
    };

    // Scripts larger or deeper than these are refused as malformed.
    static constexpr std::uintmax_t kMaxFileBytes = 16 * 1024 * 1024;
    static constexpr int kMaxDepth = 8;
    // Parses; false (and logged, nothing kept) on malformed text.
    bool Load(std::string_view json);
    bool LoadFile(const std::string& path);
    void Add(const Step& step);

    void Poll(std::vector<InputEvent>& out) override;
    bool finished() const { return next_ >= steps_.size(); }
    size_t stepCount() const { return steps_.size(); }

private:
    std::vector<Step> steps_;
    size_t next_ = 0;
    long long polls_ = 0;
    double startTime_ = -1;
};

} // namespace Engine
