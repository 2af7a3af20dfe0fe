#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "MainGame/Scripts/GameLogic/Grid/ModelMatrixTile.h"

// The save slot's data file: one compact JSON object {"width":…,"height":…,"tiles":[…]}, each
// tile an object with the cell record's fields in declaration order, the colour as
// {"r","g","b","a"}, kinds and states as numbers and the flags as true / false. Players keep
// these files, so the text is written byte for byte the same on every build.
class BoardSaveFormat {
public:
    // Calls body(part) for every part in [0, parts), possibly at once, and returns when all are
    // done (the job system's parallel-for).
    using PartRunner = std::function<void(int parts, const std::function<void(int part)>& body)>;

    // Replaces `out` by the text of `model`, sized exactly before it is written.
    static void Write(const ModelMatrixTile& model, std::string& out);
    // The same text, measured and written in `parts` runs of tiles that `run` may spread over
    // threads.
    static void Write(const ModelMatrixTile& model, std::string& out, int parts, const PartRunner& run);

    // Reads the whole text into `out` and checks every value. Tolerant of white space, key
    // order, unknown keys, a missing key (its zero value) and a null value (the same); refuses
    // anything that does not parse, a kind outside 0 … 93, a state outside 0 … 4, a colour
    // channel outside 0 … 255 and a number that is not a 32-bit integer. On false, `error` says
    // what and at which byte, and `out` holds nothing useful.
    static bool Parse(std::string_view text, ModelMatrixTile& out, std::string& error);
};
