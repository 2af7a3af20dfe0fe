/*
 * Opens the game's common popups through a started shell and checks what they do to the rest of
 * the game: gameplay lock, time scale, preferences, events and ads. Show() brings a popup up
 * through the popup manager and Click() runs a named button's handler, while the fixture's ads
 * object records the calls in order, which is why tests clear that list before the part they
 * judge. Popups are pooled, so a second show can return the same object with its old state.
 * AdsMediumTest adds a ready MREC for the popup that is built around one.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Time.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Services/SimulatedApplovinNetwork.h"
#include "Engine/Services/UrlLauncher.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/Toggle.h"
#include "Engine/UI/UISystem.h"
#include "MainGame/Scripts/Config/GameConfig.h"
#include "MainGame/Scripts/Manager/GameEvents.h"
#include "MainGame/Scripts/Manager/GeneralVariables.h"
#include "MainGame/Scripts/Manager/PrefsMgr.h"
#include "MainGame/Scripts/Manager/UIMgr.h"
#include "MainGame/Scripts/UI/PopupAdsMedium.h"
#include "MainGame/Scripts/UI/PopupConfirmClear.h"
#include "MainGame/Scripts/UI/PopupSetting.h"
#include "MainGame/Scripts/UI/PopupSettingSound.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "Tests/MainGame/ShellFixture.h"

namespace {

using Engine::GameObject;

class CommonPopupsTest : public ShellFixture {
protected:
    void SetUp() override {
        // The base set-up comes before the shell is started. A fatal failure here keeps the test
        // body from running, so tests use mgr without checking it.
        ShellFixture::SetUp();
        mgr = StartShell();
        ASSERT_NE(mgr, nullptr);
    }
    GameObject* Show(PopupName name, CanvasType canvas = CanvasType::CanvasPopupGeneral) {
        return popups().ShowPopup(name, canvas);
    }
    // Calls the handler directly, with no pointer event or hit test, so it works for a covered
    // button too. The ASSERT leaves this helper only; the calling test goes on after a missing
    // button.
    static void Click(GameObject* popup, const char* name) {
        Engine::Transform* t = TransformUltil::FindTransformRecursive(popup->transform(), name);
        ASSERT_NE(t, nullptr) << name;
        t->gameObject()->GetComponent<Engine::Button>()->onClick();
    }
    GeneralVariables& vars() { return *mgr->generalVariables; }
    GameMgr* mgr = nullptr;
};

TEST_F(CommonPopupsTest, PausingPopupsLockAndPauseWhileUp) {
    struct Case {
        PopupName name;
        bool pauses;  // isPauseGame set while up
        const char* collap;  // collapsible asked for, or none (MREC or banner)
    };
    for (const Case& c : {Case{PopupName::PopupPause, false, "collapPauseGame"},
                          Case{PopupName::PopupSetting, true, "collapPauseGame"},
                          Case{PopupName::PopupConfirmClear, true, nullptr},
                          Case{PopupName::PopupChangeWeapon, false, nullptr}}) {
        SCOPED_TRACE(static_cast<int>(c.name));
        // Each case starts with an empty record, so a call left by the previous popup can't
        // satisfy this one.
        ads.calls.clear();
        GameObject* popup = Show(c.name);
        EXPECT_TRUE(vars().isLockGameplay);
        EXPECT_EQ(Engine::Time::timeScale(), 0);
        // Where pauses is false the flag is left unchecked while the popup is up; after the
        // despawn it must be false in all four cases.
        if (c.pauses) {
            EXPECT_TRUE(vars().isPauseGame);
        }
        // A popup without a collapsible must ask for the MREC instead, so PopupConfirmClear is
        // expected to give "show:mrecAll".
        EXPECT_EQ(ads.Called(std::string("show:") + (c.collap ? c.collap : "mrecAll")), true);
        EXPECT_TRUE(ads.Called("show:bannerAll"));  // nothing else could show
        ads.calls.clear();
        SimplePool::Despawn(popup);
        EXPECT_FALSE(vars().isLockGameplay);
        EXPECT_FALSE(vars().isPauseGame);
        EXPECT_EQ(Engine::Time::timeScale(), 1);
        EXPECT_TRUE(ads.Called("hide:mrecAll"));
        // The order counts: the banner comes back as the last call, after the MREC has been
        // hidden.
        EXPECT_EQ(ads.calls.back(), "show:bannerAll");
    }
}

// The MREC a pausing popup shows (300 x 250 dp at the bottom centre) leaves the popup's controls
// free at the game's default window and density, as it does on the phone the layout is made for.
TEST_F(CommonPopupsTest, TheMrecLeavesThePausingPopupsControlsFree) {
    struct Case {
        int width, height;
        float dpi;
    };
    const Case cases[] = {
        {450, 1050, Engine::Screen::PhoneDpi(450, 1050)},  // the default window
        {1080, 2520, 440},  // the phone
    };
    auto& network = Engine::SimulatedApplovinNetwork::Instance();
    // The simulated network is one shared instance, so views and state from earlier tests are
    // dropped before this one makes its own.
    network.ResetForTesting();
    network.CreateMRec("mrec-layout", Engine::SimulatedApplovinNetwork::ViewPosition::BottomCenter);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.dpi << " dpi");
        Engine::Screen::SetSize(c.width, c.height);
        Engine::Screen::SetDpi(c.dpi);
        // Placed again after the size and density are set, so that the corner read below belongs
        // to this case's screen.
        network.UpdateMRecPosition("mrec-layout", Engine::SimulatedApplovinNetwork::ViewPosition::BottomCenter);
        // A dp is one pixel at 160 dpi. At 440 dpi the factor is 2.75, which makes the 300 x 250
        // MREC 825 x 687.5 pixels.
        const float px = c.dpi / 160.0f;
        const glm::vec2 topLeft = network.MrecTopLeftDp("mrec-layout") * px;
        const Engine::Rect safe = Engine::Screen::safeArea();
        // The network measures down from the top of the safe area, while the UI's corners count
        // upward, so y is flipped before the two are compared. The rectangle then starts at its
        // bottom edge, 250 dp below this top.
        const float mrecTop = safe.y + safe.height - topLeft.y;
        const Engine::Rect mrec(safe.x + topLeft.x, mrecTop - 250 * px, 300 * px, 250 * px);
        for (PopupName name : {PopupName::PopupPause, PopupName::PopupSetting}) {
            SCOPED_TRACE(static_cast<int>(name));
            GameObject* popup = Show(name);
            Step();
            Engine::UISystem::UpdateLayout();  // as the frame's drawing does: canvases in pixels
            std::vector<Engine::RectTransform*> controls;
            for (auto* b : popup->GetComponentsInChildren<Engine::Button>()) controls.push_back(b->GetComponent<Engine::RectTransform>());
            for (auto* s : popup->GetComponentsInChildren<Engine::Slider>()) controls.push_back(s->GetComponent<Engine::RectTransform>());
            // Without this check a popup whose controls were not found would pass the loop below
            // with nothing tested.
            ASSERT_GE(controls.size(), 2u);
            for (Engine::RectTransform* control : controls) {
                glm::vec3 corners[4];
                control->GetWorldCorners(corners);
                // Corner 0 is the lower left and corner 2 the upper right. The comparisons are
                // strict, so a control that just touches the MREC's edge does not count as
                // covered.
                const bool overlaps = corners[0].x < mrec.xMax() && corners[2].x > mrec.x && corners[0].y < mrec.yMax() &&
                                      corners[2].y > mrec.y;
                EXPECT_FALSE(overlaps) << control->gameObject()->name() << " (" << corners[0].x << "," << corners[0].y
                                       << ")-(" << corners[2].x << "," << corners[2].y << ") under the MREC, top at "
                                       << mrec.yMax();
            }
            // Put away before the next popup is shown, so that one popup at a time is laid out and
            // measured.
            SimplePool::Despawn(popup);
        }
    }
}

// Hiding the pause popup sets the time scale back to 1 although the setting popup below it is
// still up. The scale is not held by a count of open popups, and a change to such a count would
// fail here.
TEST_F(CommonPopupsTest, PauseHidingResumesEvenUnderAnotherPausingPopup) {
    Show(PopupName::PopupSetting);
    GameObject* pause = Show(PopupName::PopupPause);
    Click(pause, "bt_resume");
    EXPECT_FALSE(pause->activeSelf());
    EXPECT_EQ(Engine::Time::timeScale(), 1);
}

TEST_F(CommonPopupsTest, SettingSlidersRoundHalvesToEvenAndRaiseTheSizeEvents) {
    GameObject* popup = Show(PopupName::PopupSetting, CanvasType::CanvasPopupGameplay);
    auto* setting = popup->GetComponent<PopupSetting>();
    ASSERT_NE(setting->brushSlider, nullptr);
    ASSERT_NE(setting->eraserSlider, nullptr);
    EXPECT_FLOAT_EQ(setting->brushSlider->value(), 3);
    EXPECT_FLOAT_EQ(setting->eraserSlider->value(), 5);
    std::vector<int> brush, eraser;
    // The handlers are added after the popup is up, so the lists hold what the SetValue calls
    // below raise and nothing from opening it.
    mgr->gameEvents->onBrushSizeChange.Add([&](int s) { brush.push_back(s); });
    mgr->gameEvents->onEraserSizeChange.Add([&](int s) { eraser.push_back(s); });
    // The case that tells the rounding apart: 4.5 goes to the even 4, where rounding halves up
    // would give 5. 5.5 and 7.5 give 6 and 8 either way.
    setting->brushSlider->SetValue(4.5f);
    EXPECT_EQ(PrefsMgr::BrushSize(), 4);
    setting->brushSlider->SetValue(5.5f);
    EXPECT_EQ(PrefsMgr::BrushSize(), 6);
    setting->eraserSlider->SetValue(7.5f);
    EXPECT_EQ(PrefsMgr::EraserSize(), 8);
    // One event for each SetValue call, carrying the rounded size and not the slider's raw value.
    EXPECT_EQ(brush, (std::vector<int>{4, 6}));
    EXPECT_EQ(eraser, (std::vector<int>{8}));
    // A pooled instance keeps its sliders where they were.
    Click(popup, "bt_ok");
    // The preference is changed behind the hidden popup's back. Showing it again returns the same
    // object with the slider still at 5.5, so the sliders are not read anew from the preferences
    // on a later show.
    PrefsMgr::SetBrushSize(2);
    EXPECT_EQ(Show(PopupName::PopupSetting), popup);
    EXPECT_FLOAT_EQ(setting->brushSlider->value(), 5.5f);
}

TEST_F(CommonPopupsTest, SoundTogglesFollowThePreferences) {
    // Set before the popup is first shown, so that its toggles have one preference off and one on
    // to follow.
    PrefsMgr::SetMusicOn(false);
    GameObject* popup = Show(PopupName::PopupSettingSound);
    auto* sound = popup->GetComponent<PopupSettingSound>();
    EXPECT_FALSE(sound->toggle_music->isOn());
    EXPECT_TRUE(sound->toggle_sound->isOn());
    EXPECT_FALSE(vars().isLockGameplay);  // opened over a running mode
    sound->toggle_sound->SetIsOn(false);
    EXPECT_FALSE(PrefsMgr::SoundOn());
    Click(popup, "bt_ok");
    EXPECT_TRUE(ads.Called("hide:collapPauseGame"));
}

TEST_F(CommonPopupsTest, ConfirmRunsItsActionOnceAndForgetsItWhenHidden) {
    Show(PopupName::PopupConfirmClear);
    // Read after the first Show. The pooled object outlives its hiding, so this pointer serves for
    // the second show as well.
    PopupConfirmClear* confirm = mgr->uiMgr->popupConfirmClear;
    ASSERT_NE(confirm, nullptr);
    int cleared = 0;
    confirm->callbackConfirm = [&] { ++cleared; };
    Click(confirm->gameObject(), "bt_confirm");
    EXPECT_EQ(cleared, 1);
    EXPECT_FALSE(confirm->gameObject()->activeSelf());
    // An empty std::function is false. Were the action kept, the next confirm would run it again
    // and cleared would reach 2.
    EXPECT_FALSE(confirm->callbackConfirm);
    Show(PopupName::PopupConfirmClear);
    Click(confirm->gameObject(), "bt_confirm");  // no action: still closes
    EXPECT_EQ(cleared, 1);
    EXPECT_FALSE(confirm->gameObject()->activeSelf());
}

TEST_F(CommonPopupsTest, RatePopupCountsDislikesOrOpensTheStorePage) {
    GameObject* rate = Show(PopupName::PopupRate);
    // Going back counts one dislike and leaves the game unrated, so the popup can be shown again
    // for the other button.
    Click(rate, "bt_back");
    EXPECT_EQ(PrefsMgr::DislikeGame(), 1);
    EXPECT_FALSE(PrefsMgr::IsRateGame());
    rate = Show(PopupName::PopupRate);
    Click(rate, "bt_rate");
    EXPECT_TRUE(PrefsMgr::IsRateGame());
    // Besides the rating flag, the reason for leaving the game is stored where the ads library
    // reads it, and the launcher keeps the address it was asked to open.
    EXPECT_EQ(LibAds::AdsLibVariables::causeLeaveGame.load(), LibAds::CauseLeaveGame::RateGame);
    EXPECT_EQ(Engine::UrlLauncher::lastOpened(), GameConfig::LinkRateGame());
    EXPECT_FALSE(rate->activeSelf());
}

class AdsMediumTest : public CommonPopupsTest {
protected:
    PopupAdsMedium* ShowMedium() {
        // Must be set before the show: without a ready MREC the popup closes itself in the next
        // step.
        ads.ready["mrecAll"] = true;
        return Show(PopupName::PopupAdsMedium)->GetComponent<PopupAdsMedium>();
    }
    glm::vec2 PanelSize(PopupAdsMedium* p) { return p->imgPanel->rectTransform()->sizeDelta(); }
};

TEST_F(AdsMediumTest, CountdownInGameTimeHeldWhilePausedThenClosable) {
    PopupAdsMedium* popup = ShowMedium();
    EXPECT_TRUE(ads.Called("align:mrecAll:3"));
    EXPECT_TRUE(ads.Called("hide:bannerAll"));
    EXPECT_FALSE(popup->bt_close->gameObject()->activeSelf());
    // Starts with the text at opening and then grows only when the visible text changes, so it
    // holds the sequence and not one entry per step.
    std::vector<std::string> shown{popup->txt_coolDown->text()};
    for (int i = 0; i < 44; ++i) {
        // Steps 0 to 11 play, 12 to 31 are paused and 32 to 43 play again. That is 2.2 s of frames
        // but 1.2 s of game time; a countdown in real time would already show "1".
        if (i == 12) Engine::Time::SetTimeScale(0);
        if (i == 32) Engine::Time::SetTimeScale(1);
        Step(0.05);
        if (popup->txt_coolDown->gameObject()->activeSelf() && popup->txt_coolDown->text() != shown.back()) {
            shown.push_back(popup->txt_coolDown->text());
        }
    }
    // 0.6 s of play, 1 s paused, 0.6 s of play: at "2", not closable yet.
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2"}));
    EXPECT_FALSE(popup->bt_close->gameObject()->activeSelf());
    // Game time goes from 1.2 to 2.2 s, the last second of the three; the next run takes it to 3.2
    // s and past the end.
    Run(1.0, 0.05);
    EXPECT_EQ(popup->txt_coolDown->text(), "1");
    Run(1.0, 0.05);
    EXPECT_FALSE(popup->txt_coolDown->gameObject()->activeSelf());
    ASSERT_TRUE(popup->bt_close->gameObject()->activeSelf());
    ads.calls.clear();
    popup->bt_close->onClick();
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    // The whole record is compared, so closing may make these two calls and no others, in this
    // order.
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"hide:mrecAll", "show:bannerAll"}));
}

TEST_F(AdsMediumTest, PanelIsTheFixedSizeUnlessTheRemoteValueIsMalformed) {
    PopupAdsMedium* popup = ShowMedium();
    Step();
    EXPECT_EQ(PanelSize(popup), glm::vec2(860, 600));
    SimplePool::Despawn(popup->gameObject());

    // A semicolon is not the separator, so the text does not parse and the size is computed from
    // the popup's rectangle and the screen instead.
    ServeRemote(R"({"SizePanelMrec": "900;700"})");
    popup = ShowMedium();
    Step();
    auto* own = popup->GetComponent<Engine::RectTransform>();
    const auto layout = PopupAdsMedium::ComputePanel(own->rect().size(), Engine::Screen::width(), Engine::Screen::height(),
                                                     Engine::Screen::dpi(), 0, static_cast<float>(Engine::Screen::height()));
    EXPECT_EQ(PanelSize(popup), layout.size);
    // Makes sure that the computed size differs from the default, or the check above could not
    // tell the two apart.
    EXPECT_NE(PanelSize(popup), glm::vec2(860, 600));
    SimplePool::Despawn(popup->gameObject());

    // A well-formed value is used as it stands, which shows that the earlier bad value leaves
    // nothing behind.
    ServeRemote(R"({"SizePanelMrec": "700,500"})");
    popup = ShowMedium();
    Step();
    EXPECT_EQ(PanelSize(popup), glm::vec2(700, 500));
}

TEST_F(AdsMediumTest, FixedSizeTextMustHoldTwoIntegers) {
    EXPECT_EQ(PopupAdsMedium::ParseFixedSize("860,600"), glm::vec2(860, 600));
    EXPECT_EQ(PopupAdsMedium::ParseFixedSize(" 860 , 600 "), glm::vec2(860, 600));
    // Spaces around a number pass, but a missing or third part, a decimal, letters or another
    // separator give no value at all, not a half-read size.
    for (const char* bad : {"", "860", "860,", ",600", "860,600,1", "8.5,600", "a,b", "860x600"}) {
        EXPECT_FALSE(PopupAdsMedium::ParseFixedSize(bad).has_value()) << bad;
    }
}

TEST_F(AdsMediumTest, NoMrecClosesInTheFrameItWasShown) {
    // Shown without ShowMedium, so no MREC is ready. The popup is still active when Show returns
    // and closes during the following step.
    GameObject* popup = Show(PopupName::PopupAdsMedium);
    EXPECT_TRUE(popup->activeSelf());
    Step();
    EXPECT_FALSE(popup->activeSelf());
    // The next show reuses the pooled instance.
    EXPECT_EQ(Show(PopupName::PopupAdsMedium), popup);
}

} // namespace
