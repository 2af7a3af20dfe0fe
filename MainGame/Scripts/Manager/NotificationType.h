#pragma once
#include <cstdint>

#include "MainGame/Scripts/Utils/EnumTable.h"

// Keys of the rows of the table "dataNotification".
enum class NotificationType : int32_t {
    NotiDaily1 = 0,
    NotiDaily2 = 1,
    NotiDaily3 = 2,
};

GAME_ENUM_TABLE(NotificationType,
    {NotificationType::NotiDaily1, "NotiDaily1"},
    {NotificationType::NotiDaily2, "NotiDaily2"},
    {NotificationType::NotiDaily3, "NotiDaily3"});
