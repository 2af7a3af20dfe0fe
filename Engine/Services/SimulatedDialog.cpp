/*
 * Builds a modal dialog canvas the first time one is asked for and shows one message at a time on
 * it. Show either presents the content at once or queues it; a button press reaches Close, which
 * puts up the next queued dialog or hides the root and then runs the callback. The static queries
 * read the shared reference without building anything. Emptying that reference, in ResetForTesting
 * or OnDestroy, makes the next Show build a fresh canvas.
 */
#include "Engine/Services/SimulatedDialog.h"

#include "Engine/Render/Color.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Object.h"
#include "Engine/Services/OverlayWidgets.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/CanvasScaler.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"

namespace Engine {
namespace {

using OverlayWidgets::MakeImage;
using OverlayWidgets::MakeLabel;
using OverlayWidgets::MakeRect;

ObjectRef<SimulatedDialog>& Instance() {
    static ObjectRef<SimulatedDialog> ref;
    return ref;
}

// Canvas units of the reference screen the game's own popups are laid out on (1080 x 2520).
constexpr float kPanelWidth = 880;
constexpr float kPadding = 60;
constexpr float kTitleHeight = 100;
constexpr float kGap = 24;
constexpr float kMessageHeight = 220;
constexpr float kButtonGap = 40;
// Two buttons and their gap fill the padded width: (880 - 120 - 40) / 2 = 360.
constexpr float kButtonWidth = (kPanelWidth - 2 * kPadding - kButtonGap) / 2;
constexpr float kButtonHeight = 140;
// Adds up to 652: 60 + 100 + 24 + 220 + 48 + 140 + 60. The message band and the buttons are placed
// from opposite edges, so a new row needs its height added here or they will overlap.
constexpr float kPanelHeight = kPadding + kTitleHeight + kGap + kMessageHeight + 2 * kGap + kButtonHeight + kPadding;

const Color kBackdrop(0.04f, 0.05f, 0.1f, 0.6f);
const Color kPanel(0.957f, 0.965f, 0.984f);
const Color kTitle(0.11f, 0.137f, 0.25f);
const Color kMessage(0.357f, 0.392f, 0.5f);
const Color kPrimary(0.18f, 0.44f, 0.93f);
const Color kSecondary(0.54f, 0.576f, 0.678f);

// A text band across the panel, `top` canvas units below its top edge.
Text* Band(RectTransform* panel, const char* name, float top, float height, int size, Color color) {
    Text* t = MakeLabel(panel->gameObject(), name, size);
    RectTransform* rt = t->rectTransform();
    rt->SetAnchors({0, 1}, {1, 1});
    rt->SetPivot({0.5f, 1});
    // With the anchors stretched across the panel, the width is an inset: 880 - 120 leaves a band
    // 760 wide.
    rt->SetSizeDelta({-2 * kPadding, height});
    rt->SetAnchoredPosition({0, -top});
    t->SetColor(color);
    return t;
}

Button* MakeButton(RectTransform* panel, const char* name, Color color, Text** caption) {
    Image* img = MakeImage(panel->gameObject(), name, color);
    OverlayWidgets::SetSprite(img, "Sprites/UI/button");
    RectTransform* rt = img->rectTransform();
    // Anchored to the middle of the bottom edge; Present sets the position, since it depends on
    // how many buttons show.
    rt->SetAnchors({0.5f, 0}, {0.5f, 0});
    rt->SetPivot({0.5f, 0});
    rt->SetSizeDelta({kButtonWidth, kButtonHeight});
    *caption = MakeLabel(img->gameObject(), "txt_caption", 60);
    return img->gameObject()->AddComponent<Button>();
}

} // namespace

SimulatedDialog* SimulatedDialog::Get() {
    if (auto* d = Instance().Get()) return d;
    GameObject* go = OverlayWidgets::CreateCanvas("SimulatedDialog", SortingOrder);
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 2520};
    scaler->matchWidthOrHeight = 0.5f;
    auto* dialog = go->AddComponent<SimulatedDialog>();
    dialog->Build();
    Instance() = ObjectRef<SimulatedDialog>(dialog);
    return dialog;
}

