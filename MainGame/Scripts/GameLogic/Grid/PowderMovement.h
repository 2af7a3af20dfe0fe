#pragma once

class VisitContext;

// The movement that ends every powder visit still running: re-read the visited cell, count
// down the fall (para0) and slide (para1) timers, then FallStep and SlideStep with SandConfig.
void PowderMovement(VisitContext& ctx);

// Sand's whole rule: the same movement straight after the pass began the visit (the visited
// copy is then still the board's cell, so it is not read again).
void SandRule(VisitContext& ctx);
