/*
 * Draws simulated ads on one overlay canvas that is made on first use. ShowFullscreen and ShowView
 * build the widgets, store an entry in shown_ and return its token, by which callers and button
 * handlers name the native from then on; 0 means none. Update has Refresh move the close buttons
 * from countdown through the fake stage to the real one. A real close press goes to Close, which
 * takes the entry down through Remove and then runs onClosed, while Remove alone runs no callback.
 * The application loses focus while a full-screen native is up and gets it back when that goes.
 */
#include "Engine/Services/SimulatedNativeScreen.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "Engine/Core/Time.h"
#include "Engine/Platform/Screen.h"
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

// The reference to the one screen. Calls that merely look something up read it directly instead of
// through Get(), so asking about a native does not create a canvas.
ObjectRef<SimulatedNativeScreen>& Instance() {
    static ObjectRef<SimulatedNativeScreen> ref;
    return ref;
}

using OverlayWidgets::MakeImage;
using OverlayWidgets::MakeLabel;

// Android's gravity bits: the low three bits hold the horizontal side, the bits of 0x70 the
// vertical one.
constexpr int kGravityRight = 5;
constexpr int kGravityBottom = 80;

// Places a child by its top-left corner and size in the parent's pixels.
void PlaceTopLeft(RectTransform* rt, float x, float y, float w, float h) {
    // With anchor and pivot both in the top-left corner, y has to be negated because the UI's y
    // axis points up: a child at x 10, y 20 gets the position (10, -20).
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetPivot({0, 1});
    rt->SetAnchoredPosition({x, -y});
    rt->SetSizeDelta({w, h});
}

// A colour of its own for each content, so that two different ads look different.
Color MediaColor(const std::string& contentKey) {
    // Three bytes of the hash become red, green and blue, each mapped from 0..255 to 0.35..0.85,
    // which keeps the colour away from black and white. Equal content keys give equal colours
    // within a run.
    const size_t h = std::hash<std::string>{}(contentKey);
    auto part = [h](int shift) { return 0.35f + 0.5f * static_cast<float>((h >> shift) & 0xFF) / 255.0f; };
    return Color(part(0), part(8), part(16));
}

} // namespace

// Returns the current screen, or makes the canvas and component and remembers them, so later calls
// share the same shown_ list.
SimulatedNativeScreen* SimulatedNativeScreen::Get() {
    if (auto* s = Instance().Get()) return s;
    GameObject* go = OverlayWidgets::CreateCanvas("SimulatedNativeScreen", SortingOrder);
    auto* screen = go->AddComponent<SimulatedNativeScreen>();
    Instance() = ObjectRef<SimulatedNativeScreen>(screen);
    return screen;
}

// The pointer leads into shown_, so it must not be used after that entry has been removed.
SimulatedNativeScreen::Shown* SimulatedNativeScreen::Find(Token token) {
    for (auto& s : shown_) {
        if (s.token == token) return &s;
    }
    return nullptr;
}

// Draws one ad into the parent, scaling the layout's units by sx across and sy down. Boxes that
// are not present are skipped. The media is painted by content key and the call button in
// ad.ctaColor, not in their layout colours. Clicks are taken on those two; the icon, headline and
// body have no handler.
void SimulatedNativeScreen::DrawAd(GameObject* parent, const SimulatedNativeLayout& layout, const Ad& ad, float sx,
                                   float sy, Token token) {
    auto box = [&](const SimulatedNativeLayout::Box& b, const char* name, Color color) -> Image* {
        if (!b.present) return nullptr;
        Image* img = MakeImage(parent, name, color);
        PlaceTopLeft(img->rectTransform(), b.x * sx, b.y * sy, b.w * sx, b.h * sy);
        return img;
    };
    auto label = [&](Image* img, const SimulatedNativeLayout::Box& b, const std::string& text, Color color) {
        // Text follows the vertical scale and never falls below one pixel: size 14 at sy 1.5 gives
        // 21, size 1 at sy 0.3 would round to 0 and becomes 1.
        Text* t = MakeLabel(img->gameObject(), "txt", std::max(1, static_cast<int>(std::lround(b.textSize * sy))));
        t->SetColor(color);
        t->SetText(text);
    };
    auto clicks = [token](Image* img) {
        // The handler keeps the token, not a pointer, because the entry is moved into shown_ after
        // drawing and may be gone by the time of a click.
        img->gameObject()->AddComponent<Button>()->onClick.Add([token] { ClickAd(token); });
    };
    if (Image* media = box(layout.media, "img_media", MediaColor(ad.contentKey))) clicks(media);
    box(layout.icon, "img_icon", layout.icon.color);
    if (Image* headline = box(layout.headline, "txt_headline", Color::clear())) {
        label(headline, layout.headline, "Sponsored", layout.headline.color);
    }
    if (Image* body = box(layout.body, "txt_body", Color::clear())) {
        label(body, layout.body, "Native ad " + ad.contentKey, layout.body.color);
    }
    if (Image* cta = box(layout.cta, "bt_cta", ad.ctaColor)) {
        label(cta, layout.cta, "Install", Color::white());
        clicks(cta);
    }
}

