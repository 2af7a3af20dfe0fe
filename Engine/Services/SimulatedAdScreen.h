#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "Engine/Render/Color.h"
#include "Engine/Render/Rect.h"
#include "Engine/Scene/Behaviour.h"

namespace Engine {

class Button;
class GameObject;
class Image;
class RectTransform;
class Text;

// What the simulated ad networks put on the screen, drawn with the UI toolkit over the game:
// a full-screen panel with a countdown and a close button, banner strips at the bottom and MREC
// rectangles. Shown ads take the input where they cover the screen; a full-screen panel pauses
// the app while it is up, as a real full-screen ad does. Headless runs build the same objects
// (nothing is drawn); tests close ads with a scripted click or PressClose.
class SimulatedAdScreen : public Behaviour {
public:
    enum class FullscreenKind { Interstitial, Rewarded, AppOpen };
    enum class ViewKind { Banner, Mrec };
    using Token = uint64_t;

    static constexpr float BannerHeightDp = 50.0f;
    static constexpr float MrecWidthDp = 300.0f;
    static constexpr float MrecHeightDp = 250.0f;
    static constexpr int SortingOrder = 32000;

    // Covers the screen until the close button is pressed. Interstitials can be closed once the
    // countdown ends, app-open ads at once; a rewarded ad can be closed at any time and grants
    // its reward when the countdown ends. 0 (and nothing shown) while another panel is up.
    static Token ShowFullscreen(FullscreenKind kind, const std::string& label, double countdownSeconds,
                                std::function<void()> onRewardEarned, std::function<void()> onClosed);
    static bool IsFullscreenShowing();
    // Seconds left on the countdown of the panel on screen (0 without one).
    static double CountdownLeft();
    // Presses the close button of the panel on screen when it can be pressed.
    static bool PressClose();
    static Button* CloseButton();

    // A banner strip (bottom of the screen, full width, 50 dp high) or an MREC (300 x 250 dp),
    // hidden until shown. A click on a visible view runs onClick.
    static Token AddView(ViewKind kind, const std::string& label, std::function<void()> onClick);
    static void SetViewVisible(Token view, bool visible);
    static void SetViewColor(Token view, Color color);
    // Top-left corner of an MREC in dp, measured from the top-left of the safe area.
    static void SetMrecTopLeftDp(Token view, glm::vec2 topLeftDp);
    static void RemoveView(Token view);
    static bool IsViewVisible(Token view);
    // The view's rectangle in screen pixels (y upward); empty for an unknown view.
    static Rect ViewRectPixels(Token view);
    static bool ClickView(Token view);

    // Everything taken off the screen; a panel that was up gives the focus back (tests).
    static void ResetForTesting();

protected:
    void LateUpdate() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct View {
        Token token = 0;
        ViewKind kind = ViewKind::Banner;
        GameObject* object = nullptr;
        RectTransform* rect = nullptr;
        glm::vec2 topLeftDp{0, 0};
        std::function<void()> onClick;
    };

    static SimulatedAdScreen* Get();
    void Build();
    void Layout(View& view) const;
    View* Find(Token token);
    void CloseFullscreen();
    void RefreshCountdown();

    GameObject* panel_ = nullptr;
    Text* title_ = nullptr;
    Text* countdown_ = nullptr;
    Text* closeCaption_ = nullptr;
    Button* close_ = nullptr;
    FullscreenKind kind_ = FullscreenKind::Interstitial;
    Token fullscreen_ = 0;
    double left_ = 0;
    double endsAt_ = 0;
    int shownSeconds_ = -1;
    bool rewardGranted_ = false;
    std::function<void()> onRewardEarned_;
    std::function<void()> onClosed_;
    std::vector<View> views_;
    Token nextToken_ = 1;
};

} // namespace Engine
