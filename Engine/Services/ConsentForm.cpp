/*
 * Passes the dismissal callback to the service; a null service makes Show do nothing.
 */
#include "Engine/Services/ConsentForm.h"

#include "Engine/Services/ConsentService.h"

namespace Engine {

void ConsentForm::Show(DismissedCallback onDismissed) {
    if (service_) service_->PresentForm(std::move(onDismissed));
}

} // namespace Engine
