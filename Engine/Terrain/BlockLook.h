#pragma once
#include "Engine/Render/Color.h"
#include "Engine/Resources/FieldVisitor.h"

namespace Engine {

// How one block id is drawn: a vertex colour, and a tile of the material's atlas texture when
// `tile` is 0 or more (tiles counted row by row from the lower left).
struct BlockLook {
    Color color = Color::white();
    int tile = -1;

    void VisitFields(FieldVisitor& v) {
        v.Field("color", color);
        v.Field("tile", tile);
    }
};

// The look of an id that has none: loud enough to be seen.
inline const BlockLook kFallbackLook{{1, 0, 1, 1}, -1};

} // namespace Engine
