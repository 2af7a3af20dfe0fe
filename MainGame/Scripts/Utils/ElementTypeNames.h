#pragma once
#include "MainGame/Scripts/GameLogic/Grid/ElementType.h"
#include "MainGame/Scripts/Utils/EnumTable.h"

// The sandbox kinds join the game's named enumerations through the board's own name table.
template <>
struct EnumTable<ElementType> {
    static std::span<const EnumEntry<ElementType>> Entries();
};
