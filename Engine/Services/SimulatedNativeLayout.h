#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Engine/Render/Color.h"

namespace Engine {

// A native ad's layout as the simulated native module reads it: a JSON object of our own schema,
// sizes and positions in dp from the layout's top-left corner.
//   {"kind": "fullscreen" | "inline" | "collapsible" | "fixed", "width": 393, "height": 851,
//    "background": "#AARRGGBB", "x": 0, "y": 0,
//    "media" | "headline" | "body" | "cta": {"x", "y", "w", "h", "color", "textSize"},
//    "icon": {"x", "y", "size"},
//    "close": {"size", "textSize", "radius", "gravity", "margin", "countdown"}}
// Every part is optional; "close" is the close button (Android gravity bits for its corner).
struct SimulatedNativeLayout {
    struct Box {
        bool present = false;
        float x = 0, y = 0, w = 0, h = 0;
        Color color = Color::white();
        int textSize = 14;
    };
    struct Close {
        bool present = false;
        float size = 30;
        int textSize = 12;
        float radius = 15;
        int gravity = 53;
        float margin = 8;
        int countdown = 0;
    };

    std::string kind = "inline";
    float width = 0, height = 0;
    // Top-left corner on the screen in dp, for views placed by the game (none: at the bottom).
    std::optional<float> x, y;
    Color background = Color(1, 1, 1, 1);
    Box media, icon, headline, body, cta;
    Close close;

    bool IsFullscreen() const { return kind == "fullscreen"; }

    // The layout of a text, or none with the reason in `error`: text that is not a JSON object,
    // values of the wrong kind, sizes that are negative or larger than 100000 dp, colours that are
    // not "#RRGGBB" or "#AARRGGBB", an unknown kind.
    static std::optional<SimulatedNativeLayout> Parse(std::string_view text, std::string& error);
    // "#RRGGBB" or "#AARRGGBB"; none for anything else.
    static std::optional<Color> ParseColor(std::string_view text);
    // A colour as Android passes it: a signed 32-bit ARGB integer.
    static Color FromArgb(int32_t argb);
};

} // namespace Engine
