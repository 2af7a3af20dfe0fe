/*
 * Keeps queues of prepared draws, one for each pair of bounds, and hands them out first in, first
 * out. Queue appends, Take removes from the front, and a shared counter follows both so that a
 * draw with nothing queued costs one test. Nothing here is locked.
 */
#include "Engine/Core/RandomScript.h"

#include <deque>
#include <map>
#include <utility>

namespace Engine {

namespace {

struct Script {
    // Keyed by the exact bounds: values queued for (0, 10) never answer a draw of (0, 9).
    std::map<std::pair<int, int>, std::deque<int>> ints;
    std::map<std::pair<float, float>, std::deque<float>> reals;
    // The sum of all queue sizes in both maps; whatever changes a queue must change this too.
    int pending = 0;
};

Script& State() {
    static Script s;
    return s;
}

template <class Map, class Key, class T>
bool TakeFrom(Map& map, const Key& key, T& value) {
    Script& s = State();
    if (s.pending == 0) return false;  // the usual case: one test of a counter
    auto it = map.find(key);
    if (it == map.end() || it->second.empty()) return false;
    value = it->second.front();
    it->second.pop_front();
    --s.pending;
    return true;
}

} // namespace

// Repeated calls add up: {1, 2} and then {3} come out as 1, 2, 3. Values are not checked against
// the bounds.
void RandomScript::Queue(int minInclusive, int maxExclusive, std::initializer_list<int> values) {
    auto& q = State().ints[{minInclusive, maxExclusive}];
    q.insert(q.end(), values.begin(), values.end());
    State().pending += int(values.size());
}

void RandomScript::Queue(float minInclusive, float maxInclusive, std::initializer_list<float> values) {
    auto& q = State().reals[{minInclusive, maxInclusive}];
    q.insert(q.end(), values.begin(), values.end());
    State().pending += int(values.size());
}

// Replaces the whole state, so queues and counter are reset together.
void RandomScript::Clear() { State() = Script{}; }

int RandomScript::Pending() { return State().pending; }

bool RandomScript::Take(int minInclusive, int maxExclusive, int& value) {
    return TakeFrom(State().ints, std::pair{minInclusive, maxExclusive}, value);
}

bool RandomScript::Take(float minInclusive, float maxInclusive, float& value) {
    return TakeFrom(State().reals, std::pair{minInclusive, maxInclusive}, value);
}

} // namespace Engine
