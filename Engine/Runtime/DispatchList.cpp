/*
 * Keeps behaviours for one step in a flat vector, each behaviour storing its own index in slot_,
 * with -1 for absent, so adding, removing and looking up need no search. Remove only nulls the
 * entry; Compact closes the gaps and must wait until no index walk is running.
 */
#include "Engine/Runtime/DispatchList.h"

#include "Engine/Core/Check.h"

#include "Engine/Scene/Behaviour.h"

namespace Engine {

// Behaviour::slot_ is private; the runtime reaches it through this accessor.
class DispatchSlots {
public:
    static int32_t& Of(Behaviour* b, int slot) { return b->slot_[slot]; }
};

void DispatchList::Add(Behaviour* b) {
    int32_t& pos = DispatchSlots::Of(b, slot_);
    if (pos >= 0) return;
    pos = static_cast<int32_t>(items_.size());
    items_.push_back(b);
    ++live_;
}

void DispatchList::Remove(Behaviour* b) {
    int32_t& pos = DispatchSlots::Of(b, slot_);
    if (pos < 0) return;
    GAME_ASSERT(static_cast<size_t>(pos) < items_.size() && items_[pos] == b);
    items_[pos] = nullptr;
    pos = -1;
    --live_;
    holes_ = true;
}

bool DispatchList::Contains(const Behaviour* b) const {
    return DispatchSlots::Of(const_cast<Behaviour*>(b), slot_) >= 0;
}

// Order is kept: [A, null, C] becomes [A, C], and C's stored position goes from 2 to 1.
void DispatchList::Compact() {
    if (!holes_) return;
    size_t w = 0;
    for (size_t r = 0; r < items_.size(); ++r) {
        if (Behaviour* b = items_[r]) {
            DispatchSlots::Of(b, slot_) = static_cast<int32_t>(w);
            items_[w++] = b;
        }
    }
    items_.resize(w);
    GAME_ASSERT(static_cast<int>(w) == live_);
    holes_ = false;
}

void DispatchList::Clear() {
    for (Behaviour* b : items_) {
        if (b) DispatchSlots::Of(b, slot_) = -1;
    }
    items_.clear();
    live_ = 0;
    holes_ = false;
}

} // namespace Engine
