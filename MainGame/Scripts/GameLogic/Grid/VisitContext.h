#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "MainGame/Scripts/GameLogic/Grid/BaseElement.h"
#include "MainGame/Scripts/GameLogic/Grid/GravityDirection.h"
#include "MainGame/Scripts/GameLogic/Grid/PaletteView.h"
#include "MainGame/Scripts/GameLogic/Grid/TranformationTileJob.h"
#include "MainGame/Scripts/GameLogic/Grid/XorShift32.h"

// Copies a cell record one 32-bit word at a time. Rules change single fields of the copies and
// then store them whole; a wide load over freshly written narrow fields cannot be served from the
// store buffer and stalls, so stores from a copy keep to the width of the fields (reads from the
// board use plain copies).
inline void CopyCellRecord(BaseElement& to, const BaseElement& from)
{
    static_assert(sizeof(BaseElement) % 4 == 0);
    auto* dst = reinterpret_cast<unsigned char*>(&to);
    const auto* src = reinterpret_cast<const unsigned char*>(&from);
#pragma GCC unroll 20
    for (size_t k = 0; k < sizeof(BaseElement); k += 4) {
        uint32_t word;
        std::memcpy(&word, src + k, 4);
        asm("" : "+r"(word)); // keep the compiler from merging the words into wide moves
        std::memcpy(dst + k, &word, 4);
    }
}

// What the pass holds during one visit, and the toolkit every kind rule is written in.
//
// A rule changes the visited copy and writes it back with StoreVisited each time it changed it,
// before it reads or changes any other cell; a neighbour it changes goes through the neighbour
// copy and StoreNeighbour. Neighbours are named by their board index; an index below 0 means
// "off the board", and every toolkit call that takes one treats that as "not possible".
class VisitContext {
public:
    static constexpr int32_t kOffBoard = -1;
    // Ring scans that start at a drawn neighbour draw in [0, kRingStartDraw), modulo 8.
    static constexpr int32_t kRingStartDraw = 80;

    explicit VisitContext(TranformationTileJob& job) : job_(job), VisitRandom(0) {}

    // Starts the visit of step `step` at board index `index`.
    void Begin(int32_t step, int32_t index)
    {
        step_ = step;
        index_ = index;
        VisitRandom = XorShift32(static_cast<uint32_t>(job_.rdNumber) + static_cast<uint32_t>(step));
        visited = job_.arrayTiles[index];
        x_ = visited.x;
        y_ = visited.y;
    }

    TranformationTileJob& Job() const { return job_; }
    int32_t Step() const { return step_; }
    int32_t Index() const { return index_; }
    int32_t X() const { return x_; }
    int32_t Y() const { return y_; }
    int32_t Width() const { return job_.width; }
    int32_t Height() const { return job_.height; }

    // --- Cells -------------------------------------------------------------------------------
    // Cells are read here and written only through the copies and the Store/Swap/Retype steps,
    // which keep the board's cell summaries in step.
    const BaseElement& Cell(int32_t n) const { return job_.arrayTiles[n]; }
    ElementType KindAt(int32_t n) const
    {
        const uint8_t code = job_.cellKinds[n];
        return code != CellSummary::kNoKind ? static_cast<ElementType>(code) : job_.arrayTiles[n].elementType;
    }

    // The board index of the visit position moved by `offset`, or kOffBoard.
    int32_t NeighbourIndex(Vector2Int offset) const { return IndexAt(x_ + offset.x, y_ + offset.y); }
    int32_t IndexAt(int32_t px, int32_t py) const
    {
        if (px < 0 || px >= job_.width || py < 0 || py >= job_.height) {
            return kOffBoard;
        }
        return px + py * job_.width;
    }
    // A direction of the gravity table (Left, Right, Up, Down, UpLeft, UpRight, DownLeft, DownRight).
    int32_t Neighbour(GravityDirection direction) const
    {
        return NeighbourIndex(job_.nearbyIndexs[static_cast<int32_t>(direction)]);
    }
    // Ring entry k: 0 Down, 1 DownLeft, 2 Left, 3 UpLeft, 4 Up, 5 UpRight, 6 Right, 7 DownRight.
    int32_t RingNeighbour(int32_t k) const { return NeighbourIndex(job_.indexAroundTiles[k]); }

