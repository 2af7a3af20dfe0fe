#pragma once
#include <string_view>

namespace Engine {
class Transform;
}

// Finding children and parents by name.
class TransformUltil {
public:
    // The first direct child named `objectname` (case-sensitive); else each child in order is
    // searched the same way. `parent` itself never matches. None when nothing matches.
    static Engine::Transform* FindTransformRecursive(const Engine::Transform* parent, std::string_view objectname);
    // The nearest ancestor (from the parent up) named `objectname`, or none.
    static Engine::Transform* FindParentRecursive(const Engine::Transform* trChild, std::string_view objectname);
};