// Builds the close button in the corner that the gravity names. It must run before the entry is
// moved into shown_, since it fills close and closeCaption in s.
void SimulatedNativeScreen::AddClose(Shown& s, const SimulatedNativeLayout::Close& close, float scale) {
    Image* img = MakeImage(s.object, "bt_close", Color(0.1f, 0.1f, 0.1f, 0.85f));
    RectTransform* rt = img->rectTransform();
    // Gravity 53 is 0x35: 53 & 7 is 5, so right; 53 & 0x70 is 48, not 80, so top. Values that
    // match neither constant fall back to left and top.
    const bool right = (close.gravity & 7) == kGravityRight;
    const bool bottom = (close.gravity & 0x70) == (kGravityBottom & 0x70);
    const glm::vec2 corner{right ? 1.0f : 0.0f, bottom ? 0.0f : 1.0f};
    rt->SetAnchors(corner, corner);
    rt->SetPivot(corner);
    const float margin = close.margin * scale;
    // The margin points inward from the corner: top right gives (-margin, -margin), bottom left
    // (margin, margin).
    rt->SetAnchoredPosition({right ? -margin : margin, bottom ? margin : -margin});
    rt->SetSizeDelta({close.size * scale, close.size * scale});
    s.closeCaption = MakeLabel(img->gameObject(), "txt_close", std::max(1, static_cast<int>(std::lround(close.textSize * scale))));
    s.close = img->gameObject()->AddComponent<Button>();
    const Token token = s.token;
    s.close->onClick.Add([token] { PressClose(token); });
}

// Shows up to four ads as tiles on one panel, under one token and one close button. It returns 0
// when a full-screen native is already up or there are no ads; neither callback is kept or run
// then.
SimulatedNativeScreen::Token SimulatedNativeScreen::ShowFullscreen(const SimulatedNativeLayout& layout,
                                                                   std::vector<Ad> ads, CloseRule rule,
                                                                   bool arrangementB, std::function<void()> onClick,
                                                                   std::function<void()> onClosed) {
    SimulatedNativeScreen* screen = Get();
    if (IsFullscreenShowing() || ads.empty()) return 0;
    Shown s;
    s.token = screen->nextToken_++;
    s.fullscreen = true;
    s.rule = rule;
    s.shownAt = Time::realtimeSinceStartup();
    s.onClick = std::move(onClick);
    s.onClosed = std::move(onClosed);
    // The panel takes every touch meant for the game while it is up.
    Image* panel = MakeImage(screen->gameObject(), "img_nativeFullscreen", layout.background);
    panel->rectTransform()->Stretch();
    s.object = panel->gameObject();
    s.rect = panel->rectTransform();
    const float screenW = static_cast<float>(Screen::width());
    const float screenH = static_cast<float>(Screen::height());
    // A layout without a width or height is taken to be as large as the screen, which makes its
    // units pixels.
    const float layoutW = layout.width > 0 ? layout.width : screenW;
    const float layoutH = layout.height > 0 ? layout.height : screenH;
    const int n = static_cast<int>(std::min<size_t>(ads.size(), 4));
    // Two columns are used for arrangement B with three or four ads, otherwise one. Rows are
    // rounded up: three ads in two columns give (3 + 1) / 2 = 2 rows, and the last cell stays
    // empty.
    const int columns = arrangementB && n > 2 ? 2 : 1;
    const int rows = (n + columns - 1) / columns;
    for (int i = 0; i < n; ++i) {
        GameObject* tile = s.object;
        float tileW = screenW, tileH = screenH;
        if (n > 1) {
            tileW = screenW / static_cast<float>(columns);
            tileH = screenH / static_cast<float>(rows);
            Image* frame = MakeImage(s.object, "img_tile", layout.background);
            // The ads fill the grid row by row: with two columns, index 2 goes to column 0 of row
            // 1.
            PlaceTopLeft(frame->rectTransform(), static_cast<float>(i % columns) * tileW,
                         static_cast<float>(i / columns) * tileH, tileW, tileH);
            tile = frame->gameObject();
        }
        // The layout is stretched to its tile. Two stacked ads on a 1080 by 1920 screen with a 360
        // by 640 layout get tiles of 1080 by 960, so sx is 3 and sy 1.5.
        screen->DrawAd(tile, layout, ads[static_cast<size_t>(i)], tileW / layoutW, tileH / layoutH, s.token);
    }
    SimulatedNativeLayout::Close close = layout.close;
    // A full-screen native gets a close button even when its layout has none, as the panel blocks
    // the game until it is closed.
    if (!close.present) close.size = 44, close.textSize = 16, close.gravity = 53, close.margin = 12;
    screen->AddClose(s, close, screenW / layoutW);
    screen->shown_.push_back(std::move(s));
    // The entry has been moved, so from here it is reached through shown_.back(). Refreshing now
    // gives the button its caption before the first Update.
    screen->Refresh(screen->shown_.back());
    ApplicationFocus::SetFocus(false);
    return screen->shown_.back().token;
}

