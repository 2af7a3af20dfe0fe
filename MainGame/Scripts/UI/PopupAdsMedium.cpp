/*
 * Shows a centred ad with a panel fitted behind it and holds back the close button until a
 * countdown ends. Each show starts in OnEnable, which asks for the ad; a refusal sends the popup
 * back to the pool, while success schedules the panel sizing and starts the countdown. Closing
 * hides the ad and brings the banner back.
 */
#include "MainGame/Scripts/UI/PopupAdsMedium.h"

#include <charconv>
#include <string>

#include "Engine/Platform/Screen.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "MainGame/Scripts/Manager/GameAdsMgr.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/RemoteConfigMgr.h"
#include "MainGame/Scripts/Utils/SimplePool.h"

using LibAds::AdViewAlign;

void PopupAdsMedium::GetAllComponents() {
    BaseUI::GetAllComponents();
    imgPanel = FindPart<Engine::Image>("panel");
    txt_coolDown = FindPart<Engine::Text>("txt_cooldown");
    bt_close = FindPart<Engine::Button>("bt_close");
}

void PopupAdsMedium::SetUIEvents() {
    if (!bt_close) return;
    bt_close->onClick.Add([this] {
        Close();
        GameAdsMgr::HideMrec();
        GameAdsMgr::ShowBanner();
    });
}

void PopupAdsMedium::OnEnable() {
    GameMgr* mgr = GameMgr::instance;
    if (!mgr) return;
    if (!GameAdsMgr::ShowMrec(AdViewAlign::Centered)) {
        // Closed in this frame, once the pool has taken the instance in.
        Engine::ObjectRef<Engine::GameObject> self(gameObject());
        // By the end of the frame the object may be destroyed or already inactive, so both are
        // checked to avoid despawning it twice.
        mgr->WaitEndOfFrame([self] {
            if (Engine::GameObject* go = self.Get(); go && go->activeSelf()) SimplePool::Despawn(go, false);
        });
        return;
    }
    Engine::ObjectRef<Engine::GameObject> self(gameObject());
    // Sizing reads the popup's own rectangle, so it waits for the end of the frame instead of
    // running while the popup is still being enabled.
    mgr->WaitEndOfFrame([self] {
        if (Engine::GameObject* go = self.Get(); go && go->activeSelf()) go->GetComponent<PopupAdsMedium>()->SizePanel();
    });
    // A pooled instance comes back as its last countdown left it, with the text hidden and the
    // close button showing, so both are reset.
    if (txt_coolDown) txt_coolDown->gameObject()->SetActive(true);
    if (bt_close) bt_close->gameObject()->SetActive(false);
    countdown = kCountdownSeconds;
    if (txt_coolDown) txt_coolDown->SetText(std::to_string(countdown));
    StartCoroutine(ieCountdown());
}

Engine::Routine PopupAdsMedium::ieCountdown() {
    for (int i = 0; i < kCountdownSeconds; ++i) {
        co_await Engine::WaitForSeconds{1.0f};
        // The text runs 3, 2, 1, 0, and the close button appears as soon as 0 is reached.
        --countdown;
        if (txt_coolDown) txt_coolDown->SetText(std::to_string(countdown));
    }
    if (txt_coolDown) txt_coolDown->gameObject()->SetActive(false);
    if (bt_close) bt_close->gameObject()->SetActive(true);
}

PopupAdsMedium::PanelLayout PopupAdsMedium::ComputePanel(glm::vec2 popupSize, float screenWidth, float screenHeight,
                                                         float dpi, float safeY, float safeHeight) {
    PanelLayout layout{};
    if (screenWidth <= 0 || screenHeight <= 0) return layout;
    // The panel shifts by half the difference between the insets above and below the safe area,
    // scaled to popup units, plus 14. With popup and screen both 1000 by 2000, safeY 0 and
    // safeHeight 1900, y is -50 + 14 = -36; equal insets cancel out and leave 14.
    layout.anchoredPosition = {0, popupSize.y * (-0.5f * (screenHeight - safeHeight - safeY - safeY)) / screenHeight + 49 - 35};
    // dpi / 160 converts 320 by 250 density-independent units to pixels, which are then scaled to
    // the popup. At 320 dpi in the same 1000 by 2000 example the size is 640 by 500 + 98 = 598.
    layout.size = {popupSize.x * (dpi / 160 * 320 / screenWidth), popupSize.y * (dpi / 160 * 250 / screenHeight) + 98};
    return layout;
}

std::optional<glm::vec2> PopupAdsMedium::ParseFixedSize(std::string_view text) {
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    auto parse = [](std::string_view s, int& out) {
        while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
        while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
        if (s.empty()) return false;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        // The whole piece must be consumed: "600, 500" gives (600, 500), while "600,5x", "1,2,3"
        // and a number too large for int give nothing.
        return ec == std::errc{} && end == s.data() + s.size();
    };
    int w = 0, h = 0;
    if (!parse(text.substr(0, comma), w) || !parse(text.substr(comma + 1), h)) return std::nullopt;
    return glm::vec2(static_cast<float>(w), static_cast<float>(h));
}

void PopupAdsMedium::SizePanel() {
    if (!imgPanel) return;
    auto* own = GetComponent<Engine::RectTransform>();
    Engine::RectTransform* panel = imgPanel->rectTransform();
    const Engine::Rect r = own ? own->rect() : Engine::Rect{};
    const Engine::Rect safe = Engine::Screen::safeArea();
    const PanelLayout layout =
        ComputePanel({r.width, r.height}, static_cast<float>(Engine::Screen::width()),
                     static_cast<float>(Engine::Screen::height()), Engine::Screen::dpi(), safe.y, safe.height);
    panel->SetAnchoredPosition(layout.anchoredPosition);
    panel->SetSizeDelta(layout.size);
    if (RemoteConfigMgr::GetValueRemoteConfig<bool>(FirebaseRemoteKey::IsFixSizePanelMrec)) {
        const auto fixed = ParseFixedSize(RemoteConfigMgr::GetValueRemoteConfig<std::string>(FirebaseRemoteKey::SizePanelMrec));
        // The configured size replaces only the computed size; the position stays, and text that
        // does not parse changes nothing.
        if (fixed) panel->SetSizeDelta(*fixed);
    }
}
