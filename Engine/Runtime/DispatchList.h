#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

class Behaviour;

// A flat list of behaviours for one step. Removal leaves a hole (safe while a callback walks the
// list); holes are squeezed out once no walk is running. Each behaviour keeps its position.
class DispatchList {
public:
    explicit DispatchList(int slot) : slot_(slot) {}
    void Add(Behaviour* b);
    void Remove(Behaviour* b);
    bool Contains(const Behaviour* b) const;
    void Compact();
    void Clear();
    size_t size() const { return items_.size(); }
    Behaviour* operator[](size_t i) const { return items_[i]; }
    int liveCount() const { return live_; }
    int slot() const { return slot_; }

private:
    int slot_;
    int live_ = 0;
    bool holes_ = false;
    std::vector<Behaviour*> items_;
};

} // namespace Engine
