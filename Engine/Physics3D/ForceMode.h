#pragma once

namespace Engine {

// How a force added to a body turns into a change of velocity at the next fixed step:
// Force (N, spread over the step, divided by mass), Acceleration (spread over the step, mass
// ignored), Impulse (at once, divided by mass), VelocityChange (at once, mass ignored).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

} // namespace Engine
