/*
 * Checks that the consent form and the review flow appear as simulated dialogs once their
 * presenters are installed, and complete at once without graphics. A test asks a service to show
 * something, the presenter opens a SimulatedDialog, a tap pumped through the UI presses a button,
 * and the answer travels back to the service's status, callback or operation. The dialogs, the ad
 * screen and both services are static state, so the fixture resets them around each test. The last
 * test renders a real frame and reads its pixels.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Platform/Backend.h"
#include "Engine/Platform/PresentationSetup.h"
#include "Engine/Render/FrameRenderer.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Services/ConsentService.h"
#include "Engine/Services/InAppReviewService.h"
#include "Engine/Services/PlatformDialogs.h"
#include "Engine/Services/SimulatedAdScreen.h"
#include "Engine/Services/SimulatedDialog.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "Tests/Engine/Render/OffscreenGL.h"
#include "Tests/Engine/UI/UITestScene.h"

using namespace Engine;
using EngineTest::UIScene;
using Choice = SimulatedDialog::Choice;
using Kind = InputEvent::Kind;

namespace {

class PlatformDialogsTest : public testing::Test {
protected:
    void SetUp() override {
        ConsentScript script;
        script.statusAfterUpdate = ConsentStatus::Required;
        script.statusAfterForm = ConsentStatus::Required;  // only a presenter's answer obtains consent
        // now_ stays 0 in these tests, so consent requests have to finish through Poll alone,
        // without time passing.
        ConsentService::Instance().ResetForTesting(script, [this] { return now_; });
        InAppReviewService::Instance().ResetForTesting();
    }
    // The static services outlive the fixture and the consent clock captures it, so they are reset
    // here, after the presenters are removed and any open dialog or ad is cleared.
    void TearDown() override {
        PlatformDialogs::Uninstall();
        SimulatedDialog::ResetForTesting();
        SimulatedAdScreen::ResetForTesting();
        ConsentService::Instance().ResetForTesting();
        InAppReviewService::Instance().ResetForTesting();
    }

    // Updates the consent information and loads the form, as the ads library does.
    std::shared_ptr<ConsentForm> LoadForm() {
        // The information update and the form load each need their own Poll to complete. The load
        // callback writes to a local by reference, so it has to run inside the second Poll; if no
        // form was delivered, the result is null and callers assert on it.
        auto& consent = ConsentService::Instance();
        consent.RequestConsentInfoUpdate({}, {});
        consent.Poll();
        std::shared_ptr<ConsentForm> form;
        consent.LoadConsentForm([&form](std::shared_ptr<ConsentForm> f, auto) { form = std::move(f); });
        consent.Poll();
        return form;
    }
    static std::shared_ptr<ReviewOperation> LaunchReview() {
        auto& review = InAppReviewService::Instance();
        // The review info is read straight from the request with no Poll between, so this relies
        // on the request being finished when it returns.
        return review.LaunchReviewFlow(review.RequestReviewFlow()->result());
    }
    static glm::vec2 Centre(const RectTransform* rt) {
        // Layout runs first so that a dialog or ad built a moment ago is measured at its final
        // place.
        UISystem::UpdateLayout();
        return UIScene::WorldRect(rt).center();
    }
    static glm::vec2 ButtonCentre(Choice choice) {
        Button* b = SimulatedDialog::ButtonFor(choice);
        // With no such button the point is (-1, -1), so a tap misses and the test's expectations
        // fail instead of a null being dereferenced.
        return b ? Centre(b->GetComponent<RectTransform>()) : glm::vec2(-1, -1);
    }
    static std::string Caption(Choice choice) {
        Button* b = SimulatedDialog::ButtonFor(choice);
        return b ? b->GetComponentInChildren<Text>()->text() : "";
    }
    // A click needs both a press and a release on the same button, and each is pumped separately
    // so that the UI handles them in order.
    static void Tap(glm::vec2 p) {
        UIScene::Touch(Kind::PointerDown, 0, p);
        UIScene::Pump();
        UIScene::Touch(Kind::PointerUp, 0, p);
        UIScene::Pump();
    }

    UIScene scene_;
    double now_ = 0;
};

TEST_F(PlatformDialogsTest, TheConsentFormIsADialogAndEitherAnswerObtainsConsent) {
    for (Choice answer : {Choice::Primary, Choice::Secondary}) {
        SCOPED_TRACE(answer == Choice::Primary ? "Accept" : "Decline");
        // The test framework has already run SetUp once and will run TearDown once more after the
        // body. Calling them by hand gives each answer a fresh state, so both must tolerate being
        // repeated.
        SetUp();
        PlatformDialogs::Install();
        auto form = LoadForm();
        ASSERT_TRUE(form);
        LogCapture log;
        int dismissed = 0;
        form->Show([&dismissed](std::optional<ConsentError> error) {
            EXPECT_FALSE(error);
            ++dismissed;
        });
        ASSERT_TRUE(SimulatedDialog::IsShowing());
        EXPECT_EQ(SimulatedDialog::TitleText()->text(), "Privacy");
        EXPECT_NE(SimulatedDialog::MessageText()->text().find("data"), std::string::npos);
        EXPECT_EQ(Caption(Choice::Primary), "Accept");
        EXPECT_EQ(Caption(Choice::Secondary), "Decline");
        // The form waits for the player.
        ConsentService::Instance().Poll();
        EXPECT_EQ(ConsentService::Instance().GetConsentStatus(), ConsentStatus::Required);
        EXPECT_EQ(dismissed, 0);

        // Measured while the dialog is up, because the same spot is tapped again after its buttons
        // have gone.
        const glm::vec2 button = ButtonCentre(answer);
        Tap(button);
        EXPECT_FALSE(SimulatedDialog::IsShowing());
        EXPECT_EQ(ConsentService::Instance().GetConsentStatus(), ConsentStatus::Obtained);
        EXPECT_EQ(dismissed, 1);
        // Accepting and declining both end in Obtained, so the log is what tells the two answers
        // apart.
        EXPECT_TRUE(log.Contains(answer == Choice::Primary ? "Consent form: accepted" : "Consent form: declined"));
        Tap(button);  // the dialog has gone: nothing more happens
        // Press reports false when no dialog is there to take the answer.
        EXPECT_FALSE(SimulatedDialog::Press(answer));
        EXPECT_EQ(dismissed, 1);
        TearDown();
    }
}

TEST_F(PlatformDialogsTest, TheReviewFlowEndsOnceOnEitherButton) {
    for (Choice answer : {Choice::Primary, Choice::Secondary}) {
        SCOPED_TRACE(answer == Choice::Primary ? "Rate" : "Not now");
        SetUp();
        PlatformDialogs::Install();
        auto& review = InAppReviewService::Instance();
        auto op = LaunchReview();
        EXPECT_TRUE(op->error().empty());
        EXPECT_FALSE(op->isDone());
        ASSERT_TRUE(SimulatedDialog::IsShowing());
        EXPECT_EQ(SimulatedDialog::TitleText()->text(), "Enjoying the game?");
        EXPECT_EQ(SimulatedDialog::MessageText()->text(), "Rate it in the store");
        EXPECT_EQ(Caption(Choice::Primary), "Rate");
        EXPECT_EQ(Caption(Choice::Secondary), "Not now");
        EXPECT_EQ(review.completedCount, 0);

        const glm::vec2 button = ButtonCentre(answer);
        Tap(button);
        EXPECT_TRUE(op->isDone());
        EXPECT_TRUE(op->error().empty());
        EXPECT_FALSE(SimulatedDialog::IsShowing());
        Tap(button);
        EXPECT_FALSE(SimulatedDialog::Press(Choice::Primary));
        // The counters start afresh in each round through SetUp, so 1 shows that the second tap
        // and the extra Press did not complete the flow again.
        EXPECT_EQ(review.completedCount, 1);
        EXPECT_EQ(review.launchCount, 1);
        TearDown();
    }
}

TEST_F(PlatformDialogsTest, TheBackdropKeepsThePointerFromTheGameAndTheAds) {
    PlatformDialogs::Install();
    Canvas* game = UIScene::MakeCanvas("GamePopups", 50);
    int gameClicks = 0;
    // The button reaches over (500, 100), the point tapped below, so a touch that got past the
    // dialog would count as a game click.
    Image* gameButton = UIScene::MakeImage("bt_game", game->transform(), {500, 1000}, {1000, 2000});
    gameButton->gameObject()->AddComponent<Button>()->onClick.Add([&gameClicks] { ++gameClicks; });
    int adsClosed = 0;
    ASSERT_NE(SimulatedAdScreen::ShowFullscreen(SimulatedAdScreen::FullscreenKind::AppOpen, "ad", 0, {},
                                                [&adsClosed] { ++adsClosed; }),
              0u);
    // Taken before the dialog opens and reused after it closes, so both taps aim at the same spot.
    const glm::vec2 adClose = Centre(SimulatedAdScreen::CloseButton()->GetComponent<RectTransform>());
    auto op = LaunchReview();
    ASSERT_TRUE(SimulatedDialog::IsShowing());

    // These two taps land on the ad's close button and on the game button, with the dialog above
    // both. The ad is checked here; the game's counter is checked at the end, where a leaked tap
    // would make it 2.
    Tap(adClose);
    Tap({500, 100});
    EXPECT_EQ(adsClosed, 0);
    EXPECT_TRUE(SimulatedDialog::IsShowing());

    // A second dialog waits behind the first.
    auto form = LoadForm();
    form->Show({});
    EXPECT_EQ(SimulatedDialog::TitleText()->text(), "Enjoying the game?");
    // The count leaves out the dialog on screen: one showing and one waiting gives 1.
    EXPECT_EQ(SimulatedDialog::QueuedCount(), 1);
    // Answering the front dialog finishes its own operation and brings up the waiting one within
    // the same tap.
    Tap(ButtonCentre(Choice::Secondary));
    EXPECT_TRUE(op->isDone());
    ASSERT_TRUE(SimulatedDialog::IsShowing());
    EXPECT_EQ(SimulatedDialog::TitleText()->text(), "Privacy");
    Tap(ButtonCentre(Choice::Primary));
    EXPECT_FALSE(SimulatedDialog::IsShowing());
    EXPECT_EQ(ConsentService::Instance().GetConsentStatus(), ConsentStatus::Obtained);

    // With the dialogs gone the same touches reach the ad and then the game.
    Tap(adClose);
    EXPECT_EQ(adsClosed, 1);
    // The ad has to be closed first, since it covers the game as well.
    Tap({500, 100});
    EXPECT_EQ(gameClicks, 1);
}

TEST_F(PlatformDialogsTest, WithoutGraphicsBothCompleteAtOnceAndNothingIsBuilt) {
    // Presenters are installed first on purpose: the InstallFor calls below must refuse and also
    // leave the services without them, or the form would open a dialog and wait.
    PlatformDialogs::Install();
    auto headless = Backend::Create(BackendKind::Headless);
    ASSERT_TRUE(headless->Init({}));
    EXPECT_FALSE(PlatformDialogs::InstallFor(headless.get()));
    EXPECT_FALSE(PlatformDialogs::InstallFor(nullptr));

    auto form = LoadForm();
    ASSERT_TRUE(form);
    int dismissed = 0;
    form->Show([&dismissed](auto) { ++dismissed; });
    // The callback runs inside Show, with no Poll and no tap.
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(ConsentService::Instance().GetConsentStatus(), ConsentStatus::Required);  // the scripted outcome
    auto op = LaunchReview();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(InAppReviewService::Instance().completedCount, 1);
    EXPECT_FALSE(SimulatedDialog::IsShowing());
    EXPECT_EQ(GameObject::Find("SimulatedDialog"), nullptr);
    headless->Shutdown();
}

TEST_F(PlatformDialogsTest, TheDialogIsDrawnOverADimmedScreen) {
    EngineTest::OffscreenGL gl(450, 1050);
    REQUIRE_OFFSCREEN_GL(gl);
    RegisterPresentation();
    UISystem::InstallDrawing();
    ASSERT_TRUE(PlatformDialogs::InstallFor(gl.backend.get()));
    Canvas* game = UIScene::MakeCanvas("Game", 0);
    // White over the whole 450 by 1050 frame, centred at (225, 525), gives the dimming a known
    // starting colour.
    UIScene::MakeImage("img_white", game->transform(), {225, 525}, {450, 1050})->SetColor(Color::white());
    auto op = LaunchReview();
    ASSERT_TRUE(SimulatedDialog::IsShowing());
    UISystem::UpdateLayout();
    const Rect panel = UIScene::WorldRect(SimulatedDialog::PanelRect());
    // The panel must fill more than two thirds of the 450-pixel width yet leave some of the game
    // visible beside it.
    EXPECT_GT(panel.width, 300.0f);
    EXPECT_LT(panel.width, 450.0f);

    FrameRenderer::Render();
    // ReadPixels has to resize this 1 by 1 texture to the frame, since pixels far outside it are
    // read next.
    Texture2D frame(1, 1);
    ASSERT_TRUE(gl.backend->ReadPixels(frame));
    // Inside the panel's left margin, half-way up: the panel's own colour.
    const Color32 inPanel = frame.GetPixel(static_cast<int>(panel.x + 8), static_cast<int>(panel.center().y));
    // The tolerance of 3 per channel absorbs rounding in blending and readback.
    EXPECT_NEAR(inPanel.r, 244, 3);
    EXPECT_NEAR(inPanel.g, 246, 3);
    EXPECT_NEAR(inPanel.b, 251, 3);
    // The white game underneath shows dimmed around it.
    const Color32 dimmed = frame.GetPixel(10, 10);
    // White is 255, so these bounds ask for roughly 24% to 55% of its brightness: clearly dimmed,
    // but not black.
    EXPECT_LT(dimmed.r, 140);
    EXPECT_GT(dimmed.r, 60);
}

} // namespace
