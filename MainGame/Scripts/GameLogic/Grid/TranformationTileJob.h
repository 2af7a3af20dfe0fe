#pragma once

#include <cstdint>

#include "MainGame/Scripts/GameLogic/Grid/BaseElement.h"
#include "MainGame/Scripts/GameLogic/Grid/CellSummary.h"
#include "MainGame/Scripts/GameLogic/Grid/StoredCell.h"
#include "MainGame/Scripts/GameLogic/Grid/JobPalettes.h"
#include "MainGame/Scripts/GameLogic/Grid/Vector2Int.h"

class RuleTable;

inline constexpr int32_t kObjectSlotCount = 30;

// One simulation pass over the board. The pass is a pure function of the cells, the
// permutation, rdNumber, the object slots and the palettes: it reads no clock, allocates nothing
// and works in place on the arrays it is given.
struct TranformationTileJob : JobPalettes {
    // The cells (StoredCell.h), and the kinds and states their bytes cannot hold.
    StoredCell* cells = nullptr;
    FarCodes* farCodes = nullptr;
    const Vector2Int* nearbyIndexs = nullptr; // 8 offsets, indexed by GravityDirection
    int32_t width = 0;
    int32_t height = 0;
    int32_t rdNumber = 0;
    bool* indexObjectScreenLayeer = nullptr; // kObjectSlotCount live flags
    int32_t* posXobjects = nullptr;
    int32_t* posYobjects = nullptr;
    const Vector2Int* indexAroundTiles = nullptr; // 8 ring offsets, clockwise from Down
    const int32_t* shuffleIndexs = nullptr;       // a permutation of 0 … width × height − 1
    // One summary and one kind code per cell, in step with the records (the board keeps them
    // so); the pass keeps them in step with every record it writes (NoteWrite).
    CellSummary* cellSummaries = nullptr;
    uint8_t* cellKinds = nullptr;

    void Execute();

    // Brings cell n's summary and kind code in step with the record just written there.
    void NoteWrite(int32_t n, const BaseElement& record)
    {
        const CellSummary summary = CellSummary::Of(record);
        cellSummaries[n] = summary;
        cellKinds[n] = summary.kind;
    }
    // The whole record of cell n, and a write of a whole record there (summary included).
    BaseElement Record(int32_t n) const { return CellRecord::Get(cells[n], farCodes[n], n, width, n / width); }
    void Put(int32_t n, const BaseElement& record)
    {
        CellRecord::Put(cells[n], farCodes[n], record);
        NoteWrite(n, record);
    }

    // The same pass with another rule table.
    void Execute(const RuleTable& table);
};
