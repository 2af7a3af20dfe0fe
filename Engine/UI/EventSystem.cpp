/*
 * Turns the frame's touches into enter, exit, press, drag and click events for UI objects. Process
 * updates the layout, finds the graphic under each touch and sends it through Hover, Press, Move
 * and Release according to its phase. Each finger has a Pointer record that carries the pressed,
 * dragged and hovered objects from frame to frame, and it is dropped once the finger is missing
 * from the touches. The selected object is shared by all fingers.
 */
#include "Engine/UI/EventSystem.h"

#include <glm/geometric.hpp>

#include "Engine/Input/Input.h"
#include "Engine/UI/EventHandlers.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/UISystem.h"

namespace Engine {
namespace {
struct Pointer {
    int id;
    bool live;
    PointerEventData data;
};
struct State {
    std::vector<Pointer> pointers;
    ObjectRef<GameObject> selected;
    // Room for 16 pointers up front, so adding one does not move the others until that is used up.
    State() { pointers.reserve(16); }
};
State& S() {
    static State s;
    return s;
}

// Finds the finger's record or adds a fresh one. The reference points into the vector, so don't
// keep it across frames.
Pointer& Get(int id) {
    for (auto& p : S().pointers) {
        if (p.id == id) return p;
    }
    S().pointers.push_back({id, false, {}});
    return S().pointers.back();
}

GameObject* HitObject(glm::vec2 pos) {
    Graphic* g = UISystem::Raycast(pos);
    return g ? g->gameObject() : nullptr;
}

// Enter and exit follow the object under the pointer (and its parents that handle them).
void Hover(PointerEventData& e, GameObject* hit) {
    GameObject* now = hit ? EventSystem::GetEventHandler<IPointerEnterHandler>(hit) : nullptr;
    GameObject* before = e.pointerEnter.Get();
    if (now == before) return;
    if (before) {
        if (GameObject* exit = EventSystem::GetEventHandler<IPointerExitHandler>(before)) {
            EventSystem::Execute<IPointerExitHandler>(exit, [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
        }
    }
    // Set between the two calls: exit handlers still find the old object in pointerEnter, enter
    // handlers find the new one.
    e.pointerEnter = now;
    if (now) EventSystem::Execute<IPointerEnterHandler>(now, [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
}

// Records where and on what the press began. The press object and the drag object are looked up
// separately, so a button inside a scroll view can hold the press while the view holds the drag.
void Press(PointerEventData& e, GameObject* hit) {
    e.pressPosition = e.position;
    e.rawPointerPress = hit;
    e.eligibleForClick = true;
    e.dragging = false;
    e.used = false;
    GameObject* press = EventSystem::ExecuteHierarchy<IPointerDownHandler>(
        hit, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    // With no taker for the down event, an object that only handles clicks still becomes the
    // pressed one, which Release needs for the click.
    if (!press) press = EventSystem::GetEventHandler<IPointerClickHandler>(hit);
    e.pointerPress = press;
    GameObject* drag = EventSystem::GetEventHandler<IDragHandler>(hit);
    e.pointerDrag = drag;
    if (drag) {
        EventSystem::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
    }
}

void Move(PointerEventData& e) {
    GameObject* drag = e.pointerDrag.Get();
    if (!drag) return;
    // Measured from the press position, not from the last frame, so slow movement adds up. With a
    // threshold of 10, a press at (100, 100) starts dragging at (106, 108).
    if (!e.dragging && glm::length(e.position - e.pressPosition) >= EventSystem::dragThreshold) {
        e.dragging = true;
        EventSystem::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        GameObject* press = e.pointerPress.Get();
        if (press && press != drag) {
            // A drag on a scroll view takes the pointer from the button it started on.
            EventSystem::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
            e.eligibleForClick = false;
            e.pointerPress.Reset();
            e.rawPointerPress.Reset();
        }
    }
    // Not an else: the frame that begins the drag also delivers its first OnDrag if the finger
    // moved.
    if (e.dragging && e.delta != glm::vec2(0)) {
        EventSystem::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(e); });
    }
}

void Release(PointerEventData& e, GameObject* hit) {
    if (GameObject* press = e.pointerPress.Get()) {
        EventSystem::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        // The release may land on a different child than the press, as long as both lead to the
        // same click handler. When the press and drag objects are one, a drag does not cancel the
        // click.
        GameObject* clickHandler = EventSystem::GetEventHandler<IPointerClickHandler>(hit);
        if (e.eligibleForClick && clickHandler == press) {
            ++e.clickCount;
            EventSystem::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
        }
    }
    if (e.dragging) {
        if (GameObject* drag = e.pointerDrag.Get()) {
            EventSystem::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
        }
    }
    e.pointerPress.Reset();
    e.rawPointerPress.Reset();
    e.pointerDrag.Reset();
    e.dragging = false;
    e.eligibleForClick = false;
}
} // namespace

float EventSystem::dragThreshold = 10.0f;

void EventSystem::Process() {
    // Layout comes first so that the raycasts below test this frame's rectangles.
    UISystem::UpdateLayout();
    // Every record starts as gone; the touches seen below mark theirs live, and the rest are
    // cleaned up at the end.
    for (auto& p : S().pointers) p.live = false;
    for (const Touch& t : Input::touches()) {
        Pointer& p = Get(t.fingerId);
        p.live = true;
        PointerEventData& e = p.data;
        e.pointerId = t.fingerId;
        e.delta = t.deltaPosition;
        e.position = t.position;
        GameObject* hit = HitObject(t.position);
        e.pointerCurrentRaycast = hit;
        const bool ending = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        // An ending touch skips this, so it does not enter a new object just to leave it again.
        if (!ending) Hover(e, hit);
        switch (t.phase) {
            case TouchPhase::Began:
                Press(e, hit);
                // A touch on empty space leaves the selection as it was.
                if (hit) S().selected = e.pointerPress.Get() ? e.pointerPress.Get() : hit;
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary: Move(e); break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                // The last movement is handled before the release, so a drag gets it before
                // OnEndDrag.
                Move(e);
                // A canceled touch still sends the up and end-drag events, but passes no object to
                // release over.
                Release(e, t.phase == TouchPhase::Ended ? hit : nullptr);
                Hover(e, nullptr);  // a lifted finger is over nothing
                break;
        }
    }
    for (auto& p : S().pointers) {
        // A finger that vanished without an ending phase still gets its exit event before its
        // record is erased.
        if (!p.live) Hover(p.data, nullptr);
    }
    std::erase_if(S().pointers, [](const Pointer& p) { return !p.live; });
}

// A negative id asks about the mouse position. An id that matches no current touch returns false.
bool EventSystem::IsPointerOverGameObject(int pointerId) {
    glm::vec2 pos;
    if (pointerId < 0) {
        pos = glm::vec2(Input::mousePosition());
    } else {
        bool found = false;
        for (const Touch& t : Input::touches()) {
            if (t.fingerId == pointerId) {
                pos = t.position;
                found = true;
            }
        }
        if (!found) return false;
    }
    return UISystem::Raycast(pos) != nullptr;
}

// Two or more touches return false, even when none of them is over the UI.
bool EventSystem::IsSingleTouchOffUI() {
    if (Input::touchCount() != 1) return false;
    return !IsPointerOverGameObject(Input::GetTouch(0).fingerId);
}

GameObject* EventSystem::currentSelectedGameObject() { return S().selected.Get(); }

// Forgets all pointers and the selection without sending up, end-drag or exit events.
void EventSystem::Reset() {
    S().pointers.clear();
    S().selected.Reset();
}

} // namespace Engine
