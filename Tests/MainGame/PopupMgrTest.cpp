/*
 * Checks the popup manager against a running shell: pooled popups are shown, hidden and shown
 * again while sibling order, text timers, the footer's lift over a banner and the floor/roof
 * measurement are inspected. The fixture starts the shell before each test, so the home screen and
 * the popup canvases already exist when a body runs. Showing takes an instance from a pool and
 * hiding or despawning gives it back, so identity checks on raw pointers tell a reused instance
 * from a new one. Time moves only through the fixture's stepping, which makes the timer tests a
 * matter of adding up the steps.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Time.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "MainGame/Scripts/UI/BaseUI.h"
#include "MainGame/Scripts/UI/PopupText.h"
#include "Tests/MainGame/ShellFixture.h"

namespace {

using Engine::GameObject;

class PopupMgrTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        StartShell();
    }
    // Pooled text popups stay children of the canvas while inactive, so the activeSelf test is
    // what separates those on screen from those waiting for reuse. The result follows child order.
    std::vector<GameObject*> TextPopups() {
        std::vector<GameObject*> out;
        for (Engine::Transform* t : popups().trCanvasPopupGeneral->children()) {
            if (t->gameObject()->activeSelf() && t->gameObject()->GetComponent<PopupText>()) out.push_back(t->gameObject());
        }
        return out;
    }
    static std::string TextOf(GameObject* go) { return go->GetComponent<PopupText>()->txt_content->text(); }
};

// Two shows of one name with no hide between them give two live instances. Hiding by name reaches
// the later one, and the earlier one stays up even after a second hide.
TEST_F(PopupMgrTest, HideTakesTheLastShownInstanceOnly) {
    GameObject* first = popups().ShowPopup(PopupName::PopupRate, CanvasType::CanvasPopupGeneral);
    GameObject* second = popups().ShowPopup(PopupName::PopupRate, CanvasType::CanvasPopupGeneral);
    ASSERT_NE(first, second);
    popups().HidePopUp(PopupName::PopupRate);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());
    // Nothing is the last shown after a return: a second hide does nothing.
    popups().HidePopUp(PopupName::PopupRate);
    EXPECT_TRUE(first->activeSelf());
    // Never shown: nothing to hide, nothing active.
    popups().HidePopUp(PopupName::PopupChangeWeapon);
    EXPECT_FALSE(popups().CheckPopupActive(PopupName::PopupChangeWeapon));
}

TEST_F(PopupMgrTest, PopupCanvasesDrawTheNewestOnTopGameplayScreensKeepTheirPlace) {
    popups().ActiveCanvasGameplay();
    struct Case {
        CanvasType canvas;
        PopupName a, b;
        bool toTop;
    };
    // Both rows run in the same shell, one after the other, which is why the loop hides both
    // popups again at its end.
    for (const Case& c : {Case{CanvasType::CanvasPopupGameplay, PopupName::PopupRate, PopupName::PopupChangeWeapon, true},
                          Case{CanvasType::CanvasGameplay, PopupName::UIGameplay, PopupName::UIGameplayPsychic, false}}) {
        SCOPED_TRACE(static_cast<int>(c.canvas));
        GameObject* a = popups().ShowPopup(c.a, c.canvas);
        GameObject* b = popups().ShowPopup(c.b, c.canvas);
        // Taken before the hide, since the gameplay row must find the popup at this very index
        // later. With a at n and b at n + 1, a popup canvas puts the reshown a after b, while the
        // gameplay canvas gives it n again.
        const int placeOfA = a->transform()->GetSiblingIndex();
        EXPECT_LT(placeOfA, b->transform()->GetSiblingIndex());
        popups().HidePopUp(c.a);
        GameObject* again = popups().ShowPopup(c.a, c.canvas);
        ASSERT_EQ(again, a);  // the pool hands back the same instance
        if (c.toTop) {
            EXPECT_GT(a->transform()->GetSiblingIndex(), b->transform()->GetSiblingIndex());
        } else {
            EXPECT_EQ(a->transform()->GetSiblingIndex(), placeOfA);
        }
        // Stretched over its canvas.
        auto* rt = a->GetComponent<Engine::RectTransform>();
        EXPECT_EQ(rt->offsetMin(), glm::vec2(0, 0));
        EXPECT_EQ(rt->offsetMax(), glm::vec2(0, 0));
        popups().HidePopUp(c.a);
        popups().HidePopUp(c.b);
    }
}

// The second text appears 1.0 s after the first, so their ends fall at 1.5 s and 2.5 s. The checks
// stand at least 0.05 s away from those ends, one step of the run, so rounding in the summed steps
// does not decide the result.
TEST_F(PopupMgrTest, TextPopupsEachLastTheirOwnOneAndAHalfSecondsOfRealTime) {
    Engine::Time::SetTimeScale(0);  // real time, paused or not
    popups().ShowPopupText("first", CanvasType::CanvasPopupGeneral);
    Run(1.0, 0.05);
    popups().ShowPopupText("second", CanvasType::CanvasPopupGeneral);
    // 1.45 s in: both still stand.
    Run(0.45, 0.05);
    EXPECT_EQ(TextPopups().size(), 2u);
    // 1.55 s in: the first has passed its 1.5 s, the second is only 0.55 s old.
    Run(0.1, 0.05);
    ASSERT_EQ(TextPopups().size(), 1u);
    EXPECT_EQ(TextOf(TextPopups()[0]), "second");
    // 2.35 s in, the second is 1.35 s old; the next run takes it to 1.55 s and it goes.
    Run(0.8, 0.05);
    EXPECT_EQ(TextPopups().size(), 1u);
    Run(0.2, 0.05);
    EXPECT_EQ(TextPopups().size(), 0u);
}

// Shown at 0 s, despawned at 0.5 s and shown again at 1.0 s, the one instance has an old end at
// 1.5 s and a new one at 2.5 s. Only the new one may hide it.
TEST_F(PopupMgrTest, AReusedTextPopupIsNotTakenByTheOldTimer) {
    popups().ShowPopupText("first", CanvasType::CanvasPopupGeneral);
    ASSERT_EQ(TextPopups().size(), 1u);
    GameObject* popup = TextPopups()[0];
    Run(0.5, 0.05);
    popup->GetComponent<PopupText>()->Despawn();  // its animation ended early
    Run(0.5, 0.05);
    popups().ShowPopupText("again", CanvasType::CanvasPopupGeneral);
    ASSERT_EQ(TextPopups().size(), 1u);
    // Without the same instance coming back, the old timer would have nothing to take and the rest
    // would prove nothing.
    ASSERT_EQ(TextPopups()[0], popup);
    Run(0.7, 0.05);  // the first showing's 1.5 s are over
    ASSERT_EQ(TextPopups().size(), 1u);
    EXPECT_EQ(TextOf(popup), "again");
    // 2.4 s since the first showing, 1.4 s since the second; the last run reaches 1.6 s and the
    // popup is gone.
    Run(0.7, 0.05);
    EXPECT_EQ(TextPopups().size(), 1u);
    Run(0.2, 0.05);
    EXPECT_EQ(TextPopups().size(), 0u);
}

TEST_F(PopupMgrTest, FooterRisesAboveTheBannerOnlyWhileOneCanShow) {
    EXPECT_FLOAT_EQ(BaseUI::FooterLift(150, 0, 2400), 223.5f);
    Engine::Screen::SetSize(1080, 2400);
    Engine::Screen::SetDpi(480);
    // 480 * 50 / 160 = 150, the same height, inset and screen height as in the FooterLift call
    // above, so the lift expected below is again 223.5.
    ads.bannerHeight = Engine::Screen::dpi() * 50 / 160;
    GameObject* home = SimplePool::GetLastActiveobj(popups().uiPrefabs.Find(PopupName::UIHome)->uiPrefab);
    auto* ui = home->GetComponent<BaseUI>();
    ASSERT_NE(ui->rectFooter, nullptr);
    // Lifts are counted from this resting position, not from where the footer stands. Repeated
    // calls therefore do not add up: the last one expects rest + 223.5 + 105, although the footer
    // was already raised by 223.5.
    const glm::vec2 rest = ui->def_AnchorPos_Footer;
    ui->AlignFooterWithBanner();
    EXPECT_EQ(ui->rectFooter->anchoredPosition(), rest);
    ads.ready["bannerAll"] = true;
    ui->AlignFooterWithBanner();
    EXPECT_FLOAT_EQ(ui->rectFooter->anchoredPosition().y, rest.y + 223.5f);
    EXPECT_FLOAT_EQ(ui->rectFooter->anchoredPosition().x, rest.x);
    // The bottom inset of the safe area counts as part of the banner's height.
    Engine::Screen::SetSafeArea(Engine::Rect(0, 100, 1080, 2300));
    ui->AlignFooterWithBanner();
    EXPECT_FLOAT_EQ(ui->rectFooter->anchoredPosition().y, rest.y + 223.5f + 105.0f);
}

// The failed call must leave the component usable: once the roof exists, a second GetAllComponents
// on the same object succeeds and measures 400.
TEST_F(PopupMgrTest, AFloorWithoutARoofIsAnError) {
    auto* go = GameObject::Create("Broken");
    go->SetActive(false);
    GameObject::Create("floor", go->transform())->AddComponent<Engine::RectTransform>();
    auto* ui = go->AddComponent<BaseUI>();
    EXPECT_THROW(ui->GetAllComponents(), std::runtime_error);
    auto* roof = GameObject::Create("roof", go->transform())->AddComponent<Engine::RectTransform>();
    roof->SetAnchoredPosition({0, 400});
    ui->GetAllComponents();
    EXPECT_FLOAT_EQ(ui->heightPopup, 400);
    EXPECT_FLOAT_EQ(ui->roofAnchorPosY, 400);
}

} // namespace
