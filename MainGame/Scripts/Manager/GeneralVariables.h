#pragma once
#include <string>

#include "MainGame/Scripts/CitySmash/MapCityType.h"
#include "MainGame/Scripts/CitySmash/WeaponCitySmash.h"
#include "MainGame/Scripts/GameLogic/Grid/ModelMatrixTile.h"
#include "MainGame/Scripts/Manager/GameMode.h"

class GameMgr;

// The shared run-time state that every mode reads and writes; owned by GameMgr.
class GeneralVariables {
public:
    explicit GeneralVariables(GameMgr* gameMgr);

    GameMgr* gameMgr;
    bool isPauseGame = false;
    bool isPumpOn = false;
    // View size in world units, measured when loading ends.
    float screenWidth = 0;
    float screenHeight = 0;
    // Path formats of a save slot's board file and picture; {0} is the slot index from 0.
    std::string Path_SaveData;
    std::string Path_SaveImage;
    std::string resultJobSave;
    std::string resultJobLoad;
    // A board model parsed for a slot preview.
    ModelMatrixTile modelMatrixLoaded;
    bool isLockGameplay = false;
    // Game clock at the last mode entry from the home screen.
    float markTimeLastShowInter = -100000.0f;
    GameMode currentGameMode = GameMode::Sandbox;
    int currentCity = 0;
    MapCityType currentMapType = MapCityType::City;
    WeaponCitySmash weaponCitySmashSelected = WeaponCitySmash::None;
    int cntFireEffectInScene = 0;
};
