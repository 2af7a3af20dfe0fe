/*
 * Holds what the loaders have in common: the ads they serve, a log name built once in the
 * constructor, as in "Admob_Inter_0", and a load gate that reads the global off switch afresh at
 * each call.
 */
#include "LibAdsTracking/Scripts/Ads/AdsStream.h"

#include "LibAdsTracking/Scripts/Core/AdsLibConfig.h"
#include "LibAdsTracking/Scripts/Utils/AdsHost.h"

namespace LibAds {

AdsStream::AdsStream(int index, AdsNetwork network, AdsFormat format, std::vector<std::string> adUnitIds,
                     std::vector<std::shared_ptr<ConfigAdsDetail>> usages)
    : Index(index),
      Network(network),
      Format(format),
      AdUnitIds(std::move(adUnitIds)),
      Usages(std::move(usages)),
      name_(std::string(EnumName(network)) + "_" + std::string(EnumName(format)) + "_" + std::to_string(index)) {}

bool AdsStream::CanLoad() { return !AdsLibConfig::IsOffAds; }

Engine::Behaviour* AdsStream::Host() { return AdsHost::FrontObject(); }

} // namespace LibAds
