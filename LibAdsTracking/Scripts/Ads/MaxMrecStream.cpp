/*
 * Runs one MREC view: StartLoad creates it, HandleLoaded makes it ready and keeps it hidden until
 * Show is called, and the SetPosition overloads move it. Positions given as rectangles become
 * fractions from the top left, which MoveTo turns into dp for the network. Moves before the first
 * load are dropped, not remembered, so they must be repeated after it.
 */
#include "LibAdsTracking/Scripts/Ads/MaxMrecStream.h"

#include <cmath>
#include <fmt/format.h>

#include "Engine/Core/Debug.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Services/SimulatedApplovinNetwork.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/RectTransform.h"

namespace LibAds {

MaxMrecStream::MaxMrecStream(int index, std::vector<std::string> adUnitIds,
                             std::vector<std::shared_ptr<ConfigAdsDetail>> usages)
    : AdsStream(index, AdsNetwork::Applovin, AdsFormat::Mrec, std::move(adUnitIds), std::move(usages)) {
    if (AdUnitIds.size() >= 2) {
        Engine::Debug::LogWarning(
            fmt::format("[{}] MREC chi dung id dau tien, bo qua {} id con lai", Name(), AdUnitIds.size() - 1));
    }
}

void MaxMrecStream::StartLoad() {
    if (!CanLoad() || created_) return;
    Engine::SimulatedApplovinNetwork::Instance().CreateMRec(AdUnitId(),
                                                            Engine::SimulatedApplovinNetwork::ViewPosition::Centered);
    created_ = true;
}

void MaxMrecStream::HandleLoaded() {
    loaded_ = true;
    // An ad that loads, or refreshes, while no show is active must not appear by itself; during a
    // show the view is left alone.
    if (!showing_) Engine::SimulatedApplovinNetwork::Instance().HideMRec(AdUnitId());
}

bool MaxMrecStream::IsReady(const ConfigAdsDetail*) { return loaded_ && CanLoad(); }

bool MaxMrecStream::Show(const ConfigAdsDetail* usage, const std::shared_ptr<AdsShowRequest>&) {
    const bool ready = IsReady(usage);
    if (ready) {
        showing_ = true;
        Engine::SimulatedApplovinNetwork::Instance().ShowMRec(AdUnitId());
    }
    return ready;
}

void MaxMrecStream::Hide() {
    // Cleared even if no view exists yet, so a later loaded event keeps the view hidden.
    showing_ = false;
    if (created_) Engine::SimulatedApplovinNetwork::Instance().HideMRec(AdUnitId());
}

void MaxMrecStream::SetPosition(AdViewAlign align) {
    if (!loaded_) return;
    // The number is passed through unchanged, so AdViewAlign and the network's ViewPosition must
    // list the anchors with the same values.
    Engine::SimulatedApplovinNetwork::Instance().UpdateMRecPosition(
        AdUnitId(), static_cast<Engine::SimulatedApplovinNetwork::ViewPosition>(static_cast<int>(align)));
}

// Finds the centre in pixels, steps back half the view and converts to dp. For fx 0.5, ws 1080 and
// dpi 320: 540 - 300 = 240 pixels, which is 120 dp. For fy 0.5 and hs 1920: 960 - 250 = 710
// pixels, or 355 dp. dpi must not be zero.
glm::vec2 MaxMrecStream::TopLeftDp(float fx, float fy, float ws, float hs, float dpi) {
    const float x = (ws * fx + dpi * (-WidthDp) / 160.0f * 0.5f) * 160.0f / dpi;
    const float y = (hs * fy + dpi * (-HeightDp) / 160.0f * 0.5f) * 160.0f / dpi;
    return {std::nearbyint(x), std::nearbyint(y)};
}

void MaxMrecStream::MoveTo(float fx, float fy) {
    const Engine::Rect safe = Engine::Screen::safeArea();
    const glm::vec2 p = TopLeftDp(fx, fy, safe.width, safe.height, Engine::Screen::dpi());
    Engine::SimulatedApplovinNetwork::Instance().UpdateMRecPosition(AdUnitId(), p.x, p.y);
}

void MaxMrecStream::SetPosition(const Engine::Rect& screenRect) {
    const float w = static_cast<float>(Engine::Screen::width());
    const float h = static_cast<float>(Engine::Screen::height());
    if (!loaded_ || w <= 0 || h <= 0) return;
    const glm::vec2 c = screenRect.center();
    // Screen y grows upward but fy counts from the top, hence the flip: a centre at y 500 on a
    // 2000 pixel screen gives 0.75.
    MoveTo(c.x / w, (h - c.y) / h);
}

void MaxMrecStream::SetPosition(const Engine::RectTransform* rectPos) {
    if (!loaded_ || !rectPos || !rectPos->transform()->parent()) return;
    const auto* parent = rectPos->transform()->parent()->gameObject()->GetComponent<Engine::RectTransform>();
    if (!parent) return;
    const Engine::Rect pr = parent->rect();
    if (pr.width <= 0 || pr.height <= 0) return;
    const glm::vec2 a = rectPos->anchoredPosition();
    // The offset starts at the parent's centre with y upward. In a 1000 x 2000 parent, an offset
    // of (100, 200) gives (500 + 100) / 1000 = 0.6 and (1000 - 200) / 2000 = 0.4.
    MoveTo((pr.width * 0.5f + a.x) / pr.width, (pr.height * 0.5f - a.y) / pr.height);
}

} // namespace LibAds
