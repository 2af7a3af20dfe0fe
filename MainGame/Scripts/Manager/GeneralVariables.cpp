/*
 * Builds the two save path formats below the persistent data folder; for slot 0 the board path
 * ends in "/DataSandBox/Slot0".
 */
#include "MainGame/Scripts/Manager/GeneralVariables.h"

#include "Engine/IO/DataPath.h"

GeneralVariables::GeneralVariables(GameMgr* gameMgr_)
    : gameMgr(gameMgr_),
      Path_SaveData(Engine::DataPath::PersistentDataPath() + "/DataSandBox/Slot{0}"),
      Path_SaveImage(Engine::DataPath::PersistentDataPath() + "/DataSandBox/ImageSlot{0}") {}
