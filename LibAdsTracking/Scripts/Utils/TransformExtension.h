#pragma once
#include <string_view>

#include "Engine/Scene/Transform.h"

namespace LibAds {

class TransformExtension {
public:
    // The first direct child of that exact name, else the same search in each child in order
    // (depth first); none when absent.
    static Engine::Transform* FindTransformRecursive(Engine::Transform* parent, std::string_view name);
};

} // namespace LibAds
