#pragma once
#include <functional>
#include <optional>

#include "Engine/Services/ConsentTypes.h"

namespace Engine {

class ConsentService;

// A loaded consent form. Showing it hands it to the service's presenter (the dialog that the UI
// draws) or, without one, applies the service's scripted outcome at once.
class ConsentForm {
public:
    using DismissedCallback = std::function<void(std::optional<ConsentError>)>;

    explicit ConsentForm(ConsentService* service) : service_(service) {}
    void Show(DismissedCallback onDismissed);

private:
    ConsentService* service_;
};

} // namespace Engine
