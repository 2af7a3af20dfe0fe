/*
 * Connects the consent and review services to SimulatedDialog by handing each of them a presenter
 * callback. A presenter fills in the dialog's texts and passes on the done callback it was given,
 * which runs when the dialog reports a choice. The presenters capture nothing, so they depend on
 * no state of this class.
 */
#include "Engine/Services/PlatformDialogs.h"

#include <functional>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Platform/Backend.h"
#include "Engine/Services/ConsentService.h"
#include "Engine/Services/InAppReviewService.h"
#include "Engine/Services/SimulatedDialog.h"

namespace Engine {

bool PlatformDialogs::InstallFor(const Backend* backend) {
    if (backend && backend->hasGraphics()) {
        Install();
        return true;
    }
    // Presenters set for an earlier backend with graphics would otherwise stay on the shared
    // services.
    Uninstall();
    return false;
}

void PlatformDialogs::Install() {
    ConsentService::Instance().SetFormPresenter([](std::function<void(ConsentStatus)> done) {
        SimulatedDialog::Content content;
        content.title = "Privacy";
        content.message = "Ads in this game may use data from this device to choose what you see.";
        content.primary = "Accept";
        content.secondary = "Decline";
        // The callback takes ownership of done, since the choice may arrive after the presenter
        // has returned.
        SimulatedDialog::Show(std::move(content), [done = std::move(done)](SimulatedDialog::Choice choice) {
            // Either answer is a decision: consent is no longer required and the form stays away.
            const bool accepted = choice == SimulatedDialog::Choice::Primary;
            Debug::Log(std::string("Consent form: ") + (accepted ? "accepted" : "declined"));
            // The status is the same for both buttons; which one was pressed reaches only the log.
            if (done) done(ConsentStatus::Obtained);
        });
    });
    InAppReviewService::Instance().SetFlowPresenter([](std::function<void()> done) {
        SimulatedDialog::Content content;
        content.title = "Enjoying the game?";
        content.message = "Rate it in the store";
        content.primary = "Rate";
        content.secondary = "Not now";
        // A desktop has no store page to open: either button ends the flow.
        SimulatedDialog::Show(std::move(content), [done = std::move(done)](SimulatedDialog::Choice) {
            if (done) done();
        });
    });
}

void PlatformDialogs::Uninstall() {
    ConsentService::Instance().SetFormPresenter(nullptr);
    InAppReviewService::Instance().SetFlowPresenter(nullptr);
}

} // namespace Engine
