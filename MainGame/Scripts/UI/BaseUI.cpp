/*
 * Prepares a screen once when it is created, then lets pooling reuse it: parts are looked up by
 * child name, their resting positions are stored, and events are wired. Derived screens override
 * the set-up steps and call the base GetAllComponents to keep the shared parts. Close hands the
 * object back to the pool instead of destroying it, so the stored pointers and listeners serve
 * later shows.
 */
#include "MainGame/Scripts/UI/BaseUI.h"

#include <stdexcept>
#include <string>

#include "Engine/Platform/Screen.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/RectTransform.h"
#include "MainGame/Scripts/Config/AdsPlacement.h"
#include "MainGame/Scripts/Manager/AdsFront.h"
#include "MainGame/Scripts/Manager/GameAdsMgr.h"
#include "MainGame/Scripts/Utils/SimplePool.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"

using Engine::RectTransform;
using Engine::Transform;

namespace {
Transform* DirectChild(const Transform* parent, std::string_view name) {
    for (Transform* c : parent->children()) {
        if (c->name() == name) return c;
    }
    return nullptr;
}
} // namespace

void BaseUI::Awake() {
    DontDestroyOnLoad(gameObject());
    LoadPrefab();
    // The parts must be found before SetUIEvents, because overrides there may test pointers that
    // this step fills.
    GetAllComponents();
    SetUIEvents();
    AddDelegateEvent();
}

void BaseUI::OnDestroy() { RemoveDelegateEvent(); }

Transform* BaseUI::FindPart(std::string_view name) const { return TransformUltil::FindTransformRecursive(transform(), name); }

Engine::Button* BaseUI::RequireButton(std::string_view name) const {
    auto* button = FindPart<Engine::Button>(name);
    if (!button) {
        throw std::runtime_error(gameObject()->name() + ": no button \"" + std::string(name) + "\"");
    }
    return button;
}

void BaseUI::Close() { SimplePool::Despawn(gameObject(), false); }

void BaseUI::GetAllComponents() {
    if (Transform* t = FindPart("content")) rectContent = t->gameObject()->GetComponent<RectTransform>();
    // Only direct children count here, so a "floor" nested deeper inside the content is not taken
    // for the popup's own.
    if (Transform* floor = DirectChild(transform(), "floor")) {
        Transform* roof = DirectChild(transform(), "roof");
        if (!roof) {
            throw std::runtime_error(gameObject()->name() + ": a \"floor\" without a \"roof\"");
        }
        auto* floorRect = floor->gameObject()->GetComponent<RectTransform>();
        auto* roofRect = roof->gameObject()->GetComponent<RectTransform>();
        const float roofY = roofRect ? roofRect->anchoredPosition().y : 0;
        const float floorY = floorRect ? floorRect->anchoredPosition().y : 0;
        // With the roof at y 400 and the floor at y -300 the height is 700. A part without a
        // RectTransform counts as y 0.
        heightPopup = roofY - floorY;
        roofAnchorPosY = roofY;
    }
    if (Transform* t = FindPart("header")) rectHeader = t->gameObject()->GetComponent<RectTransform>();
    if (Transform* t = FindPart("footer")) {
        rectFooter = t->gameObject()->GetComponent<RectTransform>();
        // The resting position is taken once, at creation, before any lift is applied.
        if (rectFooter) def_AnchorPos_Footer = rectFooter->anchoredPosition();
    }
}

float BaseUI::FooterLift(float bannerHeightPixels, float safeAreaBottomPixels, float screenHeightPixels) {
    if (screenHeightPixels <= 0) return 66.0f;
    // Pixels are scaled to a height of 2520 units, then a fixed gap of 66 is added: a 150-pixel
    // banner over a 50-pixel inset on a 1260-pixel screen gives 200 * 2 + 66 = 466. A height of
    // zero or less leaves just the gap and avoids the division.
    return (bannerHeightPixels + safeAreaBottomPixels) * 2520.0f / screenHeightPixels + 66.0f;
}

void BaseUI::AlignFooterWithBanner() {
    if (!rectFooter) return;
    AdsFront& ads = GameAdsMgr::Front();
    if (ads.IsAdsReady(std::string(AdsPlacement::BannerAll))) {
        const float lift = FooterLift(ads.GetBannerHeight(), Engine::Screen::safeArea().y,
                                      static_cast<float>(Engine::Screen::height()));
        // The lift is added to the stored position, not the current one, so repeated calls do not
        // push the footer ever higher.
        rectFooter->SetAnchoredPosition({def_AnchorPos_Footer.x, def_AnchorPos_Footer.y + lift});
    } else {
        rectFooter->SetAnchoredPosition(def_AnchorPos_Footer);
    }
}
