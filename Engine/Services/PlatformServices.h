#pragma once

namespace Engine {

// The platform services that complete their requests on the main thread: the frame loop polls
// them once per frame, before routines resume, so that no caller has to remember to.
class PlatformServices {
public:
    static void PollAll();
};

} // namespace Engine