// Shows a single ad beside the running game, so several views can be up at once and the focus is
// left alone. The countdown comes from the layout here, while ShowFullscreen takes it from its
// rule.
SimulatedNativeScreen::Token SimulatedNativeScreen::ShowView(const SimulatedNativeLayout& layout, Ad ad,
                                                             std::function<void()> onClick,
                                                             std::function<void()> onClosed) {
    SimulatedNativeScreen* screen = Get();
    Shown s;
    s.token = screen->nextToken_++;
    s.rule.countdownSeconds = layout.close.countdown;
    s.shownAt = Time::realtimeSinceStartup();
    s.onClick = std::move(onClick);
    s.onClosed = std::move(onClosed);
    const float screenW = static_cast<float>(Screen::width());
    // One scale serves both axes, so the view keeps its proportions: a 360 wide layout on a 1080
    // pixel screen is drawn at 3. Without a width, dp are converted by the screen's density.
    const float scale = layout.width > 0 ? screenW / layout.width : OverlayWidgets::DpToPixels(1);
    Image* view = MakeImage(screen->gameObject(), "img_nativeView", layout.background);
    s.object = view->gameObject();
    s.rect = view->rectTransform();
    const float w = layout.width * scale, h = layout.height * scale;
    // One given coordinate is enough to place the view from the top left, and the other then
    // counts as 0. With neither, it sits in the bottom-left corner.
    if (layout.x || layout.y) {
        PlaceTopLeft(s.rect, layout.x.value_or(0) * scale, layout.y.value_or(0) * scale, w, h);
    } else {
        s.rect->SetAnchors({0, 0}, {0, 0});
        s.rect->SetPivot({0, 0});
        s.rect->SetAnchoredPosition({0, 0});
        s.rect->SetSizeDelta({w, h});
    }
    screen->DrawAd(s.object, layout, ad, scale, scale, s.token);
    // Unlike a full-screen native, a view gets no default button. Without one, PressClose returns
    // false and the view stays until it is removed by token.
    if (layout.close.present) screen->AddClose(s, layout.close, scale);
    screen->shown_.push_back(std::move(s));
    screen->Refresh(screen->shown_.back());
    // A full-screen native stays over the views.
    for (auto& other : screen->shown_) {
        if (other.fullscreen) other.object->transform()->SetAsLastSibling();
    }
    return screen->shown_.back().token;
}

// Puts two colour bands behind a view, replacing those it had. Unknown tokens and full-screen
// natives are ignored.
void SimulatedNativeScreen::SetOverlay(Token view, Color top, Color bottom, float heightRatio) {
    SimulatedNativeScreen* screen = Instance().Get();
    Shown* s = screen ? screen->Find(view) : nullptr;
    if (!s || s->fullscreen) return;
    if (s->overlay) Object::Destroy(s->overlay);
    RectTransform* layer = OverlayWidgets::MakeRect(screen->gameObject(), "go_nativeOverlay");
    // The layer spans the full width and the given share of the height from the bottom: 0.3 covers
    // the lowest 30 percent, with the top colour in its upper half. Ratios outside 0 to 1 are
    // clamped.
    layer->SetAnchors({0, 0}, {1, std::clamp(heightRatio, 0.0f, 1.0f)});
    layer->SetSizeDelta({0, 0});
    Image* upper = MakeImage(layer->gameObject(), "img_top", top);
    upper->rectTransform()->SetAnchors({0, 0.5f}, {1, 1});
    upper->rectTransform()->SetSizeDelta({0, 0});
    Image* lower = MakeImage(layer->gameObject(), "img_bottom", bottom);
    lower->rectTransform()->SetAnchors({0, 0}, {1, 0.5f});
    lower->rectTransform()->SetSizeDelta({0, 0});
    s->overlay = layer->gameObject();
    // Behind the view, over the game.
    const int index = s->object->transform()->GetSiblingIndex();
    s->overlay->transform()->SetSiblingIndex(index);
}

