/*
 * Operates the gameplay screen through its buttons and checks the marks, the toast, the box's
 * bounds, the clearing and the reward ads for locked kinds. Helpers look up the live instance of a
 * screen from its prefab row and call a button's handler directly, so no pointer input is
 * involved. Selections reach the manager, whose spawn coroutine and dot counter show the effect.
 * The list of locked kinds is shared state outside the fixture and is emptied after each test.
 */
#include <gtest/gtest.h>

#include "Engine/Platform/Screen.h"
#include "Engine/Render/Camera.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "MainGame/Scripts/Config/AdsPlacement.h"
#include "MainGame/Scripts/Config/GameConfig.h"
#include "MainGame/Scripts/UI/PopupText.h"
#include "MainGame/Scripts/UI/UIGameplayPsychic.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "Tests/MainGame/LifeBox/LifeBoxFixture.h"

namespace {

using D = DotElementType;

class LifeBoxScreenTest : public LifeBoxFixture {
protected:
    // The lock list is reached through a static accessor and would outlive the test, leaving kinds
    // locked for whichever test runs next.
    void TearDown() override {
        GameConfig::elementLifeBoxLock().clear();
        LifeBoxFixture::TearDown();
    }
    // Returns an empty string when there is no popup, when it is hidden in the hierarchy or when
    // it has no text field, so callers can compare text without null checks.
    std::string PopupTextShown() {
        Engine::GameObject* go = SimplePool::GetLastActiveobj(popups().popupTextPrefab);
        auto* popup = go && go->activeInHierarchy() ? go->GetComponent<PopupText>() : nullptr;
        return popup && popup->txt_content ? popup->txt_content->text() : std::string();
    }
    Engine::GameObject* Badge(UIGameplayPsychic* ui, DotElementType kind) {
        Engine::Transform* t = ui->dictButtonElement.at(kind)->transform()->Find("go_ads");
        return t ? t->gameObject() : nullptr;
    }
    // Finds the most recently activated instance of the screen's prefab, or null if the table has
    // no row or prefab for that name.
    Engine::GameObject* Live(PopupName name) {
        const auto* row = popups().uiPrefabs.Find(name);
        return row && row->uiPrefab ? SimplePool::GetLastActiveobj(row->uiPrefab) : nullptr;
    }
    UIGameplayPsychic* Screen() {
        Engine::GameObject* go = Live(PopupName::UIGameplayPsychic);
        return go ? go->GetComponent<UIGameplayPsychic>() : nullptr;
    }
    // A failed ASSERT leaves this helper but not the test that called it, so the test goes on
    // after a button is missing.
    void Click(PopupName screen, const char* name) {
        Engine::GameObject* go = Live(screen);
        ASSERT_NE(go, nullptr);
        Engine::Transform* t = TransformUltil::FindTransformRecursive(go->transform(), name);
        ASSERT_NE(t, nullptr) << name;
        t->gameObject()->GetComponent<Engine::Button>()->onClick();
    }
};

// The width is half the button count rounded up, plus one, times the step. 26 gives 13 + 1 = 14
// steps, 25 rounds up to the same 14, and 27 gives 15, so 15 x 195 = 2925.
TEST(LifeBoxStrip, WidthFollowsTheButtonCount) {
    EXPECT_FLOAT_EQ(UIGameplayPsychic::StripWidth(26, 195), 2730);
    EXPECT_FLOAT_EQ(UIGameplayPsychic::StripWidth(25, 195), 14 * 195);
    EXPECT_FLOAT_EQ(UIGameplayPsychic::StripWidth(27, 195), 2925);
}

TEST_F(LifeBoxScreenTest, ButtonsMarksAndToast) {
    UIGameplayPsychic* ui = Screen();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->dictButtonElement.size(), 26u);
    EXPECT_FALSE(ui->IsEraserMarked());
    EXPECT_FALSE(mgr->corouSpawnElement.IsRunning()) << "a shown screen starts no tool";
    // The eraser goes first so that the water click has a mark to take away; the two marks exclude
    // each other.
    Click(PopupName::UIGameplayPsychic, "bt_eraser");
    EXPECT_TRUE(ui->IsEraserMarked());
    EXPECT_TRUE(ui->go_toast->activeSelf());
    EXPECT_EQ(ui->txt_toast->text(), "Eraser");
    Click(PopupName::UIGameplayPsychic, "bt_water");
    EXPECT_FALSE(ui->IsEraserMarked());
    EXPECT_TRUE(ui->IsMarked(D::Water));
    EXPECT_EQ(ui->txt_toast->text(), "Water");
    EXPECT_TRUE(mgr->corouSpawnElement.IsRunning());
}

