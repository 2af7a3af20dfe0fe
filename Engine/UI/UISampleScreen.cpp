/*
 * Builds a demo interface in code and keeps its labels in step with its state. Awake creates a
 * camera if there is none, puts a canvas and scaler on its own object and hangs a card under a
 * safe-area object, using small helpers for rectangles, images, labels and buttons. The buttons
 * change count_, while the slider and toggle hold their own values. All four then call Refresh,
 * which reads those values and writes the counter and slider labels.
 */
#include "Engine/UI/UISampleScreen.h"

#include <cmath>
#include <string>

#include "Engine/Render/Camera.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasScaler.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/SafeArea.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/Toggle.h"

namespace Engine {
namespace {
// One anchor serves as both minimum and maximum, so the rectangle keeps the given size whatever
// its parent's, and pos is measured from that anchor. With anchor {0.5, 1} and pos {0, -150} the
// title is placed 150 units down from the card's top edge.
RectTransform* MakeRect(GameObject* parent, const char* name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
    GameObject* go = GameObject::Create(name, parent->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

Image* Panel(GameObject* parent, const char* name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size, Color c,
             const char* sprite) {
    auto* img = MakeRect(parent, name, anchor, pos, size)->gameObject()->AddComponent<Image>();
    img->SetColor(c);
    img->sprite = Resources::Load<Sprite>(sprite);
    // The sprite is tested for null before its border is read. One without a border leaves the
    // image at its default type.
    if (img->sprite && img->sprite->border() != glm::vec4(0)) img->type = ImageType::Sliced;
    return img;
}

Text* Label(GameObject* parent, const char* name, const std::string& s, int size, Color c) {
    GameObject* go = GameObject::Create(name, parent->transform());
    go->AddComponent<RectTransform>()->Stretch();
    auto* t = go->AddComponent<Text>();
    t->SetText(s);
    t->fontSize = size;
    t->alignment = TextAnchor::MiddleCenter;
    t->SetColor(c);
    // The label is drawn over its parent, so as a raycast target it would be hit instead of the
    // button image beneath it.
    t->raycastTarget = false;
    return t;
}

Button* MakeButton(GameObject* parent, const char* name, glm::vec2 pos, const char* caption) {
    Image* img = Panel(parent, name, {0.5f, 0.5f}, pos, {260, 160}, Color(0.2f, 0.55f, 0.95f), "Sprites/UI/button");
    Label(img->gameObject(), "txt_caption", caption, 90, Color::white());
    return img->gameObject()->AddComponent<Button>();
}
} // namespace

void UISampleScreen::Awake() {
    if (!Camera::main()) {
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->transform()->SetPosition({0, 0, -10});
        auto* cam = camGo->AddComponent<Camera>();
        cam->backgroundColor = Color(0.12f, 0.13f, 0.17f);
    }
    GameObject* root = gameObject();
    root->AddComponent<Canvas>();
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080, 2520};
    scaler->matchWidthOrHeight = 0.5f;
    GameObject* safe = GameObject::Create("SafeArea", transform());
    safe->AddComponent<RectTransform>();
    safe->AddComponent<SafeArea>();

    // A child of the safe-area object and not of the canvas root, so the whole card follows the
    // rectangle that SafeArea applies in the layout pass.
    Image* card = Panel(safe, "img_card", {0.5f, 0.5f}, {0, 0}, {900, 1500}, Color(0.93f, 0.94f, 0.96f),
                        "Sprites/UI/panel_rounded");
    GameObject* c = card->gameObject();
    Label(MakeRect(c, "go_title", {0.5f, 1}, {0, -150}, {800, 160})->gameObject(), "txt_title", "Physics toys", 96,
          Color(0.1f, 0.1f, 0.15f));
    counter_ = Label(MakeRect(c, "go_counter", {0.5f, 0.5f}, {0, 380}, {800, 200})->gameObject(), "txt_counter", "0", 150,
                     Color(0.1f, 0.1f, 0.15f));
    // The buttons are 260 wide and placed 400 apart, at -200 and 200, which leaves a gap of 140
    // between them.
    MakeButton(c, "bt_minus", {-200, 130}, "-")->onClick.Add([this] {
        --count_;
        Refresh();
    });
    MakeButton(c, "bt_plus", {200, 130}, "+")->onClick.Add([this] {
        ++count_;
        Refresh();
    });

    // The slider: a track, a fill and a handle.
    Image* track = Panel(c, "sld_volume", {0.5f, 0.5f}, {0, -200}, {700, 50}, Color(0.75f, 0.77f, 0.8f), "Sprites/UI/bar");
    GameObject* fillArea = GameObject::Create("Fill Area", track->transform());
    fillArea->AddComponent<RectTransform>()->Stretch();
    Image* fill = Panel(fillArea, "Fill", {0, 0}, {0, 0}, {0, 0}, Color(0.2f, 0.55f, 0.95f), "Sprites/UI/bar");
    fill->raycastTarget = false;
    fill->rectTransform()->SetAnchors({0, 0}, {1, 1});
    GameObject* handleArea = GameObject::Create("Handle Slide Area", track->transform());
    handleArea->AddComponent<RectTransform>()->Stretch();
    Image* handle = Panel(handleArea, "Handle", {0, 0.5f}, {0, 0}, {90, 90}, Color::white(), "Sprites/Shapes/circle");
    slider_ = track->gameObject()->AddComponent<Slider>();
    slider_->fillRect = fill->rectTransform();
    slider_->handleRect = handle->rectTransform();
    slider_->targetGraphic = handle;
    slider_->SetMaxValue(100);
    slider_->SetWholeNumbers(true);
    slider_->SetValue(40);
    sliderLabel_ = Label(MakeRect(c, "go_slider", {0.5f, 0.5f}, {0, -320}, {800, 120})->gameObject(), "txt_slider", "",
                         70, Color(0.25f, 0.25f, 0.3f));
    // Added after SetValue(40) and after the label is made: Refresh writes to sliderLabel_ without
    // a null test, so an earlier event would reach a null pointer.
    slider_->onValueChanged.Add([this](float) { Refresh(); });

    Image* box = Panel(c, "tg_bold", {0.5f, 0.5f}, {-250, -520}, {110, 110}, Color(0.75f, 0.77f, 0.8f), "Sprites/UI/button");
    Image* check = Panel(box->gameObject(), "Checkmark", {0.5f, 0.5f}, {0, 0}, {70, 70}, Color(0.2f, 0.55f, 0.95f),
                         "Sprites/Shapes/square");
    check->raycastTarget = false;
    toggle_ = box->gameObject()->AddComponent<Toggle>();
    toggle_->graphic = check;
    Label(MakeRect(c, "go_toggle", {0.5f, 0.5f}, {80, -520}, {500, 120})->gameObject(), "txt_toggle", "Big counter", 64,
          Color(0.25f, 0.25f, 0.3f))
        ->alignment = TextAnchor::MiddleLeft;
    toggle_->onValueChanged.Add([this](bool) { Refresh(); });
    // Fills the slider label, which was created empty, and sets the counter's size for the
    // toggle's starting state: a new toggle is on, so the size is 150.
    Refresh();
}

void UISampleScreen::Refresh() {
    counter_->SetText(std::to_string(count_));
    counter_->fontSize = toggle_ && toggle_->isOn() ? 150 : 90;
    // Rounding comes before the cast, so a float just under a whole number reads correctly:
    // 39.9999 gives 40, where the cast alone would cut it to 39.
    sliderLabel_->SetText("Volume " + std::to_string(static_cast<int>(std::lround(slider_->value()))));
}

} // namespace Engine
