#pragma once
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

// A small map that keeps its entries in insertion order (the game's tables are iterated in the
// order they were filled). Lookup is linear: the tables hold a few dozen entries at most.
template <class K, class V>
class OrderedMap {
public:
    using value_type = std::pair<K, V>;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> items) {
        for (const auto& it : items) Add(it.first, it.second);
    }

    // Adds a new key; a key that is already present is a caller error.
    void Add(const K& key, const V& value) {
        if (Contains(key)) throw std::invalid_argument("OrderedMap: key added twice");
        entries_.emplace_back(key, value);
    }
    bool Contains(const K& key) const { return Find(key) != nullptr; }
    const V* Find(const K& key) const {
        for (const auto& e : entries_) {
            if (e.first == key) return &e.second;
        }
        return nullptr;
    }
    V* Find(const K& key) {
        for (auto& e : entries_) {
            if (e.first == key) return &e.second;
        }
        return nullptr;
    }
    // A missing key is a run-time error.
    const V& at(const K& key) const {
        if (const V* v = Find(key)) return *v;
        throw std::out_of_range("OrderedMap: missing key");
    }
    V& operator[](const K& key) {
        if (V* v = Find(key)) return *v;
        entries_.emplace_back(key, V{});
        return entries_.back().second;
    }
    bool Remove(const K& key) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->first == key) {
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<value_type> entries_;
};
