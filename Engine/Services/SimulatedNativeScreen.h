#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Engine/Render/Color.h"
#include "Engine/Render/Rect.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Services/SimulatedNativeLayout.h"

namespace Engine {

class Button;
class GameObject;
class Image;
class RectTransform;
class Text;

// What the simulated native-ad modules put on the screen, drawn with the UI toolkit over the
// game from a native layout: one full-screen native (a single ad or a split screen of 2 to 4
// tiles) with its close-button timeline, and native views (inline, fixed, collapsible at the
// bottom with a dimming layer behind it). A full-screen native pauses the app while it is up.
class SimulatedNativeScreen : public Behaviour {
public:
    using Token = uint64_t;
    static constexpr int SortingOrder = 32001;

    // What one native shows.
    struct Ad {
        std::string key;
        std::string contentKey;
        Color ctaColor = Color(0.18f, 0.43f, 1.0f);
    };
    // When the close button of a full-screen native comes and what it does: nothing for
    // `countdownSeconds` (a countdown); then, for `fakeSeconds`, a button that opens the ad
    // instead of closing it (or no button when `hiddenDuringFake`); then the real close.
    struct CloseRule {
        double countdownSeconds = 0;
        double fakeSeconds = 0;
        bool hiddenDuringFake = false;
    };

    // Covers the screen; 0 (nothing shown) while another full-screen native is up. Tiles are
    // stacked (arrangement A) or in two columns (B). onClick runs for a press of an ad or of a
    // button that is no real close; onClosed once, when the real close is pressed.
    static Token ShowFullscreen(const SimulatedNativeLayout& layout, std::vector<Ad> ads, CloseRule rule,
                                bool arrangementB, std::function<void()> onClick, std::function<void()> onClosed);
    // A view: at the layout's x, y when it gives them, else along the bottom of the screen. Its
    // close button (the layout's "close") comes after the layout's countdown.
    static Token ShowView(const SimulatedNativeLayout& layout, Ad ad, std::function<void()> onClick,
                          std::function<void()> onClosed);
    // A dimming layer behind a view: `heightRatio` of the screen from the bottom, its upper half
    // in `top` and its lower half in `bottom`. Removed with the view or by RemoveOverlay.
    static void SetOverlay(Token view, Color top, Color bottom, float heightRatio);
    static void RemoveOverlay(Token view);
    // The view's close button shows the collapse icon instead of a caption.
    static void SetCloseIcon(Token view, const std::string& icon);
    // Takes a native off the screen without its close callback.
    static void Remove(Token token);

    static bool IsShowing(Token token);
    static bool IsFullscreenShowing();
    static bool HasOverlay(Token view);
    static int TileCount();
    // The caption of the close button of a native on screen ("" when it has none now).
    static std::string CloseCaption(Token token);
    // Presses the close button of a native on screen when it is there and can be pressed.
    static bool PressClose(Token token);
    // Presses the close button of the full-screen native, else of the newest view.
    static bool PressClose();
    static bool ClickAd(Token token);
    // The rectangle of a native on screen in screen pixels (y upward); empty for an unknown one.
    static Rect RectPixels(Token token);
    static Token FullscreenToken();
    static Token NewestView();

    static void ResetForTesting();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    struct Shown {
        Token token = 0;
        bool fullscreen = false;
        GameObject* object = nullptr;
        RectTransform* rect = nullptr;
        GameObject* overlay = nullptr;
        Button* close = nullptr;
        Text* closeCaption = nullptr;
        std::string closeIcon;
        CloseRule rule;
        double shownAt = 0;
        // 0 counting down, 1 fake close, 2 real close.
        int stage = -1;
        int shownSeconds = -1;
        std::function<void()> onClick;
        std::function<void()> onClosed;
    };

    static SimulatedNativeScreen* Get();
    Shown* Find(Token token);
    void DrawAd(GameObject* parent, const SimulatedNativeLayout& layout, const Ad& ad, float sx, float sy, Token token);
    void AddClose(Shown& s, const SimulatedNativeLayout::Close& close, float scale);
    void Refresh(Shown& s);
    void Close(Token token);

    std::vector<Shown> shown_;
    Token nextToken_ = 1;
};

} // namespace Engine
