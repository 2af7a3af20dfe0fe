#pragma once
#include "Engine/Render/Rect.h"
#include "LibAdsTracking/Scripts/Core/AdViewAlign.h"

namespace LibAds {

// A loader whose MREC view can be moved on the screen.
class AdsMrecView {
public:
    virtual ~AdsMrecView() = default;
    virtual void SetPosition(AdViewAlign align) = 0;
    // Centres the view on a rectangle of the game's interface, in screen pixels.
    virtual void SetPosition(const Engine::Rect& screenRect) = 0;
};

} // namespace LibAds
