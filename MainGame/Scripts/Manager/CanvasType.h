/*
 * Gives each CanvasType value a fixed 32-bit number and pairs it with its name as text. A new
 * value needs a line in both the enum and the table.
 */
#pragma once
#include <cstdint>

#include "MainGame/Scripts/Utils/EnumTable.h"

enum class CanvasType : int32_t {
    CanvasMainHome = 0,
    CanvasPopupHome = 1,
    CanvasGameplay = 2,
    CanvasPopupGameplay = 3,
    CanvasPopupGeneral = 4,
};

GAME_ENUM_TABLE(CanvasType,
    {CanvasType::CanvasMainHome, "CanvasMainHome"},
    {CanvasType::CanvasPopupHome, "CanvasPopupHome"},
    {CanvasType::CanvasGameplay, "CanvasGameplay"},
    {CanvasType::CanvasPopupGameplay, "CanvasPopupGameplay"},
    {CanvasType::CanvasPopupGeneral, "CanvasPopupGeneral"});
