#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AnimationClip;

// States by name on layers, with instant transitions: on a trigger, or when the state's
// normalised time reaches exitTime. JSON:
// {"layers": [{"name": "Base Layer", "defaultState": "Idle",
//   "states": [{"name": "Idle", "clip": "Anim/Dog/Idle", "speed": 1}],
//   "transitions": [{"from": "Idle", "to": "Run", "trigger": "run"},
//                   {"from": "Attack", "to": "Idle", "exitTime": 1}]}]}
// "from": "Any" leaves any state. Clips are resource paths or inline clip objects.
class AnimatorController {
public:
    struct State {
        std::string name;
        std::shared_ptr<AnimationClip> clip;
        float speed = 1;
    };
    struct Transition {
        int from = -1;  // -1: any state
        int to = 0;
        std::string trigger;  // empty: by exit time
        std::string boolName;
        bool boolValue = true;
        float exitTime = -1;  // < 0: none
    };
    struct Layer {
        std::string name;
        float weight = 1;
        int defaultState = 0;
        std::vector<State> states;
        std::vector<Transition> transitions;
        int Find(std::string_view state) const;
    };

    std::vector<Layer> layers;

    static std::shared_ptr<AnimatorController> Parse(std::string_view json);
};

} // namespace Engine
