/*
 * Builds a popup from JSON text and checks that its components, children and layout come out as
 * written. The parsed root serves as the source for Object::Instantiate, and the checks are made
 * on the instance under a canvas, not on the parsed object. The close button is then pressed
 * through the input queue, and the live popup is itself instantiated to see that its layout
 * settings carry over.
 */
#include <gtest/gtest.h>

#include "Engine/Platform/PresentationSetup.h"
#include "Engine/Resources/TemplateReader.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "Tests/Engine/UI/UITestScene.h"

using namespace Engine;
using EngineTest::UIScene;

namespace {
// The child names are looked up by the test, and the anchors and sizes feed its expected
// rectangles, so a change here needs the matching change there.
constexpr const char* kPopup = R"({
  "name": "PopupSample",
  "components": [
    { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
    { "type": "Image", "sprite": "Sprites/UI/panel_rounded", "imageType": "Sliced", "color": "#202020FF" }
  ],
  "children": [
    { "name": "txt_title", "components": [
        { "type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
          "anchoredPosition": [0, -20], "sizeDelta": [400, 80] },
        { "type": "Text", "text": "Paused", "fontSize": 48, "alignment": "MiddleCenter", "raycastTarget": false } ] },
    { "name": "bt_close", "components": [
        { "type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
          "anchoredPosition": [-10, -10], "sizeDelta": [60, 60] },
        { "type": "Image", "sprite": "Sprites/Icons/icon_X" },
        { "type": "Button", "interactable": true } ] },
    { "name": "sld_music", "components": [
        { "type": "RectTransform", "sizeDelta": [300, 40] },
        { "type": "Image" },
        { "type": "Slider", "minValue": 0, "maxValue": 10, "wholeNumbers": true, "value": 4 } ] }
  ]
})";
} // namespace

TEST(UITemplate, PopupFromJsonFindsItsPartsAndLaysOut) {
    UIScene scene;
    RegisterPresentation();
    auto parsed = TemplateReader::Parse(kPopup, "PopupSample.json");
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    Canvas* canvas = UIScene::MakeCanvas("CanvasPopupGeneral", 10);
    GameObject* popup = Object::Instantiate(parsed.root, canvas->transform(), false);
    ASSERT_TRUE(popup);
    UISystem::UpdateLayout();

    auto* panel = popup->GetComponent<Image>();
    ASSERT_TRUE(panel->sprite);
    EXPECT_EQ(panel->type, ImageType::Sliced);
    EXPECT_EQ(panel->sprite->border(), glm::vec4(48));  // from the sprite's meta file
    // Anchors from 0 to 1 with a zero sizeDelta make the popup fill the 1000x2000 canvas.
    EXPECT_EQ(UIScene::WorldRect(popup->GetComponent<RectTransform>()), Rect(0, 0, 1000, 2000));

    Transform* title = popup->transform()->Find("txt_title");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->gameObject()->GetComponent<Text>()->text(), "Paused");
    // The pivot is at the top centre, (500, 2000-20), so x = 500-200 = 300 and y = 1980-80 = 1900.
    EXPECT_EQ(UIScene::WorldRect(title->gameObject()->GetComponent<RectTransform>()), Rect(300, 1900, 400, 80));

    auto* close = popup->transform()->Find("bt_close")->gameObject()->GetComponent<Button>();
    ASSERT_TRUE(close);
    int clicks = 0;
    close->onClick.Add([&] { ++clicks; });
    // The button spans 930 to 990 in x and 1930 to 1990 in y, so (960, 1960) is its centre. Press
    // and release go through separate pumps, and the pair must count as one click.
    UIScene::Touch(InputEvent::Kind::PointerDown, 0, {960, 1960});
    UIScene::Pump();
    UIScene::Touch(InputEvent::Kind::PointerUp, 0, {960, 1960});
    UIScene::Pump();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(popup->transform()->Find("sld_music")->gameObject()->GetComponent<Slider>()->value(), 4.0f);

    // A live copy keeps the layout settings.
    GameObject* copy = Object::Instantiate(popup, canvas->transform(), false);
    // The copy is new to the canvas, so it needs a layout pass before its corners are read.
    UISystem::UpdateLayout();
    EXPECT_EQ(UIScene::WorldRect(copy->transform()->Find("txt_title")->gameObject()->GetComponent<RectTransform>()),
              Rect(300, 1900, 400, 80));
}
