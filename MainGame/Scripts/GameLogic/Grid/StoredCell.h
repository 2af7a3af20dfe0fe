#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "MainGame/Scripts/GameLogic/Grid/BaseElement.h"

// How the board holds a cell record in memory during play: one cache line a cell. The pass visits
// cells in a random order and reads their neighbours, so each record it touches costs a line
// (an 80-byte record always spans two). The kind, state and two flags take a byte each, x and y
// follow from the index, and the other fields keep the record's own order, so a copy between the
// two forms is four bytes and one block. `BaseElement` stays the whole record that rules, saves
// and tests see.
struct alignas(64) StoredCell {
    // A kind or state outside 0 … 254 (only a record written from outside the rules can hold
    // one) is kept in FarCodes, by cell.
    static constexpr uint8_t kFarCode = 0xFF;

    uint8_t kind;
    uint8_t state;
    bool isCanCorrode;
    bool isFire;
    Color32 color; // … through paraConductivity, as in BaseElement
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

    static uint8_t Code(int32_t value)
    {
        return value >= 0 && value < kFarCode ? static_cast<uint8_t>(value) : kFarCode;
    }
};

// The kind and state of a cell that its stored record cannot hold (StoredCell::kFarCode); written
// and read only for such cells, and moved with them.
struct FarCodes {
    int32_t kind;
    int32_t state;
};

static_assert(sizeof(StoredCell) == 64);
static_assert(std::is_trivially_copyable_v<StoredCell>);

namespace CellRecord {

// The block from the colour through paraConductivity, the same in both forms.
inline constexpr size_t kSharedBytes = offsetof(BaseElement, isCanCorrode) - offsetof(BaseElement, color);
static_assert(kSharedBytes == sizeof(StoredCell) - offsetof(StoredCell, color));
static_assert(offsetof(StoredCell, paraConductivity) - offsetof(StoredCell, color) ==
              offsetof(BaseElement, paraConductivity) - offsetof(BaseElement, color));

// `record` into `cell` (a kind or state its bytes cannot hold into `far`). Rules change single
// fields of their copies and then store them: a wide load over freshly written narrow fields
// cannot be served from the store buffer and stalls, so the copy keeps to the fields' width
// (reads from the board use plain copies).
inline void Put(StoredCell& cell, FarCodes& far, const BaseElement& record)
{
    const auto kind = static_cast<int32_t>(record.elementType);
    const auto state = static_cast<int32_t>(record.substanceState);
    cell.kind = StoredCell::Code(kind);
    cell.state = StoredCell::Code(state);
    cell.isCanCorrode = record.isCanCorrode;
    cell.isFire = record.isFire;
    auto* dst = reinterpret_cast<unsigned char*>(&cell.color);
    const auto* src = reinterpret_cast<const unsigned char*>(&record.color);
    static_assert(kSharedBytes % 4 == 0);
#pragma GCC unroll 15
    for (size_t k = 0; k < kSharedBytes; k += 4) {
        uint32_t word;
        std::memcpy(&word, src + k, 4);
        asm("" : "+r"(word)); // keep the compiler from merging the words into wide moves
        std::memcpy(dst + k, &word, 4);
    }
    if (cell.kind == StoredCell::kFarCode || cell.state == StoredCell::kFarCode) [[unlikely]] {
        far = FarCodes{kind, state};
    }
}

// The whole record of the cell at (x, y) into `record` (every field; the two bytes of padding
// after the flags are left as they are).
inline void GetInto(BaseElement& record, const StoredCell& cell, const FarCodes& far, int32_t x, int32_t y)
{
    record.x = x;
    record.y = y;
    record.elementType = cell.kind != StoredCell::kFarCode ? static_cast<ElementType>(cell.kind)
                                                           : static_cast<ElementType>(far.kind);
    record.substanceState = cell.state != StoredCell::kFarCode ? static_cast<SubstanceState>(cell.state)
                                                               : static_cast<SubstanceState>(far.state);
    std::memcpy(&record.color, &cell.color, kSharedBytes);
    record.isCanCorrode = cell.isCanCorrode;
    record.isFire = cell.isFire;
}

// The whole record of cell `index` of a board `width` cells wide, with its row `y`.
inline BaseElement Get(const StoredCell& cell, const FarCodes& far, int32_t index, int32_t width, int32_t y)
{
    BaseElement record{};
    GetInto(record, cell, far, index - y * width, y);
    return record;
}

} // namespace CellRecord
