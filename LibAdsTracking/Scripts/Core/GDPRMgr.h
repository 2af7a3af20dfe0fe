#pragma once
#include <memory>

#include "Engine/Services/ConsentService.h"

namespace LibAds {

class AdsLib;

// Consent: requests the consent information, loads the form and shows it while consent is required.
class GDPRMgr {
public:
    explicit GDPRMgr(AdsLib* owner) : gameMgr(owner) {}

    // The request as the settings make it: debug geography and test device only when the
    // consent debug setting is on.
    static Engine::ConsentRequestParameters BuildRequestParameters();

    void RequestConsendForm();
    // Shows the loaded form again while the service says consent is required.
    void ShowConsendForm();

    AdsLib* gameMgr;
    std::shared_ptr<Engine::ConsentForm> consentFormCache;

private:
    void LoadForm();
    // Callbacks hold this weakly: a manager that is gone is not called back.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace LibAds
