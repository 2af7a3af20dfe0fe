/*
 * Draws simulated ads on one overlay canvas that the first ShowFullscreen or AddView creates; the
 * other static calls do nothing, or answer empty, while there is none. A full-screen ad runs from
 * ShowFullscreen through Update and RefreshCountdown, which count down and grant the reward, to
 * CloseFullscreen, which returns the focus and reports the closing. Banners and MRECs are entries
 * in a list, found by token and laid out again each frame while active. Panels and views draw
 * their tokens from one counter that starts at 1, so 0 can mean that there is none.
 */
#include "Engine/Services/SimulatedAdScreen.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Time.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Render/Color.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Object.h"
#include "Engine/Services/ApplicationFocus.h"
#include "Engine/Services/OverlayWidgets.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"

namespace Engine {
namespace {

// The current screen. Get fills it in, and ResetForTesting and OnDestroy empty it, after which the
// next Get builds a new screen.
ObjectRef<SimulatedAdScreen>& Instance() {
    static ObjectRef<SimulatedAdScreen> ref;
    return ref;
}

using OverlayWidgets::DpToPixels;
using OverlayWidgets::MakeImage;
using OverlayWidgets::MakeLabel;
using OverlayWidgets::MakeRect;

} // namespace

SimulatedAdScreen* SimulatedAdScreen::Get() {
    if (auto* s = Instance().Get()) return s;
    GameObject* go = OverlayWidgets::CreateCanvas("SimulatedAdScreen", SortingOrder);
    auto* screen = go->AddComponent<SimulatedAdScreen>();
    screen->Build();
    Instance() = ObjectRef<SimulatedAdScreen>(screen);
    return screen;
}

// Builds the panel's objects once and leaves them hidden; ShowFullscreen reuses them for each ad
// and changes only texts, state and callbacks.
void SimulatedAdScreen::Build() {
    // The panel blocks every touch meant for the game while it is up.
    Image* panel = MakeImage(gameObject(), "img_fullscreenAd", Color(0.05f, 0.05f, 0.08f, 0.96f));
    panel->rectTransform()->Stretch();
    panel_ = panel->gameObject();
    title_ = MakeLabel(panel_, "txt_title", 64);
    RectTransform* countdownRect = MakeRect(panel_, "go_countdown");
    countdownRect->SetAnchors({0.5f, 0.3f}, {0.5f, 0.3f});
    countdownRect->SetSizeDelta({600, 120});
    countdown_ = MakeLabel(countdownRect->gameObject(), "txt_countdown", 48);

    Image* closeImage = MakeImage(panel_, "bt_close", Color(0.85f, 0.2f, 0.2f));
    RectTransform* closeRect = closeImage->rectTransform();
    closeRect->SetAnchors({1, 1}, {1, 1});
    // With anchor and pivot both in the top-right corner, the offset of -30, -30 insets the button
    // from that corner whatever the panel's size.
    closeRect->SetPivot({1, 1});
    closeRect->SetSizeDelta({220, 120});
    closeRect->SetAnchoredPosition({-30, -30});
    closeCaption_ = MakeLabel(closeImage->gameObject(), "txt_close", 44);
    close_ = closeImage->gameObject()->AddComponent<Button>();
    close_->onClick.Add([this] { CloseFullscreen(); });
    panel_->SetActive(false);
}

// --- Full-screen panel ---

SimulatedAdScreen::Token SimulatedAdScreen::ShowFullscreen(FullscreenKind kind, const std::string& label,
                                                           double countdownSeconds,
                                                           std::function<void()> onRewardEarned,
                                                           std::function<void()> onClosed) {
    SimulatedAdScreen* s = Get();
    // One panel at a time. The caller learns of the refusal from the 0, and neither of its
    // callbacks is kept.
    if (s->fullscreen_ != 0) return 0;
    s->fullscreen_ = s->nextToken_++;
    s->kind_ = kind;
    // An app-open ad ignores the given countdown and a negative one counts as 0; either way the ad
    // starts out finished.
    s->left_ = kind == FullscreenKind::AppOpen ? 0.0 : std::max(countdownSeconds, 0.0);
    s->endsAt_ = Time::realtimeSinceStartup() + s->left_;
    // No countdown rounds to -1, so the first RefreshCountdown always writes the captions and the
    // button's state, replacing those of the previous ad.
    s->shownSeconds_ = -1;
    s->rewardGranted_ = false;
    s->onRewardEarned_ = std::move(onRewardEarned);
    s->onClosed_ = std::move(onClosed);
    s->title_->SetText(label);
    s->panel_->SetActive(true);
    s->panel_->transform()->SetAsLastSibling();
    // Needs all the state above. With a countdown of 0 a rewarded ad grants its reward inside this
    // call, before the caller has its token.
    s->RefreshCountdown();
    ApplicationFocus::SetFocus(false);
    return s->fullscreen_;
}

bool SimulatedAdScreen::IsFullscreenShowing() {
    auto* s = Instance().Get();
    return s && s->fullscreen_ != 0;
}

double SimulatedAdScreen::CountdownLeft() {
    auto* s = Instance().Get();
    return s && s->fullscreen_ != 0 ? s->left_ : 0.0;
}

Button* SimulatedAdScreen::CloseButton() {
    auto* s = Instance().Get();
    return s ? s->close_ : nullptr;
}

bool SimulatedAdScreen::PressClose() {
    auto* s = Instance().Get();
    // Refuses an interstitial whose countdown is still running, since its button is not
    // interactable then.
    if (!s || s->fullscreen_ == 0 || !s->close_->interactable()) return false;
    s->close_->onClick();
    return true;
}

void SimulatedAdScreen::Update() {
    // A countdown that has reached 0 was already handled by the refresh that saw it, so nothing is
    // left to do until the panel closes.
    if (fullscreen_ == 0 || left_ <= 0) return;
    // Real time: a paused game does not stop an ad.
    left_ = std::max(0.0, endsAt_ - Time::realtimeSinceStartup());
    RefreshCountdown();
}

void SimulatedAdScreen::RefreshCountdown() {
    const bool done = left_ <= 0;
    if (done && kind_ == FullscreenKind::Rewarded && !rewardGranted_) {
        // Set before the callback, so that a refresh reached from inside it can't grant the reward
        // twice.
        rewardGranted_ = true;
        if (onRewardEarned_) onRewardEarned_();
    }
    // Rounded up, so 4.2 seconds left reads 5, and 0 appears only when the countdown is really
    // over. The switch to the finished state is therefore always a change of number and gets past
    // the check below.
    const int seconds = static_cast<int>(std::ceil(left_));
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    // Only an interstitial locks its button. A rewarded ad may be left early, with the caption
    // "Skip".
    const bool closable = done || kind_ != FullscreenKind::Interstitial;
    close_->SetInteractable(closable);
    if (done || kind_ == FullscreenKind::AppOpen) {
        closeCaption_->SetText("Close");
    } else {
        closeCaption_->SetText(kind_ == FullscreenKind::Rewarded ? "Skip" : std::to_string(seconds));
    }
    if (kind_ == FullscreenKind::AppOpen) {
        countdown_->SetText("Continue to the game");
    } else if (done) {
        countdown_->SetText(kind_ == FullscreenKind::Rewarded ? "Reward granted" : "Ad finished");
    } else {
        countdown_->SetText("Ad ends in " + std::to_string(seconds) + " s");
    }
}

void SimulatedAdScreen::CloseFullscreen() {
    if (fullscreen_ == 0) return;
    fullscreen_ = 0;
    panel_->SetActive(false);
    // The state is cleared and the callback moved out before it runs, so onClosed may show the
    // next ad at once without its new callbacks being wiped here.
    auto onClosed = std::move(onClosed_);
    onClosed_ = nullptr;
    // A rewarded ad closed before its countdown ends loses its reward here, with no call to say
    // so.
    onRewardEarned_ = nullptr;
    // Comes before onClosed: if that opens another panel, the focus that panel takes away must
    // stay away.
    ApplicationFocus::SetFocus(true);
    if (onClosed) onClosed();
}

// --- Views ---

SimulatedAdScreen::View* SimulatedAdScreen::Find(Token token) {
    // The returned pointer leads into views_ and holds only until a view is added or removed.
    for (auto& v : views_) {
        if (v.token == token) return &v;
    }
    return nullptr;
}

SimulatedAdScreen::Token SimulatedAdScreen::AddView(ViewKind kind, const std::string& label,
                                                    std::function<void()> onClick) {
    SimulatedAdScreen* s = Get();
    View v;
    v.token = s->nextToken_++;
    v.kind = kind;
    v.onClick = std::move(onClick);
    Image* img = MakeImage(s->gameObject(), kind == ViewKind::Banner ? "img_bannerAd" : "img_mrecAd",
                           kind == ViewKind::Banner ? Color(0.15f, 0.15f, 0.18f) : Color(0.22f, 0.24f, 0.3f));
    MakeLabel(img->gameObject(), "txt_label", kind == ViewKind::Banner ? 28 : 36)->SetText(label);
    auto* button = img->gameObject()->AddComponent<Button>();
    // The button keeps the token and not a pointer to the View, because the vector moves its
    // entries as it grows. A click after removal simply finds nothing.
    const Token token = v.token;
    button->onClick.Add([token] { ClickView(token); });
    v.object = img->gameObject();
    v.rect = img->rectTransform();
    v.object->SetActive(false);
    s->Layout(v);
    s->views_.push_back(std::move(v));
    return token;
}

void SimulatedAdScreen::Layout(View& v) const {
    if (v.kind == ViewKind::Banner) {
        v.rect->SetAnchors({0, 0}, {1, 0});
        v.rect->SetPivot({0.5f, 0});
        // The anchors span the parent's full width, so a width delta of 0 means exactly that
        // width.
        v.rect->SetSizeDelta({0, DpToPixels(BannerHeightDp)});
        v.rect->SetAnchoredPosition({0, 0});
        return;
    }
    const Rect safe = Screen::safeArea();
    v.rect->SetAnchors({0, 0}, {0, 0});
    v.rect->SetPivot({0, 1});
    v.rect->SetSizeDelta({DpToPixels(MrecWidthDp), DpToPixels(MrecHeightDp)});
    // The position is that of the top-left corner, measured from the bottom-left with y upward, so
    // the dp offset is subtracted from the safe area's top. If a dp is 2 pixels and that top is at
    // 1000, an offset of 20 dp puts the corner at 960.
    v.rect->SetAnchoredPosition({safe.x + DpToPixels(v.topLeftDp.x), safe.yMax() - DpToPixels(v.topLeftDp.y)});
}

void SimulatedAdScreen::LateUpdate() {
    // The screen's size, dpi and safe area may change while views are up.
    for (auto& v : views_) {
        // Hidden views are skipped; SetViewVisible lays them out before they appear.
        if (v.object->activeSelf()) Layout(v);
    }
}

void SimulatedAdScreen::SetViewVisible(Token view, bool visible) {
    auto* s = Instance().Get();
    View* v = s ? s->Find(view) : nullptr;
    if (!v) return;
    if (visible) s->Layout(*v);
    v->object->SetActive(visible);
    // The full-screen panel stays over the views.
    if (visible && s->fullscreen_ != 0) s->panel_->transform()->SetAsLastSibling();
}

void SimulatedAdScreen::SetViewColor(Token view, Color color) {
    auto* s = Instance().Get();
    View* v = s ? s->Find(view) : nullptr;
    if (v) v->object->GetComponent<Image>()->SetColor(color);
}

void SimulatedAdScreen::SetMrecTopLeftDp(Token view, glm::vec2 topLeftDp) {
    auto* s = Instance().Get();
    View* v = s ? s->Find(view) : nullptr;
    if (!v) return;
    v->topLeftDp = topLeftDp;
    s->Layout(*v);
}

void SimulatedAdScreen::RemoveView(Token view) {
    auto* s = Instance().Get();
    if (!s) return;
    auto it = std::find_if(s->views_.begin(), s->views_.end(), [view](const View& v) { return v.token == view; });
    if (it == s->views_.end()) return;
    // The object must be destroyed before the erase, which drops the entry that holds its pointer.
    Object::Destroy(it->object);
    s->views_.erase(it);
}

bool SimulatedAdScreen::IsViewVisible(Token view) {
    auto* s = Instance().Get();
    View* v = s ? s->Find(view) : nullptr;
    return v && v->object->activeSelf();
}

Rect SimulatedAdScreen::ViewRectPixels(Token view) {
    auto* s = Instance().Get();
    View* v = s ? s->Find(view) : nullptr;
    if (!v) return {};
    // Laid out first, so that a hidden view, which LateUpdate skips, also answers for the current
    // screen.
    s->Layout(*v);
    if (v->kind == ViewKind::Banner) return {0, 0, static_cast<float>(Screen::width()), DpToPixels(BannerHeightDp)};
    const glm::vec2 pos = v->rect->anchoredPosition();
    const float h = DpToPixels(MrecHeightDp);
    // The stored position is the top edge while the rectangle starts at its bottom: a top of 960
    // and a height of 500 give a y of 460.
    return {pos.x, pos.y - h, DpToPixels(MrecWidthDp), h};
}

bool SimulatedAdScreen::ClickView(Token view) {
    auto* s = Instance().Get();
    View* v = s ? s->Find(view) : nullptr;
    // A hidden or removed view takes no click; a visible one without a handler still counts as
    // clicked.
    if (!v || !v->object->activeSelf()) return false;
    if (v->onClick) {
        auto onClick = v->onClick;  // the handler may remove the view
        onClick();
    }
    return true;
}

void SimulatedAdScreen::ResetForTesting() {
    auto* s = Instance().Get();
    if (!s) return;
    // A panel taken away this way still gives the app its focus back.
    if (s->fullscreen_ != 0) ApplicationFocus::SetFocus(true);
    s->fullscreen_ = 0;
    // The callbacks are dropped unheard, so a panel removed this way reports neither a closing nor
    // a reward.
    s->onClosed_ = nullptr;
    s->onRewardEarned_ = nullptr;
    Object::Destroy(s->gameObject());
    Instance().Reset();
}

void SimulatedAdScreen::OnDestroy() {
    // Checks for itself first, so that an old screen that goes late can't clear the reference to
    // its successor.
    if (Instance().Get() == this) Instance().Reset();
}

} // namespace Engine
