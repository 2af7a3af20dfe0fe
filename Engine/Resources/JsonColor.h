#pragma once
#include <nlohmann/json_fwd.hpp>

#include "Engine/Render/Color.h"

namespace Engine {

// A colour written as [r, g, b] or [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA"; false (and
// `out` untouched) for anything else.
bool ReadJsonColor(const nlohmann::json& j, Color& out);

} // namespace Engine
