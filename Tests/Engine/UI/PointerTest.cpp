/*
 * Feeds touches into a test scene and checks which UI elements react and how. Touch queues an
 * event and Pump processes it, so a state can be checked only after the pump that follows the
 * touch. Positions are in canvas units, with y growing upward on a scene 1000 wide and 2000 high.
 * The first tests cover finding the element under a pointer, the later ones the toggles, sliders,
 * scroll views and layout groups.
 */
#include <gtest/gtest.h>

#include "Engine/UI/Button.h"
#include "Engine/UI/EventTrigger.h"
#include "Engine/UI/HorizontalOrVerticalLayoutGroup.h"
#include "Engine/UI/GridLayoutGroup.h"
#include "Engine/UI/ScrollRect.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Toggle.h"
#include "Engine/UI/ToggleGroup.h"
#include "Tests/Engine/UI/UITestScene.h"

using namespace Engine;
using EngineTest::UIScene;
using Kind = InputEvent::Kind;

namespace {
// The listener keeps the pointer to the caller's counter, so the counter must outlive the button's
// clicks. Several buttons may share one.
Button* MakeButton(const std::string& name, Transform* parent, glm::vec2 center, glm::vec2 size, int* clicks) {
    Image* img = UIScene::MakeImage(name, parent, center, size);
    auto* b = img->gameObject()->AddComponent<Button>();
    b->onClick.Add([clicks] { ++*clicks; });
    return b;
}
// Press and release go through separate pumps, so the press is handled before the release arrives.
// One more pump with no event closes the tap before the next one starts.
void Tap(int id, glm::vec2 p) {
    UIScene::Touch(Kind::PointerDown, id, p);
    UIScene::Pump();
    UIScene::Touch(Kind::PointerUp, id, p);
    UIScene::Pump();
    UIScene::Pump();
}
} // namespace

TEST(PointerHits, HigherCanvasTakesThePointerAndNonRaycastImagesLetItThrough) {
    UIScene scene;
    Canvas* low = UIScene::MakeCanvas("Low", 0);
    Canvas* high = UIScene::MakeCanvas("High", 5);
    int lowClicks = 0, highClicks = 0;
    MakeButton("below", low->transform(), {500, 500}, {200, 200}, &lowClicks);
    Button* above = MakeButton("above", high->transform(), {500, 500}, {100, 100}, &highClicks);
    // A full-screen decoration on the top canvas that must not block anything.
    Image* veil = UIScene::MakeImage("veil", high->transform(), {500, 1000}, {1000, 2000});
    veil->raycastTarget = false;
    // The veil was added later and would otherwise be the last sibling.
    above->transform()->SetAsLastSibling();

    Tap(0, {500, 500});
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 0);
    // The lower button spans x 400 to 600 and the upper one 450 to 550, so 420 belongs to the
    // lower alone.
    Tap(0, {420, 500});  // outside the top button, inside the lower one
    EXPECT_EQ(lowClicks, 1);
    Tap(0, {100, 1500});  // only the veil: nothing hit
    EXPECT_EQ(lowClicks + highClicks, 2);

    // The order follows the sorting order, not the creation order.
    high->sortingOrder = -1;
    Tap(0, {500, 500});
    EXPECT_EQ(lowClicks, 2);
}

// The world gate opens for exactly one touch that is off the UI. The panel covers y 0 to 200, so
// touches 1 and 2 miss it and touch 3 hits it.
TEST(PointerHits, OverUIPerTouchAndTheSingleTouchWorldGate) {
    UIScene scene;
    Canvas* c = UIScene::MakeCanvas("C", 0);
    UIScene::MakeImage("panel", c->transform(), {500, 100}, {1000, 200});
    UIScene::Touch(Kind::PointerDown, 1, {500, 1000});
    UIScene::Pump();
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(1));
    EXPECT_TRUE(EventSystem::IsSingleTouchOffUI());
    UIScene::Touch(Kind::PointerDown, 2, {500, 1200});
    UIScene::Pump();
    EXPECT_FALSE(EventSystem::IsSingleTouchOffUI());  // two fingers, both off the UI
    UIScene::Touch(Kind::PointerUp, 1, {500, 1000});
    UIScene::Touch(Kind::PointerUp, 2, {500, 1200});
    UIScene::Pump();
    // Both old touches must be gone before touch 3 starts, or the gate would stay shut because of
    // their number and not because of the panel.
    UIScene::Pump();
    UIScene::Touch(Kind::PointerDown, 3, {500, 100});
    UIScene::Pump();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(3));
    EXPECT_FALSE(EventSystem::IsSingleTouchOffUI());
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(7));  // no such touch
}

