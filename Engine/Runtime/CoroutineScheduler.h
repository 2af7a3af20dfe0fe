#pragma once
#include <memory>
#include <vector>

#include "Engine/Scene/Routine.h"

namespace Engine {

class Behaviour;

// Runs routines in start order: once per frame in the routine phase, and end-of-frame waits
// after drawing. A routine stopped while it runs goes on to its next wait and ends there.
class CoroutineScheduler {
public:
    ~CoroutineScheduler();

    std::shared_ptr<detail::RoutineState> Start(Behaviour* host, Routine routine);
    // Starts `child` for a routine that awaits it directly; false when it ended at once.
    bool StartNested(detail::RoutineState* parent, detail::RoutineHandle child);
    void Stop(detail::RoutineState* state);
    void StopAll(Behaviour* host);

    void ResumeFrame();
    void ResumeEndOfFrame();
    void Clear();
    size_t count() const { return routines_.size(); }

    void QueueEndOfFrame(detail::RoutineState* state);

private:
    void Resume(detail::RoutineState* state);
    void AfterResume(detail::RoutineState* state);
    void Finish(detail::RoutineState* state);
    void Destroy(detail::RoutineState* state);
    bool Ready(const detail::RoutineState& s) const;
    void Compact();

    std::vector<std::shared_ptr<detail::RoutineState>> routines_;
    std::vector<std::shared_ptr<detail::RoutineState>> endOfFrame_;
    std::vector<std::shared_ptr<detail::RoutineState>> endOfFrameRunning_;
    bool ended_ = false;  // some entries ended: squeeze them out after the pass
    int walking_ = 0;
};

} // namespace Engine
