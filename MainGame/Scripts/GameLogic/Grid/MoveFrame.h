#pragma once

#include <cstdint>

#include "MainGame/Scripts/GameLogic/Grid/CellSummary.h"
#include "MainGame/Scripts/GameLogic/Grid/GravityDirection.h"
#include "MainGame/Scripts/GameLogic/Grid/VisitContext.h"

// The movement test of one visit, with what it reads held as locals: the visit position, the
// board's size, the gravity table, the cell summaries and the visited cell's density. Read
// through the visit context each of them is loaded again after every store, since a store to a
// cell may alias them; a step that names several neighbours keeps them in registers instead.
// The tests are the toolkit's (Neighbour, CanDisplace), valid while the visited density stays.
class MoveFrame {
public:
    explicit MoveFrame(const VisitContext& ctx)
        : summaries_(ctx.Job().cellSummaries),
          nearby_(ctx.Job().nearbyIndexs),
          x_(ctx.X()),
          y_(ctx.Y()),
          width_(ctx.Width()),
          height_(ctx.Height()),
          density_(ctx.visited.density)
    {
    }

    int32_t X() const { return x_; }
    int32_t Y() const { return y_; }
    Vector2Int Offset(GravityDirection direction) const { return nearby_[static_cast<int32_t>(direction)]; }
    const CellSummary& Summary(int32_t n) const { return summaries_[n]; }

    // VisitContext::IndexAt.
    int32_t IndexAt(int32_t px, int32_t py) const
    {
        if (static_cast<uint32_t>(px) >= static_cast<uint32_t>(width_) ||
            static_cast<uint32_t>(py) >= static_cast<uint32_t>(height_)) {
            return VisitContext::kOffBoard;
        }
        return px + py * width_;
    }
    // VisitContext::Neighbour.
    int32_t Neighbour(GravityDirection direction) const
    {
        const Vector2Int offset = Offset(direction);
        return IndexAt(x_ + offset.x, y_ + offset.y);
    }
    // VisitContext::CanDisplace.
    bool CanDisplace(int32_t n) const
    {
        if (n < 0) {
            return false;
        }
        const CellSummary& other = summaries_[n];
        return other.density < density_ && !other.solid;
    }
    // The neighbour in `direction` when the visited cell can displace it, else kOffBoard.
    int32_t Displaceable(GravityDirection direction) const
    {
        const int32_t n = Neighbour(direction);
        return CanDisplace(n) ? n : VisitContext::kOffBoard;
    }

private:
    const CellSummary* summaries_;
    const Vector2Int* nearby_;
    int32_t x_;
    int32_t y_;
    int32_t width_;
    int32_t height_;
    int32_t density_;
};