// A click needs the press and the release on the same button, and the button has to be
// interactable.
TEST(PointerHits, ReleaseElsewhereOrNotInteractableGivesNoClick) {
    UIScene scene;
    Canvas* c = UIScene::MakeCanvas("C", 0);
    int clicks = 0;
    Button* b = MakeButton("b", c->transform(), {500, 500}, {200, 200}, &clicks);
    UIScene::Touch(Kind::PointerDown, 0, {500, 500});
    UIScene::Pump();
    EXPECT_TRUE(b->isPressed());
    // The button ends at y 600, so the finger leaves it while still down.
    UIScene::Touch(Kind::PointerMove, 0, {505, 900});
    UIScene::Pump();
    UIScene::Touch(Kind::PointerUp, 0, {505, 900});
    UIScene::Pump();
    EXPECT_EQ(clicks, 0);
    // The pressed state must end even when no click comes of it, or the button would stay stuck.
    EXPECT_FALSE(b->isPressed());
    b->SetInteractable(false);
    Tap(0, {500, 500});
    EXPECT_EQ(clicks, 0);
    // Shows that the button still works, so the missing click came from the flag alone.
    b->SetInteractable(true);
    Tap(0, {500, 500});
    EXPECT_EQ(clicks, 1);
}

TEST(PointerHits, EventTriggerSeesDownUpClickAndDrag) {
    UIScene scene;
    Canvas* c = UIScene::MakeCanvas("C", 0);
    Image* img = UIScene::MakeImage("pad", c->transform(), {500, 500}, {400, 400});
    auto* trigger = img->gameObject()->AddComponent<EventTrigger>();
    std::string log;
    trigger->AddListener(EventTriggerType::PointerDown, [&](PointerEventData&) { log += "down "; });
    trigger->AddListener(EventTriggerType::PointerUp, [&](PointerEventData&) { log += "up "; });
    trigger->AddListener(EventTriggerType::PointerClick, [&](PointerEventData&) { log += "click "; });
    trigger->AddListener(EventTriggerType::BeginDrag, [&](PointerEventData&) { log += "begin "; });
    trigger->AddListener(EventTriggerType::Drag, [&](PointerEventData&) { log += "drag "; });
    trigger->AddListener(EventTriggerType::EndDrag, [&](PointerEventData&) { log += "end "; });
    trigger->AddListener(EventTriggerType::PointerEnter, [&](PointerEventData&) { log += "enter "; });
    trigger->AddListener(EventTriggerType::PointerExit, [&](PointerEventData&) { log += "exit "; });
    Tap(0, {500, 500});
    EXPECT_EQ(log, "enter down up click exit ");
    log.clear();
    UIScene::Touch(Kind::PointerDown, 0, {500, 500});
    UIScene::Pump();
    UIScene::Touch(Kind::PointerMove, 0, {540, 500});
    UIScene::Pump();
    // Released 20 further on than the last move, so the release itself brings a second drag before
    // the up. The point is still on the pad, which spans 300 to 700.
    UIScene::Touch(Kind::PointerUp, 0, {560, 500});
    UIScene::Pump();
    // The drag started on the trigger itself, so its click still counts.
    EXPECT_EQ(log, "enter down begin drag drag up click end exit ");
}

// A new toggle starts on. The log gets one false from SetIsOn(false) and one from the tap, which
// turns it off again after the silent change.
TEST(Widgets, ToggleRaisesOnlyOnARealChange) {
    UIScene scene;
    Canvas* c = UIScene::MakeCanvas("C", 0);
    auto* t = UIScene::MakeImage("t", c->transform(), {100, 100}, {50, 50})->gameObject()->AddComponent<Toggle>();
    std::vector<bool> changes;
    t->onValueChanged.Add([&](bool v) { changes.push_back(v); });
    t->SetIsOn(true);  // already on
    EXPECT_TRUE(changes.empty());
    t->SetIsOn(false);
    t->SetIsOnWithoutNotify(true);
    Tap(0, {100, 100});
    EXPECT_EQ(changes, (std::vector<bool>{false, false}));
    EXPECT_FALSE(t->isOn());
}

