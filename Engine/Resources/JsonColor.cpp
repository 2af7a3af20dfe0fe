/*
 * Turns a JSON string or array into a Color. Every check comes before out is assigned, so a
 * refused value leaves the caller's colour as it was.
 */
#include "Engine/Resources/JsonColor.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace Engine {

bool ReadJsonColor(const nlohmann::json& j, Color& out) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
            s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
            return false;
        }
        // Each pair of hex digits makes one component: "#FF8000" gives 255, 128 and 0, that is
        // 1.0, about 0.502 and 0.0. Without a fourth pair alpha is 1.
        auto byte = [&](size_t i) { return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f; };
        out = Color(byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f);
        return true;
    }
    if (!j.is_array() || j.size() < 3 || j.size() > 4) return false;
    float f[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        // Beyond the float range a component would become an infinity.
        const double d = j[i].get<double>();
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
        f[i] = static_cast<float>(d);
    }
    out = Color(f[0], f[1], f[2], f[3]);
    return true;
}

} // namespace Engine
