#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "MainGame/Scripts/GameLogic/Grid/Color32.h"
#include "MainGame/Scripts/GameLogic/Grid/ElementType.h"
#include "MainGame/Scripts/GameLogic/Grid/SubstanceState.h"

// The cell record of the sandbox board. Copied by value; the board is a flat array of them and
// the save file holds every field under these names, in this order.
struct BaseElement {
    int32_t x;
    int32_t y;
    ElementType elementType;
    SubstanceState substanceState;
    Color32 color;
    int32_t density;
    int32_t temperature;
    int32_t thermalConductivity;
    int32_t rdSeed;
    int32_t para0;
    int32_t para1;
    int32_t para2;
    int32_t para3;
    int32_t para4;
    int32_t para5;
    int32_t para6;
    int32_t para7;
    int32_t para8;
    int32_t paraConductivity;
    bool isCanCorrode;
    bool isFire;

    // Stores the kind and colour, then the kind's base values, then its starting para values.
    void SetBaseInfo(ElementType _elementType, Color32 _Color32);
    void SetBaseInfo(int _x, int _y, ElementType _elementType, Color32 _Color32);
    void SetBasePara();
    void ResetPara();
    void SetPosMatrix(int _x, int _y)
    {
        x = _x;
        y = _y;
    }

    friend bool operator==(const BaseElement&, const BaseElement&) = default;
};

// The pass copies records by the million; keep them trivially copyable and 80 bytes, in field
// order, with no hidden padding before the two flags.
static_assert(std::is_trivially_copyable_v<BaseElement>);
static_assert(std::is_standard_layout_v<BaseElement>);
static_assert(sizeof(BaseElement) == 80);
static_assert(offsetof(BaseElement, color) == 16);
static_assert(offsetof(BaseElement, para0) == 36);
static_assert(offsetof(BaseElement, paraConductivity) == 72);
static_assert(offsetof(BaseElement, isCanCorrode) == 76);
static_assert(offsetof(BaseElement, isFire) == 77);

// The object-slot number a bomb, meteor or nuclearBomb cell carries in para1 when it owns no slot.
inline constexpr int32_t kNoObjectSlot = -1;

// Bomb, meteor and nuclearBomb cells may own an object slot (the sprite drawn over them); no
// other kind does.
inline constexpr bool IsSlotKind(ElementType kind)
{
    return kind == ElementType::bomb || kind == ElementType::meteor || kind == ElementType::nuclearBomb;
}