TEST(Widgets, ToggleGroupKeepsOneOn) {
    UIScene scene;
    Canvas* c = UIScene::MakeCanvas("C", 0);
    auto* group = c->gameObject()->AddComponent<ToggleGroup>();
    auto* a = UIScene::MakeImage("a", c->transform(), {100, 100}, {50, 50})->gameObject()->AddComponent<Toggle>();
    auto* b = UIScene::MakeImage("b", c->transform(), {300, 100}, {50, 50})->gameObject()->AddComponent<Toggle>();
    a->SetGroup(group);
    // Both toggles start on, so this one is switched off before it joins and the group begins with
    // only the first on.
    b->SetIsOnWithoutNotify(false);
    b->SetGroup(group);
    Tap(0, {300, 100});
    EXPECT_TRUE(b->isOn());
    EXPECT_FALSE(a->isOn());
    // In a group a tap can move the choice but not clear it.
    Tap(0, {300, 100});  // the last one on stays on
    EXPECT_TRUE(b->isOn());
}

TEST(Widgets, SliderSetByCodeRaisesAndWholeNumbersRoundHalfToEven) {
    UIScene scene;
    Canvas* c = UIScene::MakeCanvas("C", 0);
    auto* s = UIScene::MakeImage("s", c->transform(), {500, 500}, {400, 40})->gameObject()->AddComponent<Slider>();
    std::vector<float> seen;
    s->onValueChanged.Add([&](float v) { seen.push_back(v); });
    s->SetMaxValue(10);
    s->SetValue(4.25f);
    // A value set by code is reported just like one set by dragging.
    EXPECT_EQ(seen, (std::vector<float>{4.25f}));
    s->SetValue(4.25f);  // no change
    EXPECT_EQ(seen.size(), 1u);
    s->SetWholeNumbers(true);  // 4.25 -> 4
    struct Case {
        float in, out;
    };
    // Ties go to the even neighbour: 2.5 gives 2 but 3.5 gives 4. Values outside the range are
    // clamped to 0 and 10.
    const Case cases[] = {{2.5f, 2}, {3.5f, 4}, {6.5f, 6}, {7.49f, 7}, {-3, 0}, {12, 10}};
    for (const auto& k : cases) {
        s->SetValue(k.in);
        EXPECT_EQ(s->value(), k.out) << k.in;
    }
    // Forgets the changes from the cases above, so only those from touches are compared.
    seen.clear();
    // A press at three quarters of the track sets the value there.
    UIScene::Touch(Kind::PointerDown, 0, {600, 500});
    UIScene::Pump();
    EXPECT_EQ(s->value(), 8.0f);  // 7.5 rounds to even
    UIScene::Touch(Kind::PointerMove, 0, {340, 500});
    UIScene::Pump();
    // (340 - 300) / 400 * 10 = 1.
    EXPECT_EQ(s->value(), 1.0f);
    EXPECT_EQ(seen, (std::vector<float>{8, 1}));
}

