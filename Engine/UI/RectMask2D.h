#pragma once
#include "Engine/Scene/Behaviour.h"

namespace Engine {

// Clips the drawing and the pointer tests of its subtree to its rectangle (scroll views).
class RectMask2D : public Behaviour {};

} // namespace Engine
