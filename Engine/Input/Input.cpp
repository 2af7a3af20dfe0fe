/*
 * Turns raw input events into pointer, touch and key state that stays fixed for one frame. Update
 * first expires what lasted a single frame, then gathers the held back, queued and polled events
 * and feeds them to Apply, which either changes the shared State or refuses an event that would
 * hide an earlier change. From the first refusal on, the rest waits for the next Update. The query
 * functions read that State without locking, so feeding, updating and reading belong on one
 * thread.
 */
#include "Engine/Input/Input.h"

#include <algorithm>
#include <array>

namespace Engine {
namespace {
constexpr int kKeys = static_cast<int>(KeyCode::Count);

struct State {
    std::vector<Touch> touches;
    std::vector<InputEvent> queue;
    std::vector<InputEvent> deferred;
    std::vector<InputEvent> polled;
    // The events of the Update in progress. Like polled it is a member rather than a local, so its
    // capacity carries over from frame to frame.
    std::vector<InputEvent> work;
    std::array<bool, kKeys> held{};
    std::array<bool, kKeys> down{};
    std::array<bool, kKeys> up{};
    InputSource* source = nullptr;
    glm::vec2 mouse{0, 0};
    int primaryId = -1;
    bool gyro = false;
    bool primaryDown = false, primaryHeld = false, primaryUp = false;
    State() {
        touches.reserve(16);
        queue.reserve(64);
        deferred.reserve(64);
        polled.reserve(64);
        work.reserve(64);
    }
};
// Built on first use, so other static objects can reach it while they are being constructed.
State& S() {
    static State s;
    return s;
}

// The pointer leads into the touches vector, so it holds only until a touch is added or erased.
Touch* Find(int id) {
    for (auto& t : S().touches) {
        if (t.fingerId == id) return &t;
    }
    return nullptr;
}

bool Ending(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }

// Returns false when the event must wait for the next frame.
bool Apply(const InputEvent& e) {
    State& s = S();
    switch (e.kind) {
        case InputEvent::Kind::PointerDown: {
            Touch* t = Find(e.pointerId);
            // The finger came down again in the frame it lifted. The old touch must stay visible
            // as ended, and the next Update erases it before this press is tried again.
            if (t && Ending(*t)) return false;
            if (t) return true;
            s.touches.push_back({e.pointerId, e.position, {0, 0}, TouchPhase::Began});
            // The first finger down drives the mouse button. Later fingers do not take over while
            // it is held, and after it lifts only a new press can become primary.
            if (s.primaryId < 0) {
                s.primaryId = e.pointerId;
                s.primaryDown = true;
                s.primaryHeld = true;
            }
            if (s.primaryId == e.pointerId) s.mouse = e.position;
            return true;
        }
        case InputEvent::Kind::PointerMove: {
            Touch* t = Find(e.pointerId);
            if (t && Ending(*t)) return false;
            if (t) {
                // Several moves in one frame add up: from x 10 to 14 and then to 20 gives 4 + 6 =
                // 10.
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                // A touch that starts and moves in the same frame keeps Began, or readers would
                // miss its start.
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            }
            // With no primary finger, pointer 0 still moves the mouse position, which gives
            // hovering without a press.
            if (s.primaryId == e.pointerId || (s.primaryId < 0 && e.pointerId == 0)) s.mouse = e.position;
            return true;
        }
        case InputEvent::Kind::PointerUp:
        case InputEvent::Kind::PointerCancel: {
            Touch* t = Find(e.pointerId);
            if (!t) return true;
            // A press and release queued together show Began in one frame and Ended in the next;
            // the Update after that drops the touch.
            if (t->phase == TouchPhase::Began || Ending(*t)) return false;
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            t->phase = e.kind == InputEvent::Kind::PointerUp ? TouchPhase::Ended : TouchPhase::Canceled;
            if (s.primaryId == e.pointerId) {
                s.primaryUp = true;
                s.primaryHeld = false;
                s.mouse = e.position;
            }
            return true;
        }
        case InputEvent::Kind::KeyDown: {
            const int k = static_cast<int>(e.key);
            // Values outside the arrays, and 0, are consumed without effect, so they never block
            // the queue.
            if (k <= 0 || k >= kKeys) return true;
            if (s.up[k]) return false;
            // A repeated key down while the key is held changes nothing, so GetKeyDown reports one
            // frame per press.
            if (!s.held[k]) {
                s.held[k] = true;
                s.down[k] = true;
            }
            return true;
        }
        case InputEvent::Kind::KeyUp: {
            const int k = static_cast<int>(e.key);
            if (k <= 0 || k >= kKeys) return true;
            if (s.down[k]) return false;
            if (s.held[k]) {
                s.held[k] = false;
                s.up[k] = true;
            }
            return true;
        }
    }
    return true;
}
} // namespace

void Input::Update() {
    State& s = S();
    // Ended touches have been readable for a whole frame by now. They must go before events are
    // applied, since Apply refuses a press for an id that is still ending.
    std::erase_if(s.touches, [](const Touch& t) { return Ending(t); });
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    // Reads primaryUp before the next line clears it. The id outlives the release by a frame, so a
    // new finger in that frame does not become primary.
    if (s.primaryUp) s.primaryId = -1;
    s.primaryDown = s.primaryUp = false;
    s.down.fill(false);
    s.up.fill(false);

    if (s.source) {
        s.polled.clear();
        s.source->Poll(s.polled);
        s.queue.insert(s.queue.end(), s.polled.begin(), s.polled.end());
    }
    // Events held back last frame come first, in their order.
    s.work.clear();
    // The swap leaves deferred empty, so the loop can fill it again while it walks work.
    s.work.swap(s.deferred);
    s.work.insert(s.work.end(), s.queue.begin(), s.queue.end());
    s.queue.clear();
    bool blocked = false;
    for (const auto& e : s.work) {
        // Once one event waits, later ones wait too, so their order holds.
        if (blocked || !Apply(e)) {
            blocked = true;
            s.deferred.push_back(e);
        }
    }
    s.work.clear();
}

void Input::QueueEvent(const InputEvent& e) { S().queue.push_back(e); }
void Input::SetSource(InputSource* source) { S().source = source; }
InputSource* Input::source() { return S().source; }
bool Input::acceptsDeviceEvents() { return S().source == nullptr; }

// Drops pending events and all pointer and key state, but keeps the source and the gyro setting.
void Input::Reset() {
    State& s = S();
    s.touches.clear();
    s.queue.clear();
    s.deferred.clear();
    s.held.fill(false);
    s.down.fill(false);
    s.up.fill(false);
    s.mouse = {0, 0};
    s.primaryId = -1;
    s.primaryDown = s.primaryHeld = s.primaryUp = false;
}

bool Input::GetMouseButtonDown(int button) { return button == 0 && S().primaryDown; }
bool Input::GetMouseButton(int button) { return button == 0 && S().primaryHeld; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().primaryUp; }
glm::vec3 Input::mousePosition() { return {S().mouse.x, S().mouse.y, 0.0f}; }
int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int index) {
    const auto& t = S().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) return {};
    return t[index];
}
const std::vector<Touch>& Input::touches() { return S().touches; }
bool Input::gyroEnabled() { return S().gyro; }
void Input::SetGyroEnabled(bool on) { S().gyro = on; }

bool Input::GetKeyDown(KeyCode key) { return S().down[static_cast<int>(key)]; }
bool Input::GetKey(KeyCode key) { return S().held[static_cast<int>(key)]; }
bool Input::GetKeyUp(KeyCode key) { return S().up[static_cast<int>(key)]; }

} // namespace Engine
