/*
 * Builds server addresses from the current settings at each call. A missing host gives empty text,
 * not a scheme and path without a host.
 */
#include "MainGame/Scripts/Config/ServerConfig.h"

#include "MainGame/Scripts/Config/GameSettings.h"

std::string ServerConfig::URL_CHECK_LOCATION() {
    const std::string host = GameSettings::Get("countryCheckHost");
    if (host.empty()) return {};
    return "https://" + host + std::string(kCountryCheckPath);
}

std::string ServerConfig::URL_ASSET_BUNDLE() { return GameSettings::Get("assetBundleUrl"); }