TEST(Widgets, ScrollViewDragsClampsAndKeepsClicksFromTheButtonsInside) {
    UIScene scene;
    Canvas* c = UIScene::MakeCanvas("C", 0);
    Image* view = UIScene::MakeImage("view", c->transform(), {500, 500}, {400, 100});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    auto* content = UIScene::MakeRect("content", view->transform(), {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {1000, 0});
    auto* row = content->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // Leaves the items at their own width of 100 instead of stretching them.
    row->childForceExpandWidth = false;
    int clicks = 0;
    for (int i = 0; i < 10; ++i) MakeButton("item" + std::to_string(i), content->transform(), {0, 0}, {100, 100}, &clicks);
    scroll->content = content;
    scroll->vertical = false;
    scroll->movementType = MovementType::Clamped;
    // The row has to place its children before their positions can be read or touched.
    UISystem::UpdateLayout();
    // Item 2 spans x 500..600 of the content, which starts at the view's left (300).
    EXPECT_NEAR(UIScene::WorldRect(content->transform()->GetChild(2)->gameObject()->GetComponent<RectTransform>()).x,
                500.0f, 1e-3f);
    // The press lands on item 1, but the 200 unit drag goes to the scroll view, so the item must
    // not count a click. The content may move as far as 400 - 1000 = -600, so -200 is not clamped.
    UIScene::Touch(Kind::PointerDown, 0, {450, 500});
    UIScene::Pump();
    UIScene::Touch(Kind::PointerMove, 0, {250, 500});
    UIScene::Pump();
    UIScene::Touch(Kind::PointerUp, 0, {250, 500});
    UIScene::Pump();
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(content->anchoredPosition().x, -200.0f, 1e-3f);
    // Dragging far right clamps at the start.
    UIScene::Touch(Kind::PointerDown, 0, {350, 500});
    UIScene::Pump();
    // A move of 340 from -200 would end at 140; the clamped mode stops it at 0.
    UIScene::Touch(Kind::PointerMove, 0, {690, 500});
    UIScene::Pump();
    UIScene::Touch(Kind::PointerUp, 0, {690, 500});
    UIScene::Pump();
    EXPECT_NEAR(content->anchoredPosition().x, 0.0f, 1e-3f);
    // Back at the start, x 350 is on item 0, and a tap without a drag still reaches the button.
    Tap(0, {350, 500});
    EXPECT_EQ(clicks, 1);
}

// After the left padding 350 - 20 = 330 is left. Three columns need 3 * 100 + 2 * 10 = 320, and a
// fourth would need 430.
TEST(Widgets, GridPlacesCellsRowByRow) {
    UIScene scene;
    Canvas* c = UIScene::MakeCanvas("C", 0);
    auto* panel = UIScene::MakeRect("grid", c->transform(), {0, 1}, {0, 1}, {0, 1}, {0, 0}, {350, 500});
    auto* grid = panel->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 5};
    grid->padding.left = 20;
    grid->padding.top = 30;
    // Size and anchors differ from what the grid wants, so the checks pass only if the grid sets
    // them itself.
    for (int i = 0; i < 5; ++i) UIScene::MakeRect("cell", panel->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1, 1});
    UISystem::UpdateLayout();
    // Three columns fit in 330; the fourth cell starts the second row.
    const Rect r3 = UIScene::WorldRect(panel->transform()->GetChild(3)->gameObject()->GetComponent<RectTransform>());
    EXPECT_NEAR(r3.x, 20.0f, 1e-3f);
    // The top is at 2000; below it come the padding of 30 and one row of 50 + 5.
    EXPECT_NEAR(r3.yMax(), 2000.0f - 30 - 55, 1e-3f);
    const Rect r2 = UIScene::WorldRect(panel->transform()->GetChild(2)->gameObject()->GetComponent<RectTransform>());
    EXPECT_NEAR(r2.x, 240.0f, 1e-3f);
    // Padding plus three columns (320) across, and padding plus two rows (50 + 5 + 50 = 105) down.
    EXPECT_EQ(grid->PreferredSize(), glm::vec2(20 + 320, 30 + 105));
}

TEST(Widgets, ScrollViewGlidesAfterReleaseAndStopsAtTheEnd) {
    UIScene scene;
    Canvas* c = UIScene::MakeCanvas("C", 0);
    Image* view = UIScene::MakeImage("view", c->transform(), {500, 500}, {400, 100});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    auto* content = UIScene::MakeRect("content", view->transform(), {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {2000, 0});
    scroll->content = content;
    scroll->vertical = false;
    scroll->movementType = MovementType::Clamped;
    UISystem::UpdateLayout();
    UIScene::Touch(Kind::PointerDown, 0, {650, 500});
    UIScene::Pump();
    for (int i = 1; i <= 5; ++i) {
        UIScene::Touch(Kind::PointerMove, 0, {650.0f - 40 * i, 500});
        UIScene::Pump();
        // Stepped after each move, so the view can take its speed from the drag: 40 units in 1/60
        // s is 2400 per second to the left.
        scroll->Step(1.0f / 60);
    }
    // Same point as the last move, so the release adds no motion of its own.
    UIScene::Touch(Kind::PointerUp, 0, {450, 500});
    UIScene::Pump();
    const float released = content->anchoredPosition().x;
    EXPECT_LT(scroll->velocity.x, -1000.0f);
    scroll->Step(0.1f);
    const float glided = content->anchoredPosition().x;
    EXPECT_LT(glided, released - 50);
    // Ten seconds are enough for the glide to die out, and the speed must end at exactly 0, not
    // merely near it.
    for (int i = 0; i < 600; ++i) scroll->Step(1.0f / 60);
    EXPECT_EQ(scroll->velocity.x, 0.0f);
    EXPECT_GE(content->anchoredPosition().x, -1600.0f - 1e-3f);  // never past the far end
    // A hard fling runs into the end and stays there.
    scroll->velocity.x = -100000;
    for (int i = 0; i < 120; ++i) scroll->Step(1.0f / 60);
    EXPECT_NEAR(content->anchoredPosition().x, -1600.0f, 1e-3f);
    EXPECT_NEAR(scroll->normalizedPosition().x, 1.0f, 1e-4f);
}
