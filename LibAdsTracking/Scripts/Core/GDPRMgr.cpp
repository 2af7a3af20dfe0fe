/*
 * Runs the consent flow as two asynchronous steps: the information update has to succeed before
 * the form is loaded, and the loaded form stays in consentFormCache so that it can be shown again.
 * Both callbacks capture `this` together with a weak copy of alive_, and test the weak copy before
 * they touch a member.
 */
#include "LibAdsTracking/Scripts/Core/GDPRMgr.h"

#include "Engine/Core/Debug.h"
#include "LibAdsTracking/Scripts/Core/AdsSettings.h"

namespace LibAds {

Engine::ConsentRequestParameters GDPRMgr::BuildRequestParameters() {
    Engine::ConsentRequestParameters p;
    p.tagForUnderAgeOfConsent = false;
    const AdsSettings& s = AdsSettings::Current();
    if (s.consentDebug) {
        Engine::ConsentDebugSettings debug;
        // A geography name that does not convert becomes EEA.
        debug.geography = Engine::DebugGeographyFromName(s.consentDebugGeography).value_or(Engine::DebugGeography::EEA);
        if (!s.consentTestDeviceId.empty()) debug.testDeviceHashedIds.push_back(s.consentTestDeviceId);
        p.debugSettings = std::move(debug);
    }
    return p;
}

void GDPRMgr::RequestConsendForm() {
    std::weak_ptr<int> alive = alive_;
    Engine::ConsentService::Instance().RequestConsentInfoUpdate(
        BuildRequestParameters(), [this, alive](std::optional<Engine::ConsentError> error) {
            if (alive.expired()) return;
            if (error) {
                Engine::Debug::LogError(error->ToString());
                return;
            }
            LoadForm();
        });
}

void GDPRMgr::LoadForm() {
    std::weak_ptr<int> alive = alive_;
    Engine::ConsentService::Instance().LoadConsentForm(
        [this, alive](std::shared_ptr<Engine::ConsentForm> form, std::optional<Engine::ConsentError> error) {
            if (alive.expired() || error || !form) return;
            // Stored before the status test, so a form that is not needed now is still there for
            // ShowConsendForm if the status later becomes Required.
            consentFormCache = std::move(form);
            if (Engine::ConsentService::Instance().GetConsentStatus() == Engine::ConsentStatus::Required) {
                consentFormCache->Show({});
            }
        });
}

void GDPRMgr::ShowConsendForm() {
    if (!consentFormCache) return;
    if (Engine::ConsentService::Instance().GetConsentStatus() != Engine::ConsentStatus::Required) return;
    consentFormCache->Show({});
}

} // namespace LibAds
