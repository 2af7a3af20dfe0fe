/*
 * Checks where a rectangle lands for given anchors, pivot, anchored position and size delta,
 * against pixel rectangles worked out by hand. One table of cases runs twice, first with the whole
 * screen as parent and then with a safe area, so the same settings must follow the parent. Further
 * tests cover a screen resize, a direct move of the transform and canvas scaling. World corners
 * are read only after UISystem::UpdateLayout has run.
 */
#include <gtest/gtest.h>

#include "Engine/UI/CanvasScaler.h"
#include "Engine/UI/SafeArea.h"
#include "Tests/Engine/UI/UITestScene.h"

using namespace Engine;
using EngineTest::UIScene;

namespace {
// The size is the anchor span times the parent size, plus sizeDelta; the pivot lands at its own
// fraction of that span, plus anchoredPosition. For "top strip moved" the size is 1000-100 by
// 0+200 and the pivot sits at (500, 1990), so the lower left corner is (500-450, 1990-200) = (50,
// 1790).
struct LayoutCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;      // screen pixels, parent = the whole screen
    Rect expectedSafe;  // parent = the safe area
};

// The checks are non-fatal, so one wrong edge still lets the others be reported, and the text in
// what tells which case failed.
void ExpectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

// Parent area 1000x2000 (whole screen) or the safe area (0,100)-(1000,1900).
const LayoutCase kCases[] = {
    {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {400, 950, 200, 100}, {400, 950, 200, 100}},
    {"bottom-left pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 20}, {200, 100}, {510, 1020, 200, 100},
     {510, 1020, 200, 100}},
    {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {100, 50}, {895, 1945, 100, 50}, {895, 1845, 100, 50}},
    {"stretch with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60}, {20, 30, 960, 1940},
     {20, 130, 960, 1740}},
    {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 300}, {0, 0, 1000, 300}, {0, 100, 1000, 300}},
    {"left half", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 500, 2000}, {0, 100, 500, 1800}},
    {"top strip moved", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-100, 200}, {50, 1790, 900, 200},
     {50, 1690, 900, 200}},
};
} // namespace

TEST(RectLayout, AnchorsPivotAndOffsetsOnTheScreen) {
    UIScene scene;
    Canvas* canvas = UIScene::MakeCanvas("Canvas", 0);
    for (const auto& c : kCases) {
        auto* rt = UIScene::MakeRect(c.name, canvas->transform(), c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition,
                                     c.sizeDelta);
        UISystem::UpdateLayout();
        ExpectRect(UIScene::WorldRect(rt), c.expected, c.name);
        EXPECT_NEAR(rt->rect().width, c.expected.width, 1e-3f) << c.name;
    }
}

TEST(RectLayout, InsideTheSafeArea) {
    UIScene scene;
    // Has to come after the UIScene constructor, which resets Screen.
    Screen::SetSafeArea(Rect(0, 100, 1000, 1800));
    Canvas* canvas = UIScene::MakeCanvas("Canvas", 0);
    auto* safe = GameObject::Create("Safe", canvas->transform());
    safe->AddComponent<RectTransform>();
    safe->AddComponent<SafeArea>();
    UISystem::UpdateLayout();
    // The parent is checked by itself first, because each case below is measured from it.
    ExpectRect(UIScene::WorldRect(safe->GetComponent<RectTransform>()), Rect(0, 100, 1000, 1800), "safe area");
    for (const auto& c : kCases) {
        auto* rt = UIScene::MakeRect(c.name, safe->transform(), c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition,
                                     c.sizeDelta);
        UISystem::UpdateLayout();
        ExpectRect(UIScene::WorldRect(rt), c.expectedSafe, c.name);
    }
}

TEST(RectLayout, ParentResizeKeepsAnchoredPositionAndDirectMovesAreReadBack) {
    UIScene scene;
    Canvas* canvas = UIScene::MakeCanvas("Canvas", 0);
    auto* rt = UIScene::MakeRect("r", canvas->transform(), {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 100});
    UISystem::UpdateLayout();
    // The pivot is the lower right corner, 10 pixels in from the right edge: x = 1000-10-100 =
    // 890, and 500-10-100 = 390 once the screen is narrower.
    ExpectRect(UIScene::WorldRect(rt), Rect(890, 10, 100, 100), "before");
    Screen::SetSize(500, 1000);
    UISystem::UpdateLayout();
    ExpectRect(UIScene::WorldRect(rt), Rect(390, 10, 100, 100), "after resize");
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(-10, 10));
    // A tween moving the transform moves the anchored position.
    rt->transform()->SetLocalPosition(rt->transform()->localPosition() + glm::vec3(-50, 0, 0));
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(-60, 10));
    // offsetMin is the anchored position less pivot times size, -60-1*100 = -160; offsetMax adds
    // the rest of the size, 10+1*100 = 110 in y.
    EXPECT_EQ(rt->offsetMin(), glm::vec2(-160, 10));
    EXPECT_EQ(rt->offsetMax(), glm::vec2(-60, 110));
}

TEST(RectLayout, CanvasScalerMatchesWidthHeightOrBoth) {
    CanvasScaler s;
    s.referenceResolution = {1080, 2520};
    struct Case {
        float match, w, h, expected;
    };
    // A match of 0 uses width alone (540/1080 = 0.5) and 1 uses height alone (2520/2520 = 1).
    // Halfway gives the geometric mean, sqrt(0.5*1) = 0.7071, not the average 0.75.
    const Case cases[] = {{0, 540, 2520, 0.5f}, {1, 540, 2520, 1.0f}, {0.5f, 540, 2520, 0.70710678f}, {0, 2160, 100, 2.0f}};
    for (const auto& c : cases) {
        s.matchWidthOrHeight = c.match;
        EXPECT_NEAR(s.ComputeScaleFactor(c.w, c.h), c.expected, 1e-5f);
    }
    UIScene scene;
    Canvas* canvas = UIScene::MakeCanvas("Scaled", 0);
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {500, 1000};
    scaler->matchWidthOrHeight = 0;
    UISystem::UpdateLayout();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    // In canvas units the screen shrinks by the factor, 1000/2 by 2000/2, while the child's
    // 250x100 units below cover 500x200 pixels.
    EXPECT_EQ(canvas->GetComponent<RectTransform>()->rect().size(), glm::vec2(500, 1000));
    auto* rt = UIScene::MakeRect("half", canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {250, 100});
    UISystem::UpdateLayout();
    ExpectRect(UIScene::WorldRect(rt), Rect(0, 0, 500, 200), "scaled child");
}
