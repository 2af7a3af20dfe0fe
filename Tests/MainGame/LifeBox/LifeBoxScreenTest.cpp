#include <gtest/gtest.h>

#include "Engine/UI/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "MainGame/Scripts/UI/UIGameplayPsychic.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "Tests/MainGame/LifeBox/LifeBoxFixture.h"

namespace {

using D = DotElementType;

class LifeBoxScreenTest : public LifeBoxFixture {
protected:
    Engine::GameObject* Live(PopupName name) {
        const auto* row = popups().uiPrefabs.Find(name);
        return row && row->uiPrefab ? SimplePool::GetLastActiveobj(row->uiPrefab) : nullptr;
    }
    UIGameplayPsychic* Screen() {
        Engine::GameObject* go = Live(PopupName::UIGameplayPsychic);
        return go ? go->GetComponent<UIGameplayPsychic>() : nullptr;
    }
    void Click(PopupName screen, const char* name) {
        Engine::GameObject* go = Live(screen);
        ASSERT_NE(go, nullptr);
        Engine::Transform* t = TransformUltil::FindTransformRecursive(go->transform(), name);
        ASSERT_NE(t, nullptr) << name;
        t->gameObject()->GetComponent<Engine::Button>()->onClick();
    }
};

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

TEST_F(LifeBoxScreenTest, ConfirmedClearEmptiesTheBoxWithoutAnInterstitial) {
    mgr->SelectElement(D::Stone);
    Finger({0, 0}, true, true);
    Finger({0, 0}, false);
    ASSERT_EQ(mgr->cnt_dot_element, 4);
    Click(PopupName::UIGameplayPsychic, "bt_clear");
    Step();
    Click(PopupName::PopupConfirmClear, "bt_confirm");
    EXPECT_EQ(mgr->cnt_dot_element, 0);
    for (Engine::Transform* t : mgr->transform()->children()) EXPECT_FALSE(t->gameObject()->activeSelf());
}

} // namespace
