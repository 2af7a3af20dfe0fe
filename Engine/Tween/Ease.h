#pragma once

namespace Engine {

enum class Ease {
    Unset,  // the default ease (out-quad unless changed)
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InBack, OutBack, InOutBack,
};

// The eased fraction at t in [0, 1].
float EaseValue(Ease ease, float t);

} // namespace Engine