    // --- Random draws (VisitRandom) ----------------------------------------------------------
    int32_t DrawInt(int32_t min, int32_t max) { return VisitRandom.DrawInt(min, max); }
    int32_t DrawPercent() { return VisitRandom.DrawInt(0, 100); }
    Vector2Int DrawRingNeighbour() { return job_.indexAroundTiles[DrawInt(0, 8)]; }
    Color32 DrawColour(const PaletteView& palette) { return palette[DrawInt(0, palette.length)]; }

    // --- Timers ------------------------------------------------------------------------------
    // Subtracts 1; true when the timer has run out (≤ 0).
    static bool CountDown(int32_t& para)
    {
        --para;
        return para <= 0;
    }
    void ReArm(int32_t& para, int32_t min, int32_t max) { para = DrawInt(min, max); }

    // --- Movement test -----------------------------------------------------------------------
    bool CanDisplace(int32_t n) const
    {
        if (n < 0) {
            return false;
        }
        const CellSummary& other = job_.cellSummaries[n];
        return other.density < visited.density && !other.solid;
    }

    // --- Scans -------------------------------------------------------------------------------
    // f(n, k) for each ring neighbour on the board, in ring order; f returns true to stop.
    template <class F>
    void ScanRing(F&& f)
    {
        for (int32_t k = 0; k < 8; ++k) {
            const int32_t n = RingNeighbour(k);
            if (n != kOffBoard && f(n, k)) {
                return;
            }
        }
    }
    // f(n, dx, dy) for dx = −r … r (outer), dy = −r … r (inner), on the board, dx² + dy² ≤ r².
    template <class F>
    void ScanDisc(int32_t r, F&& f)
    {
        for (int32_t dx = -r; dx <= r; ++dx) {
            for (int32_t dy = -r; dy <= r; ++dy) {
                if (dx * dx + dy * dy > r * r) {
                    continue;
                }
                const int32_t n = IndexAt(x_ + dx, y_ + dy);
                if (n != kOffBoard && f(n, dx, dy)) {
                    return;
                }
            }
        }
    }

    // --- Copies and writes -------------------------------------------------------------------
    void ReadVisited() { visited = job_.arrayTiles[index_]; }
    void StoreVisited() { Overwrite(index_, visited); }
    BaseElement& ReadNeighbour(int32_t n)
    {
        neighbourIndex_ = n;
        neighbour = job_.arrayTiles[n];
        return neighbour;
    }
    void StoreNeighbour() { Overwrite(neighbourIndex_, neighbour); }
    int32_t NeighbourCopyIndex() const { return neighbourIndex_; }

    // Re-types the visited copy with a colour drawn from `palette` and stores it.
    void Retype(ElementType type, const PaletteView& palette)
    {
        visited.SetBaseInfo(type, DrawColour(palette));
        StoreVisited();
    }
    // Re-types cell n (through the neighbour copy) and stores it.
    void RetypeNeighbour(int32_t n, ElementType type, const PaletteView& palette)
    {
        ReadNeighbour(n);
        neighbour.SetBaseInfo(type, DrawColour(palette));
        StoreNeighbour();
    }
    // The visited cell and cell n exchange places; both keep every other field. The visit
    // position and index stay those of the visit's start.
    void SwapWithNeighbour(int32_t n)
    {
        ReadNeighbour(n);
        const int32_t nx = neighbour.x;
        const int32_t ny = neighbour.y;
        visited.SetPosMatrix(nx, ny);
        neighbour.SetPosMatrix(x_, y_);
        Write(n, visited);
        Write(index_, neighbour);
        FollowObjectSlot(visited);
        FollowObjectSlot(neighbour);
    }
    // Rules end their visit by returning; this names that step.
    void EndVisit() {}

    // --- Shared movement steps ---------------------------------------------------------------
    // Only when `timer` has run out: re-arm it from [min, max), store, and move Down when
    // CanDisplace holds. True when the cell moved (the visit ends).
    bool FallStep(int32_t& timer, int32_t min, int32_t max)
    {
        if (timer > 0) {
            return false;
        }
        ReArm(timer, min, max);
        StoreVisited();
        const int32_t down = Neighbour(GravityDirection::Down);
        if (CanDisplace(down)) {
            SwapWithNeighbour(down);
            return true;
        }
        return false;
    }
    template <class Config>
    bool FallStep()
    {
        return FallStep(visited.para0, Config::MinDelayFall, Config::MaxDelayFall);
    }

