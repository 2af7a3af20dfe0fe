#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

#include "MainGame/Scripts/GameLogic/Grid/BaseElement.h"
#include "MainGame/Scripts/GameLogic/Grid/GravityDirection.h"
#include "MainGame/Scripts/GameLogic/Grid/PaletteView.h"
#include "MainGame/Scripts/GameLogic/Grid/StoredCell.h"
#include "MainGame/Scripts/GameLogic/Grid/TranformationTileJob.h"
#include "MainGame/Scripts/GameLogic/Grid/XorShift32.h"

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

    explicit VisitContext(TranformationTileJob& job)
        : job_(job), width_(job.width > 0 ? job.width : 0), height_(job.height > 0 ? job.height : 0), VisitRandom(0)
    {
        // Row = index × magic >> shift, exact for every index below 2^31: a division per visit
        // would stand in front of every neighbour the rule names.
        int32_t bits = 0;
        while (bits < 31 && (int64_t{1} << bits) < job.width) {
            ++bits;
        }
        rowShift_ = 31 + bits;
        const auto width = static_cast<uint64_t>(job.width > 0 ? job.width : 1);
        rowMagic_ = ((uint64_t{1} << rowShift_) + width - 1) / width;

        // The ring as index steps, for cells whose whole ring is on the board.
        if (job.indexAroundTiles != nullptr) {
            int32_t reach = 0;
            for (int32_t k = 0; k < 8; ++k) {
                const Vector2Int offset = job.indexAroundTiles[k];
                reach = std::max({reach, std::abs(offset.x), std::abs(offset.y)});
                ringSteps_[k] = offset.x + offset.y * width_;
            }
            ringInnerWidth_ = std::max(width_ - 2 * reach, 0);
            ringInnerHeight_ = std::max(height_ - 2 * reach, 0);
            ringReach_ = reach;
        }
    }

    // Starts the visit of step `step` at board index `index`.
    void Begin(int32_t step, int32_t index)
    {
        step_ = step;
        index_ = index;
        VisitRandom = XorShift32(static_cast<uint32_t>(job_.rdNumber) + static_cast<uint32_t>(step));
        y_ = RowOf(index);
        x_ = index - y_ * width_;
        CellRecord::GetInto(visited, job_.cells[index], job_.farCodes[index], x_, y_);
    }

    TranformationTileJob& Job() const { return job_; }
    int32_t Step() const { return step_; }
    int32_t Index() const { return index_; }
    int32_t X() const { return x_; }
    int32_t Y() const { return y_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }

    // --- Cells -------------------------------------------------------------------------------
    // Cells are read here and written only through the copies and the Store/Swap/Retype steps,
    // which keep the board's cell summaries in step.
    // A copy of cell n's record (a reader of a few of its fields loads only those).
    BaseElement Cell(int32_t n) const
    {
        return CellRecord::Get(job_.cells[n], job_.farCodes[n], n, width_, RowOf(n));
    }
    ElementType KindAt(int32_t n) const
    {
        const uint8_t code = job_.cellKinds[n];
        if (code != CellSummary::kNoKind) {
            return static_cast<ElementType>(code);
        }
        const uint8_t stored = job_.cells[n].kind;
        return stored != StoredCell::kFarCode ? static_cast<ElementType>(stored)
                                              : static_cast<ElementType>(job_.farCodes[n].kind);
    }

    // The board index of the visit position moved by `offset`, or kOffBoard.
    int32_t NeighbourIndex(Vector2Int offset) const { return IndexAt(x_ + offset.x, y_ + offset.y); }
    int32_t IndexAt(int32_t px, int32_t py) const
    {
        // One unsigned test per axis covers both ends.
        if (static_cast<uint32_t>(px) >= static_cast<uint32_t>(width_) ||
            static_cast<uint32_t>(py) >= static_cast<uint32_t>(height_)) {
            return kOffBoard;
        }
        return px + py * width_;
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
        // One loop, so that `f` is inlined once.
        const bool onBoard = RingOnBoard();
        for (int32_t k = 0; k < 8; ++k) {
            int32_t n;
            if (onBoard) [[likely]] {
                n = index_ + ringSteps_[k];
            } else {
                n = RingNeighbour(k);
                if (n == kOffBoard) {
                    continue;
                }
            }
            if (f(n, k)) {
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
    void ReadVisited() { CellRecord::GetInto(visited, job_.cells[index_], job_.farCodes[index_], x_, y_); }
    void StoreVisited() { Overwrite(index_, visited); }
    BaseElement& ReadNeighbour(int32_t n)
    {
        neighbourIndex_ = n;
        const int32_t row = RowOf(n);
        CellRecord::GetInto(neighbour, job_.cells[n], job_.farCodes[n], n - row * width_, row);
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
    // position and index stay those of the visit's start, and the neighbour copy is left as it
    // was (cell n's record moves as it is stored, without a copy).
    void SwapWithNeighbour(int32_t n)
    {
        const StoredCell moved = job_.cells[n];
        const CellSummary movedSummary = job_.cellSummaries[n];
        const bool movedFar = moved.kind == StoredCell::kFarCode || moved.state == StoredCell::kFarCode;
        FarCodes movedCodes{};
        if (movedFar) [[unlikely]] {
            movedCodes = job_.farCodes[n];
        }
        MoveVisitedTo(n);
        Write(n, visited);
        job_.cells[index_] = moved;
        if (movedFar) [[unlikely]] {
            job_.farCodes[index_] = movedCodes;
        }
        job_.cellSummaries[index_] = movedSummary;
        job_.cellKinds[index_] = movedSummary.kind;
        FollowSwappedSlots(moved);
    }
    // SwapWithNeighbour when the visited copy differs from the board only in the `Changed`
    // fields (none: the board holds the copy): the two stored records change places as they
    // are, the changed fields are written after, and both summaries move along, which leaves
    // the board as SwapWithNeighbour would without converting either record.
    template <int32_t BaseElement::*... Changed>
    void SwapWithNeighbourAsStored(int32_t n)
    {
        static_assert(((Changed != &BaseElement::density && Changed != &BaseElement::temperature &&
                           Changed != &BaseElement::x && Changed != &BaseElement::y) &&
                          ...),
            "the summary and the position are not written here");
#ifdef GRID_CHECK_HELD_COPY
        CheckHeldCopy<Changed...>();
#endif
        StoredCell* const cells = job_.cells;
        const StoredCell moved = cells[n];
        const StoredCell mine = cells[index_];
        if (moved.kind == StoredCell::kFarCode || moved.state == StoredCell::kFarCode ||
            mine.kind == StoredCell::kFarCode || mine.state == StoredCell::kFarCode) [[unlikely]] {
            const FarCodes movedCodes = job_.farCodes[n];
            job_.farCodes[n] = job_.farCodes[index_];
            job_.farCodes[index_] = movedCodes;
        }
        cells[n] = mine;
        ((cells[n].*StoredField(Changed) = visited.*Changed), ...);
        cells[index_] = moved;
        const CellSummary movedSummary = job_.cellSummaries[n];
        const CellSummary mySummary = job_.cellSummaries[index_];
        job_.cellSummaries[n] = mySummary;
        job_.cellKinds[n] = mySummary.kind;
        job_.cellSummaries[index_] = movedSummary;
        job_.cellKinds[index_] = movedSummary.kind;
        MoveVisitedTo(n);
        FollowSwappedSlots(moved);
    }
    // Rules end their visit by returning; this names that step.
    void EndVisit() {}

    // --- Shared movement steps ---------------------------------------------------------------
    // Both start with the board holding the visited copy and keep it so: a store writes the
    // timer alone, a move swaps the stored records as they are.
    //
    // Only when `timer` has run out: re-arm it from [min, max), store, and move Down when
    // CanDisplace holds. True when the cell moved (the visit ends).
    bool FallStep(int32_t BaseElement::*timer, int32_t min, int32_t max)
    {
        if (visited.*timer > 0) {
            return false;
        }
        ReArm(visited.*timer, min, max);
        StoreVisitedPara(timer);
        const int32_t down = Neighbour(GravityDirection::Down);
        if (CanDisplace(down)) {
            SwapWithNeighbourAsStored(down);
            return true;
        }
        return false;
    }
    template <class Config>
    bool FallStep()
    {
        return FallStep(&BaseElement::para0, Config::MinDelayFall, Config::MaxDelayFall);
    }

    // Only when `timer` has run out: set it to `delay`, store, and slide to the first of
    // DownLeft/DownRight (order drawn) for which CanDisplace holds. True when the cell moved.
    bool SlideStep(int32_t BaseElement::*timer, int32_t delay)
    {
        if (visited.*timer > 0) {
            return false;
        }
        visited.*timer = delay;
        StoreVisitedPara(timer);
        const bool leftFirst = DrawPercent() < 50;
        const int32_t first = Neighbour(leftFirst ? GravityDirection::DownLeft : GravityDirection::DownRight);
        const int32_t second = Neighbour(leftFirst ? GravityDirection::DownRight : GravityDirection::DownLeft);
        if (CanDisplace(first)) {
            SwapWithNeighbourAsStored(first);
            return true;
        }
        if (CanDisplace(second)) {
            SwapWithNeighbourAsStored(second);
            return true;
        }
        return false;
    }
    template <class Config>
    bool SlideStep()
    {
        return SlideStep(&BaseElement::para1, Config::DelayMoveDiagonal);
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

    // Writes only the field `para` of the visited cell's record. Valid only while the board
    // cell equals the visited copy in every other field (right after ReadVisited or a store);
    // it leaves the board as StoreVisited would, at a fraction of the cost.
    [[gnu::always_inline]] void StoreVisitedPara(int32_t BaseElement::*para)
    {
        if (para == &BaseElement::x || para == &BaseElement::y) {
            return; // the position is the cell's
        }
        StoredCell& record = job_.cells[index_];
        int32_t StoredCell::*const field = StoredField(para);
        // The summary holds the temperature and density too; most stores leave them as they
        // were, and then its line is not touched.
        if (para == &BaseElement::temperature && record.temperature != visited.temperature) {
            job_.cellSummaries[index_].temperature = CellSummary::Near(visited.temperature);
        }
        if (para == &BaseElement::density && record.density != visited.density) {
            job_.cellSummaries[index_].density = visited.density;
        }
        record.*field = visited.*para;
    }

private:
    // The stored record's field of the same name.
    [[gnu::always_inline]] static int32_t StoredCell::*StoredField(int32_t BaseElement::*field)
    {
        return field == &BaseElement::density           ? &StoredCell::density
            : field == &BaseElement::temperature         ? &StoredCell::temperature
            : field == &BaseElement::thermalConductivity ? &StoredCell::thermalConductivity
            : field == &BaseElement::rdSeed              ? &StoredCell::rdSeed
            : field == &BaseElement::para0               ? &StoredCell::para0
            : field == &BaseElement::para1               ? &StoredCell::para1
            : field == &BaseElement::para2               ? &StoredCell::para2
            : field == &BaseElement::para3               ? &StoredCell::para3
            : field == &BaseElement::para4               ? &StoredCell::para4
            : field == &BaseElement::para5               ? &StoredCell::para5
            : field == &BaseElement::para6               ? &StoredCell::para6
            : field == &BaseElement::para7               ? &StoredCell::para7
            : field == &BaseElement::para8               ? &StoredCell::para8
                                                         : &StoredCell::paraConductivity;
    }
#ifdef GRID_CHECK_HELD_COPY
    // Checks (in the sanitizer build) the claim of a caller that the board holds the visited
    // copy but for the `Changed` fields.
    template <int32_t BaseElement::*... Changed>
    void CheckHeldCopy() const
    {
        BaseElement claimed = visited;
        const BaseElement stored = CellRecord::Get(job_.cells[index_], job_.farCodes[index_], index_, width_, y_);
        ((claimed.*Changed = stored.*Changed), ...);
        if (!(claimed == stored)) {
            std::fprintf(stderr, "VisitContext: the board does not hold the visited copy of cell %d (kind %d)\n",
                index_, static_cast<int32_t>(visited.elementType));
            std::abort();
        }
    }
#endif
    // Whether every ring neighbour of the visited cell is on the board.
    bool RingOnBoard() const
    {
        return static_cast<uint32_t>(x_ - ringReach_) < static_cast<uint32_t>(ringInnerWidth_) &&
            static_cast<uint32_t>(y_ - ringReach_) < static_cast<uint32_t>(ringInnerHeight_);
    }
    // The visited copy's position becomes that of cell n (the copy has moved there).
    [[gnu::always_inline]] void MoveVisitedTo(int32_t n)
    {
        const int32_t row = RowOf(n);
        visited.SetPosMatrix(n - row * width_, row);
    }
    // After a swap: the visited copy's slot follows it to its new place, and the slot of the
    // record `moved` (which came to the visit position) follows that record.
    [[gnu::always_inline]] void FollowSwappedSlots(const StoredCell& moved)
    {
        FollowObjectSlot(visited);
        if (HoldsObjectSlot(moved)) [[unlikely]] {
            MoveObjectSlot(moved.para1, x_, y_);
        }
    }
    int32_t RowOf(int32_t n) const
    {
        return static_cast<int32_t>((static_cast<uint64_t>(n) * rowMagic_) >> rowShift_);
    }
    static bool HoldsObjectSlot(const StoredCell& cell)
    {
        const auto sinceBomb = static_cast<uint32_t>(cell.kind - static_cast<int32_t>(ElementType::bomb));
        return sinceBomb < 3u && IsObjectSlot(cell.para1);
    }
    // Every store of a copy goes through here: a slot-owning cell overwritten by a record that
    // does not own the same slot (destroyed or re-typed by any rule) frees its slot.
    void Overwrite(int32_t n, const BaseElement& record)
    {
        const StoredCell& old = job_.cells[n];
        if (HoldsObjectSlot(old) && !(HoldsObjectSlot(record) && record.para1 == old.para1)) [[unlikely]] {
            FreeObjectSlot(old.para1);
        }
        Write(n, record);
    }
    void Write(int32_t n, const BaseElement& record)
    {
        CellRecord::Put(job_.cells[n], job_.farCodes[n], record);
        job_.NoteWrite(n, record);
    }

    TranformationTileJob& job_;
    // The board's size, kept here: read through the job it is one load more at every neighbour.
    const int32_t width_;
    const int32_t height_;
    int32_t step_ = 0;
    int32_t index_ = 0;
    int32_t x_ = 0;
    int32_t y_ = 0;
    int32_t neighbourIndex_ = 0;
    uint64_t rowMagic_ = 1;
    int32_t rowShift_ = 0;
    int32_t ringSteps_[8] = {};
    int32_t ringReach_ = 0;
    int32_t ringInnerWidth_ = 0; // none without a ring
    int32_t ringInnerHeight_ = 0;

public:
    XorShift32 VisitRandom;
};
