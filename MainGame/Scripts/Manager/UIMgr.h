#pragma once

class GameMgr;
class PopupChangeWeapon;
class PopupConfirmClear;
class PopupConfirmSave;
class UIBoundary;
class UIGameplay;
class UIGameplayCitySmash;
class UIGameplayPixelPlanet;
class UIHome;

// The registry of single screens: each puts itself here when it is created, and the pool keeps
// the instance for the run.
class UIMgr {
public:
    explicit UIMgr(GameMgr* gameMgr) : gameMgr(gameMgr) {}

    GameMgr* gameMgr;
    PopupConfirmSave* popupConfirmSave = nullptr;
    UIBoundary* uiBoundary = nullptr;
    UIGameplay* uiGameplay = nullptr;
    UIGameplayPixelPlanet* uiGameplayPixelPlanet = nullptr;
    UIHome* uiHome = nullptr;
    PopupChangeWeapon* popupChangeWeapon = nullptr;
    PopupConfirmClear* popupConfirmClear = nullptr;
    UIGameplayCitySmash* uiGameplayCitySmash = nullptr;
};
