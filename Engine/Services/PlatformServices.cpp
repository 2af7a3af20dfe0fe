#include "Engine/Services/PlatformServices.h"

#include "Engine/Services/ConsentService.h"
#include "Engine/Services/HttpClient.h"
#include "Engine/Services/JavaBridge.h"
#include "Engine/Services/RemoteConfigService.h"
#include "Engine/Services/SceneMessages.h"

namespace Engine {

void PlatformServices::PollAll() {
    HttpClient::Poll();
    RemoteConfigService::Instance().Poll();
    ConsentService::Instance().Poll();
    // The Java side's posted work for this frame ends before its messages are delivered.
    JavaBridge::WaitForUiThread();
    SceneMessages::Deliver();
}

} // namespace Engine
