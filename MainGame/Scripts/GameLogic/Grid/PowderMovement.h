#pragma once

class VisitContext;

// The movement that ends every powder visit still running: re-read the visited cell, count
// down the fall (para0) and slide (para1) timers, then FallStep and SlideStep with SandConfig.
void PowderMovement(VisitContext& ctx);
