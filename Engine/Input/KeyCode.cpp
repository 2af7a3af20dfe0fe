/*
 * Turns a key's written name into a KeyCode, trying a fixed table first and then computing
 * letters, digits and function keys as offsets. Matching is case sensitive, and a name that fits
 * no form gives nullopt, whereas "None" is a valid result.
 */
#include "Engine/Input/KeyCode.h"

#include <array>
#include <string>

namespace Engine {

std::optional<KeyCode> ParseKeyCode(std::string_view name) {
    struct Entry {
        std::string_view name;
        KeyCode key;
    };
    static constexpr std::array<Entry, 11> named = {{
        {"Escape", KeyCode::Escape}, {"Back", KeyCode::Escape}, {"Space", KeyCode::Space},
        {"Return", KeyCode::Return}, {"Backspace", KeyCode::Backspace}, {"Tab", KeyCode::Tab},
        {"LeftArrow", KeyCode::LeftArrow}, {"RightArrow", KeyCode::RightArrow}, {"UpArrow", KeyCode::UpArrow},
        {"DownArrow", KeyCode::DownArrow}, {"None", KeyCode::None},
    }};
    for (const auto& e : named) {
        if (e.name == name) return e.key;
    }
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') {
        // Relies on the letters being consecutive in the enum: "C" is 2 past A.
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (name[0] - 'A'));
    }
    if (name.size() == 6 && name.substr(0, 5) == "Alpha" && name[5] >= '0' && name[5] <= '9') {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[5] - '0'));
    }
    // A lone "F" was already taken as a letter. "F11" gives n = 11, so F1 + 10, while "F0" and
    // "F13" fall through to nullopt.
    if (name.size() >= 2 && name[0] == 'F') {
        int n = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') return std::nullopt;
            n = n * 10 + (c - '0');
        }
        if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
    }
    return std::nullopt;
}

} // namespace Engine
