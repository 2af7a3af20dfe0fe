/*
 * Plays out a consent flow from a script. Requests are queued with a due time, and Poll completes
 * those whose time has come. A successful update sets the status and hasUpdated_, which a form
 * load needs in order to deliver a form; showing that form comes back through PresentForm, which
 * sets the status again once a choice is made.
 */
#include "Engine/Services/ConsentService.h"

#include <algorithm>
#include <cctype>

#include "Engine/Core/Time.h"

namespace Engine {

const char* ConsentStatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown: return "Unknown";
        case ConsentStatus::NotRequired: return "NotRequired";
        case ConsentStatus::Required: return "Required";
        case ConsentStatus::Obtained: return "Obtained";
    }
    return "Unknown";
}

const char* DebugGeographyName(DebugGeography geography) {
    switch (geography) {
        case DebugGeography::Disabled: return "Disabled";
        case DebugGeography::EEA: return "EEA";
        case DebugGeography::NotEEA: return "NotEEA";
    }
    return "Disabled";
}

std::optional<DebugGeography> DebugGeographyFromName(const std::string& name) {
    std::string lower(name);
    // Taking unsigned char keeps bytes above 127 from reaching tolower as negative values, which
    // is undefined behavior.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "eea") return DebugGeography::EEA;
    if (lower == "noteea") return DebugGeography::NotEEA;
    if (lower == "disabled") return DebugGeography::Disabled;
    return std::nullopt;
}

ConsentService& ConsentService::Instance() {
    static ConsentService service;
    return service;
}

ConsentService::ConsentService(ConsentScript script, Clock clock) : script_(std::move(script)), clock_(std::move(clock)) {}

double ConsentService::Now() const { return clock_ ? clock_() : Time::realtimeSinceStartup(); }

void ConsentService::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, UpdateCallback done) {
    lastParameters_ = parameters;
    // The script is copied when the request is made, so a later SetScript does not alter requests
    // already queued.
    const ConsentScript s = script_;
    // At time 10 with a delay of 0.5 the request is due at 10.5. Even with no delay it waits for a
    // Poll. The closure holds this, so the service must stay at its address while requests are
    // pending.
    pending_.push_back({Now() + s.updateDelaySeconds, [this, s, done = std::move(done)] {
                            // A scripted error leaves the status and hasUpdated_ as an earlier
                            // update set them.
                            if (!s.updateError) {
                                hasUpdated_ = true;
                                status_ = s.statusAfterUpdate;
                            }
                            if (done) done(s.updateError);
                        }});
}

void ConsentService::LoadConsentForm(LoadCallback done) {
    const ConsentScript s = script_;
    pending_.push_back({Now() + s.loadDelaySeconds, [this, s, done = std::move(done)] {
                            if (!done) return;
                            if (s.loadError) {
                                done(nullptr, s.loadError);
                            } else if (!hasUpdated_) {
                                done(nullptr, ConsentError{1, "consent information was not updated"});
                            } else {
                                done(std::make_shared<ConsentForm>(this), std::nullopt);
                            }
                        }});
}

void ConsentService::PresentForm(ConsentForm::DismissedCallback onDismissed) {
    ++formShows_;
    // The status changes before the callback runs, so the callback already reads the new choice. A
    // presenter may keep this function and call it later.
    auto finish = [this, onDismissed = std::move(onDismissed)](ConsentStatus chosen) {
        status_ = chosen;
        if (onDismissed) onDismissed(std::nullopt);
    };
    if (presenter_) {
        presenter_(std::move(finish));
    } else {
        finish(script_.statusAfterForm);
    }
}

void ConsentService::Poll() {
    if (pending_.empty()) return;
    const double now = Now();
    // Callbacks may add requests: take the due ones out first, then run them in order.
    std::vector<Pending> due;
    // Order is that of queuing, not of due time: with entries due at 3 and then 1, a Poll at 5
    // completes the one due at 3 first.
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // A request added by one of these callbacks waits for a later Poll, even with zero delay.
    for (auto& p : due) p.complete();
}

void ConsentService::ResetForTesting(ConsentScript script, Clock clock) {
    script_ = std::move(script);
    clock_ = std::move(clock);
    status_ = ConsentStatus::Unknown;
    hasUpdated_ = false;
    lastParameters_.reset();
    formShows_ = 0;
    presenter_ = nullptr;
    // Queued requests are dropped without their callbacks being called.
    pending_.clear();
}

} // namespace Engine