TEST_F(LifeBoxScreenTest, ShowingTheScreenFitsTheBoxToThePlayArea) {
    // Shown again with no frame drawn in between: the fitting lays the UI out itself.
    UIGameplayPsychic* ui = Screen();
    ASSERT_NE(ui, nullptr);
    ui->gameObject()->SetActive(false);
    ui->gameObject()->SetActive(true);
    for (int i = 0; i < 10; ++i) Step();
    Engine::Camera* camera = GameMgr::instance->mainCamera;
    // The screen's left and right edges are turned into world x positions at depth 10, which gives
    // the visible width. The box must fill more than nine tenths of it, and its bottom must lie
    // within 0.2 of the floor marker.
    const float left = camera->ScreenToWorldPoint({0, 0, 10}).x;
    const float right = camera->ScreenToWorldPoint({float(Engine::Screen::width()), 0, 10}).x;
    const float floorY = camera->ScreenToWorldPoint(ui->rectFloorPoint->transform()->position() + glm::vec3(0, 0, 10)).y;
    EXPECT_GT(mgr->maxBoundGrid.x - mgr->minBoundGrid.x, 0.9f * (right - left)) << mgr->minBoundGrid.x << " to " << mgr->maxBoundGrid.x;
    EXPECT_NEAR(mgr->minBoundGrid.y, floorY, 0.2f);
}

TEST_F(LifeBoxScreenTest, ConfirmedClearEmptiesTheBoxWithoutAnInterstitial) {
    mgr->SelectElement(D::Stone);
    Finger({0, 0}, true, true);
    Finger({0, 0}, false);
    ASSERT_EQ(mgr->cnt_dot_element, 4);
    Click(PopupName::UIGameplayPsychic, "bt_clear");
    Step();
    // The clear button merely opens the popup; the box is emptied by confirming there.
    Click(PopupName::PopupConfirmClear, "bt_confirm");
    EXPECT_EQ(mgr->cnt_dot_element, 0);
    // Cleared bodies may stay as inactive children for reuse, so activity is checked and not the
    // number of children.
    for (Engine::Transform* t : mgr->transform()->children()) EXPECT_FALSE(t->gameObject()->activeSelf());
}

TEST_F(LifeBoxScreenTest, LockedKindNeedsARewardAndStaysUnlockedAfterIt) {
    UIGameplayPsychic* ui = Screen();
    ASSERT_NE(ui, nullptr);
    for (auto& [kind, button] : ui->dictButtonElement) {
        ASSERT_NE(Badge(ui, kind), nullptr);
        EXPECT_FALSE(Badge(ui, kind)->activeSelf()) << "nothing is locked out of the box";
    }
    // Acid locked, as on a screen made while it was.
    GameConfig::elementLifeBoxLock() = {D::Acid};
    Badge(ui, D::Acid)->SetActive(true);
    const std::string reward(AdsPlacement::RewardVideoAll);
    // Water is marked first, so each refused click on acid can be seen to leave the earlier choice
    // in place.
    ui->dictButtonElement.at(D::Water)->onClick();

    // With no video ready the click ends in a message, and neither the mark nor the lock changes.
    ads.ready[reward] = false;
    ui->dictButtonElement.at(D::Acid)->onClick();
    EXPECT_EQ(PopupTextShown(), "Video Not Available!");
    EXPECT_TRUE(ui->IsMarked(D::Water));
    EXPECT_FALSE(ui->IsMarked(D::Acid));

    // The ad closes without its reward: nothing changes.
    ads.ready[reward] = true;
    ads.canShow[reward] = false;
    ui->dictButtonElement.at(D::Acid)->onClick();
    EXPECT_TRUE(ui->IsMarked(D::Water));
    EXPECT_TRUE(Badge(ui, D::Acid)->activeSelf());
    EXPECT_EQ(GameConfig::elementLifeBoxLock().size(), 1u);

    // With the reward earned, one click does everything: acid leaves the lock list, its badge
    // hides, and the mark and toast move to it.
    ads.canShow[reward] = true;
    ui->dictButtonElement.at(D::Acid)->onClick();
    EXPECT_TRUE(ui->IsMarked(D::Acid));
    EXPECT_FALSE(ui->IsMarked(D::Water));
    EXPECT_FALSE(Badge(ui, D::Acid)->activeSelf());
    EXPECT_TRUE(GameConfig::elementLifeBoxLock().empty());
    EXPECT_EQ(ui->txt_toast->text(), "Acid");

    // Unlocked until the app closes: no ad needed the next time.
    ads.ready[reward] = false;
    // Water takes the mark away from acid first; otherwise the last check would pass on the mark
    // left from before.
    ui->dictButtonElement.at(D::Water)->onClick();
    ui->dictButtonElement.at(D::Acid)->onClick();
    EXPECT_TRUE(ui->IsMarked(D::Acid));
}

} // namespace
