#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "LibAdsTracking/Scripts/Ads/AdsMrecView.h"
#include "LibAdsTracking/Scripts/Ads/AdsStream.h"

namespace Engine {
class RectTransform;
}

namespace LibAds {

// The "Applovin" MREC (300 x 250 dp), on the first ad unit id; created at the centre of the
// screen, moved to one of nine anchors or centred on a rectangle of the game's layout.
class MaxMrecStream : public AdsStream, public AdsMrecView {
public:
    static constexpr float WidthDp = 300.0f;
    static constexpr float HeightDp = 250.0f;

    MaxMrecStream(int index, std::vector<std::string> adUnitIds, std::vector<std::shared_ptr<ConfigAdsDetail>> usages);

    void StartLoad() override;
    bool IsReady(const ConfigAdsDetail* usage) override;
    bool Show(const ConfigAdsDetail* usage, const std::shared_ptr<AdsShowRequest>& request) override;
    void Hide() override;
    // A loaded event of its ad unit (the first ad and every refresh).
    void HandleLoaded();

    void SetPosition(AdViewAlign align) override;
    // Centred on a rectangle given in screen pixels (y upward).
    void SetPosition(const Engine::Rect& screenRect) override;
    // Centred on a layout rectangle, read as an offset from the centre of its parent.
    void SetPosition(const Engine::RectTransform* rectPos);

    // The MREC's top-left corner in dp from the top-left of a safe area of ws x hs pixels at
    // dpi, centred at the fractions fx (from the left) and fy (from the top); whole numbers,
    // halves to even.
    static glm::vec2 TopLeftDp(float fx, float fy, float ws, float hs, float dpi);

    const std::string& AdUnitId() const { return AdUnitIds.front(); }
    bool created() const { return created_; }
    bool loaded() const { return loaded_; }
    bool showing() const { return showing_; }

private:
    void MoveTo(float fx, float fy);

    bool created_ = false;
    bool loaded_ = false;
    bool showing_ = false;
};

} // namespace LibAds
