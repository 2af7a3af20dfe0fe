#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Engine/Services/ConsentForm.h"
#include "Engine/Services/ConsentTypes.h"

namespace Engine {

// How the scripted consent requests end. Delays are seconds of the service's clock.
struct ConsentScript {
    double updateDelaySeconds = 0.0;
    std::optional<ConsentError> updateError;
    ConsentStatus statusAfterUpdate = ConsentStatus::NotRequired;
    double loadDelaySeconds = 0.0;
    std::optional<ConsentError> loadError;
    // The status a shown form leaves when no presenter draws it.
    ConsentStatus statusAfterForm = ConsentStatus::Obtained;
};

// A consent-management service of our own: updates the consent information, loads and shows the
// consent form and reports the consent status. Requests complete in Poll() (once per frame) once
// their scripted delay has passed; callbacks run there, on the main thread.
class ConsentService {
public:
    using Clock = std::function<double()>;
    using UpdateCallback = std::function<void(std::optional<ConsentError>)>;
    using LoadCallback = std::function<void(std::shared_ptr<ConsentForm>, std::optional<ConsentError>)>;
    // Draws the form; calls `done` with the player's choice when the dialog closes.
    using FormPresenter = std::function<void(std::function<void(ConsentStatus)> done)>;

    static ConsentService& Instance();

    explicit ConsentService(ConsentScript script = {}, Clock clock = {});

    void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, UpdateCallback done);
    void LoadConsentForm(LoadCallback done);
    ConsentStatus GetConsentStatus() const { return status_; }
    bool IsConsentFormAvailable() const { return hasUpdated_; }

    void Poll();

    void SetScript(ConsentScript script) { script_ = std::move(script); }
    const ConsentScript& script() const { return script_; }
    void SetFormPresenter(FormPresenter presenter) { presenter_ = std::move(presenter); }
    // Forgets status, requests and presenter, as a new process would.
    void ResetForTesting(ConsentScript script = {}, Clock clock = {});

    // What the last update asked for, and how often a form was shown (tests, diagnostics).
    const std::optional<ConsentRequestParameters>& lastRequestParameters() const { return lastParameters_; }
    int formShowCount() const { return formShows_; }

private:
    friend class ConsentForm;
    void PresentForm(ConsentForm::DismissedCallback onDismissed);
    double Now() const;

    struct Pending {
        double due = 0;
        std::function<void()> complete;
    };

    ConsentScript script_;
    Clock clock_;
    ConsentStatus status_ = ConsentStatus::Unknown;
    bool hasUpdated_ = false;
    std::optional<ConsentRequestParameters> lastParameters_;
    int formShows_ = 0;
    FormPresenter presenter_;
    std::vector<Pending> pending_;
};

} // namespace Engine
