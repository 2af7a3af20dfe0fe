/*
 * Fetches each ad identifier from GameSettings on every call, whereas the attribution token is
 * read at construction and misses any later reload.
 */
#include "MainGame/Scripts/Config/AdsConfig.h"

#include "MainGame/Scripts/Config/GameSettings.h"

AdsConfig::AdsConfig() : Attribution_AppToken(GameSettings::Get("attributionAppToken")) {}

std::string AdsConfig::Applovin_SDK_Key() { return GameSettings::Get("applovinSdkKey"); }
std::string AdsConfig::Admob_Android_AppID() { return GameSettings::Get("admobAndroidAppId"); }
std::string AdsConfig::Admob_IOS_AppID() { return GameSettings::Get("admobIosAppId"); }
