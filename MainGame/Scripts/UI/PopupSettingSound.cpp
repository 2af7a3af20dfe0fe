/*
 * Shows the stored music and sound settings as two toggles and writes each change straight back to
 * the preferences. The toggles are refreshed whenever the popup is enabled, which also asks for an
 * ad that is hidden again on disable.
 */
#include "MainGame/Scripts/UI/PopupSettingSound.h"

#include "Engine/UI/Button.h"
#include "Engine/UI/Toggle.h"
#include "MainGame/Scripts/Config/AdsPlacement.h"
#include "MainGame/Scripts/Manager/GameAdsMgr.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/PrefsMgr.h"

void PopupSettingSound::GetAllComponents() {
    BaseUI::GetAllComponents();
    toggle_music = FindPart<Engine::Toggle>("ToggleMusic");
    toggle_sound = FindPart<Engine::Toggle>("ToggleSound");
}

void PopupSettingSound::SetUIEvents() {
    RequireButton("bt_ok")->onClick.Add([this] { Close(); });
    if (toggle_music) toggle_music->onValueChanged.Add(this, &PopupSettingSound::SwitchMusic);
    if (toggle_sound) toggle_sound->onValueChanged.Add(this, &PopupSettingSound::SwitchSound);
}

void PopupSettingSound::OnEnable() {
    if (!GameMgr::instance) return;
    // If this raises onValueChanged, the handler merely stores the value that was just read.
    if (toggle_music) toggle_music->SetIsOn(PrefsMgr::MusicOn());
    if (toggle_sound) toggle_sound->SetIsOn(PrefsMgr::SoundOn());
    GameAdsMgr::ShowCollapOrMrecOrBanner(std::string(AdsPlacement::CollapPauseGame));
}

void PopupSettingSound::OnDisable() {
    if (!GameMgr::instance) return;
    // Must name the same placement as OnEnable.
    GameAdsMgr::HideCollapAndMrec(std::string(AdsPlacement::CollapPauseGame));
}

void PopupSettingSound::SwitchMusic(bool ison) { PrefsMgr::SetMusicOn(ison); }

void PopupSettingSound::SwitchSound(bool ison) { PrefsMgr::SetSoundOn(ison); }
