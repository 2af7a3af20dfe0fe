#pragma once
#include <cstdint>

namespace LibAds {

// The remote-configuration keys that the ads library registers and reads.
enum class FirebaseRemoteKey : int32_t { ConfigAds = 0, TimeWaitShowSplash = 1 };

} // namespace LibAds
