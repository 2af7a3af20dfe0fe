/*
 * Plays one pass over the board in the plainest way, for comparison with the optimised one.
 * RunReferencePass follows the shuffled visit order and runs either a literal rule on a
 * ReferenceVisit or the table's rule on a VisitContext. Literal rules change copies of the
 * records, which reach the board only through Write. Draws must match the pass in order and
 * number, since one more or less alters the rest of that visit.
 */
#include "Tests/Sandbox/ReferencePass.h"

#include "MainGame/Scripts/ElementConfig/SandConfig.h"
#include "MainGame/Scripts/GameLogic/Grid/MatrixUltilFunction.h"
#include "MainGame/Scripts/GameLogic/Grid/RuleTable.h"
#include "MainGame/Scripts/GameLogic/Grid/VisitContext.h"

namespace {

// One xorshift step. Zero stays zero, so a stream started from 0 would draw min each time.
uint32_t Step(uint32_t s)
{
    s = s ^ (s << 13);
    s = s ^ (s >> 17);
    s = s ^ (s << 5);
    return s;
}

// The state of one visit. RunReferencePass fills it by position, so the order of the fields
// matters.
struct ReferenceVisit {
    TranformationTileJob& job;
    int32_t index;
    int32_t x;
    int32_t y;
    uint32_t word;
    BaseElement visited;
    BaseElement neighbour;
    int32_t neighbourIndex = -1;

    int32_t DrawInt(int32_t min, int32_t max)
    {
        // Scales the word into the range, with max left out: for 0 to 100, the word 0x80000000
        // gives 50. The product needs 64 bits because its upper half is the result.
        const uint64_t product = static_cast<uint64_t>(static_cast<uint32_t>(max - min)) * word;
        const int32_t result = min + static_cast<int32_t>(product >> 32);
        word = Step(word);
        return result;
    }

    bool Inside(Vector2Int offset) const
    {
        return MatrixUltilFunction::CheckTileInsideMatrix(x, y, job.width, job.height, offset);
    }
    // Valid only after Inside: from the last column, an offset of +1 would land in the next row.
    int32_t IndexOf(Vector2Int offset) const { return (x + offset.x) + (y + offset.y) * job.width; }

    bool CanDisplace(int32_t n) const
    {
        const BaseElement other = job.Record(n);
        return other.density < visited.density && other.substanceState != SubstanceState::Solid;
    }

    // The pass dispatches on the board's cell summaries; every write keeps them in step, so that
    // the rules borrowed from the pass see the board as it is.
    void Write(int32_t n, const BaseElement& record) { job.Put(n, record); }

    void StoreVisited() { Write(index, visited); }

    // Must be the last step of a rule, as index, x and y still name the cell the grain has left.
    void SwapWithNeighbour(int32_t n)
    {
        neighbour = job.Record(n);
        neighbourIndex = n;
        const int32_t nx = neighbour.x;
        const int32_t ny = neighbour.y;
        visited.SetPosMatrix(nx, ny);
        neighbour.SetPosMatrix(x, y);
        Write(n, visited);
        Write(index, neighbour);
    }
};

// The powder movement: count both timers down, fall when the fall timer ran out, then slide
// when the slide timer ran out.
void ReferencePowder(ReferenceVisit& v)
{
    const Vector2Int down = v.job.nearbyIndexs[3];
    const Vector2Int downLeft = v.job.nearbyIndexs[6];
    const Vector2Int downRight = v.job.nearbyIndexs[7];

    v.visited = v.job.Record(v.index);
    v.visited.para0 = v.visited.para0 - 1;
    v.visited.para1 = v.visited.para1 - 1;
    v.StoreVisited();

    if (v.visited.para0 <= 0) {
        v.visited.para0 = v.DrawInt(SandConfig::MinDelayFall, SandConfig::MaxDelayFall);
        // Stored before the fall is tried, so a blocked grain keeps its new timer.
        v.StoreVisited();
        if (v.Inside(down) && v.CanDisplace(v.IndexOf(down))) {
            v.SwapWithNeighbour(v.IndexOf(down));
            return;
        }
    }
    if (v.visited.para1 > 0) {
        return;
    }
    v.visited.para1 = SandConfig::DelayMoveDiagonal;
    v.StoreVisited();
    // One draw settles both sides: below 50 tries left first, and the other side needs no second
    // draw.
    const int32_t p = v.DrawInt(0, 100);
    const Vector2Int first = p < 50 ? downLeft : downRight;
    const Vector2Int second = p < 50 ? downRight : downLeft;
    if (v.Inside(first) && v.CanDisplace(v.IndexOf(first))) {
        v.SwapWithNeighbour(v.IndexOf(first));
        return;
    }
    if (v.Inside(second) && v.CanDisplace(v.IndexOf(second))) {
        v.SwapWithNeighbour(v.IndexOf(second));
    }
}

// Kinds with a literal rule; null means "use the pass's own rule".
using ReferenceRule = void (*)(ReferenceVisit&);

ReferenceRule FindReferenceRule(ElementType type)
{
    switch (type) {
    case ElementType::diamond:
    case ElementType::brick:
    case ElementType::slakedLime:
        // An empty rule differs from null: these kinds do nothing, and the table is not asked.
        return [](ReferenceVisit&) {};
    case ElementType::sand:
        return ReferencePowder;
    default:
        return nullptr;
    }
}

} // namespace

void RunReferencePass(GridBoard& board, int32_t rdNumber)
{
    TranformationTileJob job = board.MakeJob();
    job.rdNumber = rdNumber;
    const int32_t n = job.width * job.height;
    if (n < 1) {
        return;
    }
    const RuleTable& table = RuleTable::Default();
    for (int32_t i = 0; i < n; ++i) {
        // Shifts the shuffled order by the frame number: with n = 12, rdNumber = 5 and entry 10,
        // cell 15 % 12 = 3 is visited.
        const int32_t index = (rdNumber + job.shuffleIndexs[i]) % n;
        const BaseElement record = job.Record(index);
        const ElementType kind = record.elementType;
        if (static_cast<int32_t>(kind) < 1 || static_cast<int32_t>(kind) > 93) {
            continue;
        }
        if (ReferenceRule rule = FindReferenceRule(kind)) {
            // The stream is seeded by the place i in the visit order, not by the cell index.
            ReferenceVisit visit{job, index, record.x, record.y, Step(static_cast<uint32_t>(rdNumber + i)), record,
                BaseElement{}};
            rule(visit);
        } else if (RuleFn optimised = table.Get(kind)) {
            VisitContext ctx(job);
            ctx.Begin(i, index);
            optimised(ctx);
        }
    }
}
