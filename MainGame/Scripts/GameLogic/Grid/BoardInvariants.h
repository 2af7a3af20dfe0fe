#pragma once

#include <string>

class GridBoard;

// What must hold of a board between passes, checked against its structures as they are: the
// records, the kind bytes and cell summaries kept beside them, the visit permutation and the
// object slots. Kept apart from the board so that a change of its memory layout changes only
// this check.
class BoardInvariants {
public:
    // An empty text when every invariant holds; else the first breach, naming the cell (index
    // and position) or slot and the field.
    static std::string Check(const GridBoard& board);
};
