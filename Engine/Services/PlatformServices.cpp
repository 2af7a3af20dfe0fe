#include "Engine/Services/PlatformServices.h"

#include "Engine/Services/ConsentService.h"
#include "Engine/Services/HttpClient.h"
#include "Engine/Services/RemoteConfigService.h"

namespace Engine {

void PlatformServices::PollAll() {
    HttpClient::Poll();
    RemoteConfigService::Instance().Poll();
    ConsentService::Instance().Poll();
}

} // namespace Engine