    // Only when `timer` has run out: set it to `delay`, store, and slide to the first of
    // DownLeft/DownRight (order drawn) for which CanDisplace holds. True when the cell moved.
    bool SlideStep(int32_t& timer, int32_t delay)
    {
        if (timer > 0) {
            return false;
        }
        timer = delay;
        StoreVisited();
        const bool leftFirst = DrawPercent() < 50;
        const int32_t first = Neighbour(leftFirst ? GravityDirection::DownLeft : GravityDirection::DownRight);
        const int32_t second = Neighbour(leftFirst ? GravityDirection::DownRight : GravityDirection::DownLeft);
        if (CanDisplace(first)) {
            SwapWithNeighbour(first);
            return true;
        }
        if (CanDisplace(second)) {
            SwapWithNeighbour(second);
            return true;
        }
        return false;
    }
    template <class Config>
    bool SlideStep()
    {
        return SlideStep(visited.para1, Config::DelayMoveDiagonal);
    }

    // --- Object slots (bomb, meteor, nuclearBomb) --------------------------------------------
    static bool IsObjectSlot(int32_t k) { return k >= 0 && k < kObjectSlotCount; }
    // Clears the live flag of slot k; a cell without a valid slot frees nothing.
    void FreeObjectSlot(int32_t k)
    {
        if (IsObjectSlot(k)) {
            job_.indexObjectScreenLayeer[k] = false;
        }
    }
    void MoveObjectSlot(int32_t k, int32_t px, int32_t py)
    {
        if (IsObjectSlot(k)) {
            job_.posXobjects[k] = px;
            job_.posYobjects[k] = py;
        }
    }
    // A bomb, meteor or nuclearBomb cell that owns a slot (its para1).
    static bool HoldsObjectSlot(const BaseElement& cell)
    {
        const auto sinceBomb = static_cast<uint32_t>(static_cast<int32_t>(cell.elementType) -
            static_cast<int32_t>(ElementType::bomb));
        return sinceBomb < 3u && IsObjectSlot(cell.para1);
    }
    // A slot-owning record that changed places takes its slot along.
    void FollowObjectSlot(const BaseElement& cell)
    {
        if (HoldsObjectSlot(cell)) [[unlikely]] {
            MoveObjectSlot(cell.para1, cell.x, cell.y);
        }
    }

    // The copies the rule works on.
    BaseElement visited{};
    BaseElement neighbour{};

    // Writes only the timer field `para` of the visited cell's record. Valid only while the
    // board cell equals the visited copy in every other field (right after ReadVisited or a
    // store); it leaves the board as StoreVisited would, at a fraction of the cost.
    void StoreVisitedPara(int32_t BaseElement::*para)
    {
        BaseElement& record = job_.arrayTiles[index_];
        // The summary holds the temperature too; most stores leave it as it was, and then its
        // line is not touched.
        if (para == &BaseElement::temperature && record.temperature != visited.temperature) {
            job_.cellSummaries[index_].temperature = CellSummary::Near(visited.temperature);
        }
        record.*para = visited.*para;
    }

private:
    // Every store of a copy goes through here: a slot-owning cell overwritten by a record that
    // does not own the same slot (destroyed or re-typed by any rule) frees its slot.
    void Overwrite(int32_t n, const BaseElement& record)
    {
        const BaseElement& old = job_.arrayTiles[n];
        if (HoldsObjectSlot(old) && !(HoldsObjectSlot(record) && record.para1 == old.para1)) [[unlikely]] {
            FreeObjectSlot(old.para1);
        }
        Write(n, record);
    }
    void Write(int32_t n, const BaseElement& record)
    {
        CopyCellRecord(job_.arrayTiles[n], record);
        job_.NoteWrite(n, record);
    }

    TranformationTileJob& job_;
    int32_t step_ = 0;
    int32_t index_ = 0;
    int32_t x_ = 0;
    int32_t y_ = 0;
    int32_t neighbourIndex_ = 0;

public:
    XorShift32 VisitRandom;
};