void SimulatedDialog::Build() {
    RectTransform* root = MakeRect(gameObject(), "go_dialog");
    root->Stretch();
    root_ = root->gameObject();
    // The backdrop is a raycast target with no handler: touches anywhere off the buttons end
    // there and reach nothing underneath.
    MakeImage(root_, "img_backdrop", kBackdrop)->rectTransform()->Stretch();

    Image* panel = MakeImage(root_, "img_panel", kPanel);
    OverlayWidgets::SetSprite(panel, "Sprites/UI/panel_rounded");
    panel_ = panel->rectTransform();
    panel_->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    panel_->SetSizeDelta({kPanelWidth, kPanelHeight});

    title_ = Band(panel_, "txt_title", kPadding, kTitleHeight, 72, kTitle);
    message_ = Band(panel_, "txt_message", kPadding + kTitleHeight + kGap, kMessageHeight, 52, kMessage);

    primary_ = MakeButton(panel_, "bt_primary", kPrimary, &primaryCaption_);
    primary_->onClick.Add([this] { Close(Choice::Primary); });
    secondary_ = MakeButton(panel_, "bt_secondary", kSecondary, &secondaryCaption_);
    secondary_->onClick.Add([this] { Close(Choice::Secondary); });
    // Starts hidden, so Get alone puts nothing on screen.
    root_->SetActive(false);
}

void SimulatedDialog::Show(Content content, ChoiceCallback onChoice) {
    SimulatedDialog* d = Get();
    if (d->showing_) {
        d->queue_.push_back({std::move(content), std::move(onChoice)});
        return;
    }
    // Set only when nothing is showing; otherwise it would overwrite the callback of the dialog
    // still waiting for its answer.
    d->onChoice_ = std::move(onChoice);
    d->Present(content);
}

void SimulatedDialog::Present(const Content& content) {
    showing_ = true;
    title_->SetText(content.title);
    message_->SetText(content.message);
    primaryCaption_->SetText(content.primary);
    const bool two = !content.secondary.empty();
    secondaryCaption_->SetText(content.secondary);
    secondary_->gameObject()->SetActive(two);
    // Half a button plus half the gap: (360 + 40) / 2 = 200. Centres at +200 and -200 leave 40
    // between the buttons, and a lone primary stays at 0.
    const float offset = two ? (kButtonWidth + kButtonGap) / 2 : 0.0f;
    primary_->GetComponent<RectTransform>()->SetAnchoredPosition({offset, kPadding});
    secondary_->GetComponent<RectTransform>()->SetAnchoredPosition({-offset, kPadding});
    root_->SetActive(true);
}

void SimulatedDialog::Close(Choice choice) {
    // A press that comes after the dialog has closed is ignored, so no callback runs twice.
    if (!showing_) return;
    showing_ = false;
    // Taken out first because the next dialog's callback goes into the same member below. The
    // explicit null matters, as a moved-from std::function is left in an unspecified state.
    auto onChoice = std::move(onChoice_);
    onChoice_ = nullptr;
    // The next dialog goes up before the answer is handed on, so that one asked for by the
    // answer waits behind those already waiting.
    if (!queue_.empty()) {
        // Moved out before pop_front, which destroys the element.
        Request next = std::move(queue_.front());
        queue_.pop_front();
        onChoice_ = std::move(next.onChoice);
        Present(next.content);
    } else {
        root_->SetActive(false);
    }
    if (onChoice) onChoice(choice);
}

bool SimulatedDialog::IsShowing() {
    auto* d = Instance().Get();
    return d && d->showing_;
}

int SimulatedDialog::QueuedCount() {
    auto* d = Instance().Get();
    return d ? static_cast<int>(d->queue_.size()) : 0;
}

Text* SimulatedDialog::TitleText() { return IsShowing() ? Instance().Get()->title_ : nullptr; }
Text* SimulatedDialog::MessageText() { return IsShowing() ? Instance().Get()->message_ : nullptr; }
RectTransform* SimulatedDialog::PanelRect() { return IsShowing() ? Instance().Get()->panel_ : nullptr; }

Button* SimulatedDialog::ButtonFor(Choice choice) {
    if (!IsShowing()) return nullptr;
    Button* b = choice == Choice::Primary ? Instance().Get()->primary_ : Instance().Get()->secondary_;
    // The secondary button exists even in a one-button dialog but is inactive there, so it counts
    // as absent.
    return b->gameObject()->activeSelf() ? b : nullptr;
}

bool SimulatedDialog::Press(Choice choice) {
    Button* b = ButtonFor(choice);
    if (!b) return false;
    // Fires the same onClick as a touch, so Close runs in full before this returns.
    b->onClick();
    return true;
}

void SimulatedDialog::ResetForTesting() {
    auto* d = Instance().Get();
    if (!d) return;
    d->showing_ = false;
    d->onChoice_ = nullptr;
    d->queue_.clear();
    // Off the screen at once, though the objects go at the end of the frame.
    d->root_->SetActive(false);
    Object::Destroy(d->gameObject());
    Instance().Reset();
}

void SimulatedDialog::OnDestroy() {
    // After a reset, a new dialog may already be registered when the old one is destroyed; the
    // comparison keeps the old one from clearing the new reference.
    if (Instance().Get() == this) Instance().Reset();
}

} // namespace Engine
