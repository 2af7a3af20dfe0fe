#include "LibAdsTracking/Scripts/Ads/AdsShowRequest.h"

namespace LibAds {

void AdsShowRequest::Close() {
    if (closed) return;
    closed = true;
    // Marked first: a close action that ends the show again finds the request closed.
    if (onClosed) onClosed();
}

void AdsShowRequest::Reward() {
    if (onRewarded) onRewarded();
}

} // namespace LibAds
