#pragma once
#include <string>
#include <string_view>

// Server addresses. Hosts are settings (GameSettings); the country check's path is fixed.
class ServerConfig {
public:
    static constexpr std::string_view kCountryCheckPath = "/api/client/info";

    // "https://" + the setting "countryCheckHost" + "/api/client/info"; empty without a host.
    static std::string URL_CHECK_LOCATION();
    // Base address of the asset server (the setting "assetBundleUrl").
    static std::string URL_ASSET_BUNDLE();
};
