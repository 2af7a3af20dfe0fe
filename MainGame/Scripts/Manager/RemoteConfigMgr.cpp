/*
 * Backs the typed readers with their key table, built once and then shared by reference, and the
 * single call that asks the config service for a raw value by its text key.
 */
#include "MainGame/Scripts/Manager/RemoteConfigMgr.h"

#include "Engine/Services/RemoteConfigService.h"

const OrderedMap<FirebaseRemoteKey, RemoteConfigMgr::KeyInfo>& RemoteConfigMgr::KeyTable() {
    using K = FirebaseRemoteKey;
    // A key without a row reads as zero, since the readers stop when the lookup finds nothing.
    static const OrderedMap<FirebaseRemoteKey, KeyInfo> table{
        {K::DelayShowAdsBreak, {"DelayShowAdsBreak", 70}},
        {K::AdsBreakIsMrec, {"AdsBreakIsMrec", false}},
        {K::IsFixSizePanelMrec, {"IsFixSizePanelMrec", true}},
        {K::SizePanelMrec, {"SizePanelMrec", std::string("860,600")}},
        {K::IsShowMrecBackHome, {"IsShowMrecBackHome", false}},
        {K::IsShowMrecEnterGame, {"IsShowMrecEnterGame", false}},
    };
    return table;
}

Engine::RemoteConfigValue RemoteConfigMgr::ReadService(std::string_view serviceKey) {
    return Engine::RemoteConfigService::Instance().GetValue(serviceKey);
}