void SimulatedNativeScreen::RemoveOverlay(Token view) {
    SimulatedNativeScreen* screen = Instance().Get();
    Shown* s = screen ? screen->Find(view) : nullptr;
    if (!s || !s->overlay) return;
    Object::Destroy(s->overlay);
    // Cleared so that HasOverlay answers false and Remove does not destroy the same object again.
    s->overlay = nullptr;
}

bool SimulatedNativeScreen::HasOverlay(Token view) {
    SimulatedNativeScreen* screen = Instance().Get();
    Shown* s = screen ? screen->Find(view) : nullptr;
    return s && s->overlay;
}

void SimulatedNativeScreen::SetCloseIcon(Token view, const std::string& icon) {
    SimulatedNativeScreen* screen = Instance().Get();
    Shown* s = screen ? screen->Find(view) : nullptr;
    if (!s) return;
    s->closeIcon = icon;
    // Refresh produces -1 or a count of at least 1, so -2 matches neither and forces the caption
    // to be written again. During the countdown the number stays, and the icon appears after it.
    s->shownSeconds = -2;
    screen->Refresh(*s);
}

// Takes the native and its overlay down without running onClosed, so a caller that must report the
// dismissal does so itself, as hideView does. A token that is not on screen does nothing.
void SimulatedNativeScreen::Remove(Token token) {
    SimulatedNativeScreen* screen = Instance().Get();
    if (!screen) return;
    auto it = std::find_if(screen->shown_.begin(), screen->shown_.end(), [token](const Shown& s) { return s.token == token; });
    if (it == screen->shown_.end()) return;
    Object::Destroy(it->object);
    if (it->overlay) Object::Destroy(it->overlay);
    // Read before the erase, which destroys the entry. The focus returns afterwards, when the
    // native is no longer listed as showing.
    const bool fullscreen = it->fullscreen;
    screen->shown_.erase(it);
    if (fullscreen) ApplicationFocus::SetFocus(true);
}

void SimulatedNativeScreen::Close(Token token) {
    Shown* s = Find(token);
    if (!s) return;
    // Moved out first because Remove destroys the entry. Running it last lets the handler show
    // another full-screen native, which ShowFullscreen would refuse while this one was still
    // listed.
    auto onClosed = std::move(s->onClosed);
    Remove(token);
    if (onClosed) onClosed();
}

bool SimulatedNativeScreen::IsShowing(Token token) {
    SimulatedNativeScreen* screen = Instance().Get();
    return screen && token != 0 && screen->Find(token);
}

// The first full-screen entry is the one there is, since ShowFullscreen refuses a second.
SimulatedNativeScreen::Token SimulatedNativeScreen::FullscreenToken() {
    SimulatedNativeScreen* screen = Instance().Get();
    if (!screen) return 0;
    for (const auto& s : screen->shown_) {
        if (s.fullscreen) return s.token;
    }
    return 0;
}

bool SimulatedNativeScreen::IsFullscreenShowing() { return FullscreenToken() != 0; }

SimulatedNativeScreen::Token SimulatedNativeScreen::NewestView() {
    SimulatedNativeScreen* screen = Instance().Get();
    if (!screen) return 0;
    // New entries are appended, so walking backwards meets the newest view first.
    for (auto it = screen->shown_.rbegin(); it != screen->shown_.rend(); ++it) {
        if (!it->fullscreen) return it->token;
    }
    return 0;
}

int SimulatedNativeScreen::TileCount() {
    SimulatedNativeScreen* screen = Instance().Get();
    Shown* s = screen ? screen->Find(FullscreenToken()) : nullptr;
    if (!s) return 0;
    int tiles = 0;
    for (Transform* child : s->object->transform()->children()) tiles += child->gameObject()->name() == "img_tile";
    // A single ad is drawn straight on the panel without a tile frame, so no frames means one ad.
    // With no full-screen native the answer is 0.
    return tiles == 0 ? 1 : tiles;
}

std::string SimulatedNativeScreen::CloseCaption(Token token) {
    SimulatedNativeScreen* screen = Instance().Get();
    Shown* s = screen ? screen->Find(token) : nullptr;
    // A hidden button reads the same as a missing one: an empty caption.
    if (!s || !s->close || !s->close->gameObject()->activeSelf()) return "";
    return s->closeCaption->text();
}

// Presses the close button as a player would and returns whether the press had an effect. It is
// refused while the button is missing, hidden or still counting down.
bool SimulatedNativeScreen::PressClose(Token token) {
    SimulatedNativeScreen* screen = Instance().Get();
    Shown* s = screen ? screen->Find(token) : nullptr;
    if (!s || !s->close || !s->close->gameObject()->activeSelf() || !s->close->interactable()) return false;
    // In the fake stage the press counts as a click on the ad and the native stays up. The handler
    // is copied because it may remove the entry that holds it.
    if (s->stage == 1) {
        auto onClick = s->onClick;
        if (onClick) onClick();
        return true;
    }
    screen->Close(token);
    return true;
}

bool SimulatedNativeScreen::PressClose() {
    // The full-screen native lies over the views, so it gets the press first.
    const Token full = FullscreenToken();
    return PressClose(full != 0 ? full : NewestView());
}

bool SimulatedNativeScreen::ClickAd(Token token) {
    SimulatedNativeScreen* screen = Instance().Get();
    Shown* s = screen ? screen->Find(token) : nullptr;
    if (!s) return false;
    auto onClick = s->onClick;  // the handler may take the native away
    if (onClick) onClick();
    return true;
}

Rect SimulatedNativeScreen::RectPixels(Token token) {
    SimulatedNativeScreen* screen = Instance().Get();
    Shown* s = screen ? screen->Find(token) : nullptr;
    if (!s) return {};
    // Measured from the canvas's bottom-left corner, which the frame's UI pass puts on the screen's.
    glm::vec3 corners[4], canvas[4];
    s->rect->GetWorldCorners(corners);
    screen->gameObject()->GetComponent<RectTransform>()->GetWorldCorners(canvas);
    // Corner 0 is the bottom left and corner 2 the top right, so their difference is the size.
    return {corners[0].x - canvas[0].x, corners[0].y - canvas[0].y, corners[2].x - corners[0].x,
            corners[2].y - corners[0].y};
}

// Works out the close button's stage from the time on screen: 0 counting down, 1 fake close, 2
// real close. With a countdown of 5 and 2 fake seconds, 3.2 seconds in is stage 0 with caption 2
// (1.8 rounded up), 5 starts stage 1 and 7 stage 2. Without fake seconds, stage 1 is skipped.
void SimulatedNativeScreen::Refresh(Shown& s) {
    if (!s.close) return;
    // Real time: a paused game does not stop an ad.
    const double elapsed = Time::realtimeSinceStartup() - s.shownAt;
    const double fakeEnds = s.rule.countdownSeconds + s.rule.fakeSeconds;
    const int stage = elapsed < s.rule.countdownSeconds ? 0 : elapsed < fakeEnds ? 1 : 2;
    const int seconds = stage == 0 ? static_cast<int>(std::ceil(s.rule.countdownSeconds - elapsed)) : -1;
    // Update comes here every frame, so the widgets are touched only when the stage or the
    // displayed second changes.
    if (stage == s.stage && seconds == s.shownSeconds) return;
    s.stage = stage;
    s.shownSeconds = seconds;
    // A rule with hiddenDuringFake hides the button in stage 1 and brings it back in stage 2.
    s.close->gameObject()->SetActive(!(stage == 1 && s.rule.hiddenDuringFake));
    // The button can be pressed in stage 1 as well, which is how PressClose gets to its fake
    // close.
    s.close->SetInteractable(stage != 0);
    if (stage == 0) s.closeCaption->SetText(std::to_string(seconds));
    else s.closeCaption->SetText(s.closeIcon.empty() ? "X" : s.closeIcon);
}

void SimulatedNativeScreen::Update() {
    for (auto& s : shown_) Refresh(s);
}

void SimulatedNativeScreen::ResetForTesting() {
    SimulatedNativeScreen* screen = Instance().Get();
    if (!screen) return;
    // Must come before the clear, because IsFullscreenShowing reads shown_. The onClosed handlers
    // are dropped without being run.
    if (IsFullscreenShowing()) ApplicationFocus::SetFocus(true);
    screen->shown_.clear();
    Object::Destroy(screen->gameObject());
    // Reset here so that the next Get() builds a new screen whether or not the old object's
    // OnDestroy has run.
    Instance().Reset();
}

void SimulatedNativeScreen::OnDestroy() {
    // The check keeps an old screen that is destroyed late from clearing the reference to a newer
    // one.
    if (Instance().Get() == this) Instance().Reset();
}

} // namespace Engine
