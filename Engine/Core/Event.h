#pragma once
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace Engine {

// Identity of a handler, since std::function cannot be compared: an owner and a key
// (usually a member function). Two adds with the same identity are two occurrences.
struct HandlerKey {
    const void* owner = nullptr;
    uintptr_t key = 0;
    bool operator==(const HandlerKey&) const = default;

    template <class T, class M>
    static HandlerKey Of(const T* obj, M method) {
        HandlerKey k{obj, 0};
        static_assert(sizeof(M) >= sizeof(uintptr_t));
        std::memcpy(&k.key, &method, sizeof(uintptr_t));
        return k;
    }
};

// A multicast callback: handlers run in the order added; Remove takes out the last occurrence
// of an identity; a raise calls exactly the handlers present when it began, even when handlers
// add or remove others (or themselves) meanwhile. Raising allocates nothing.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    // Anonymous add: returns a token identity that Remove accepts.
    HandlerKey Add(Handler handler) {
        HandlerKey k{this, ++nextToken_};
        Add(k, std::move(handler));
        return k;
    }
    void Add(HandlerKey key, Handler handler) {
        entries_.push_back({key, std::move(handler), ++serial_, 0});
    }
    template <class T>
    void Add(T* obj, void (T::*method)(Args...)) {
        Add(HandlerKey::Of(obj, method), [obj, method](Args... a) { (obj->*method)(a...); });
    }
    template <class T>
    void Remove(T* obj, void (T::*method)(Args...)) {
        Remove(HandlerKey::Of(obj, method));
    }
    // Removes the last live occurrence; returns whether one was found.
    bool Remove(HandlerKey key) {
        for (size_t i = entries_.size(); i-- > 0;) {
            Entry& e = entries_[i];
            if (e.removed == 0 && e.key == key) {
                e.removed = ++serial_;
                if (raising_ == 0) Compact();
                return true;
            }
        }
        return false;
    }
    void Clear() {
        for (auto& e : entries_) {
            if (e.removed == 0) e.removed = ++serial_;
        }
        if (raising_ == 0) Compact();
    }

    bool HasHandlers() const {
        for (const auto& e : entries_) {
            if (e.removed == 0) return true;
        }
        return false;
    }
    int Count() const {
        int n = 0;
        for (const auto& e : entries_) n += e.removed == 0;
        return n;
    }
    explicit operator bool() const { return HasHandlers(); }

    void Invoke(Args... args) {
        const uint64_t start = serial_;
        const size_t count = entries_.size();
        ++raising_;
        struct Guard {
            Event* self;
            ~Guard() {
                if (--self->raising_ == 0) self->Compact();
            }
        } guard{this};
        for (size_t i = 0; i < count && i < entries_.size(); ++i) {
            // A deque keeps references valid while handlers append; nothing is erased mid-raise.
            Entry& e = entries_[i];
            if (e.added > start) continue;
            if (e.removed != 0 && e.removed <= start) continue;
            e.handler(args...);
        }
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Entry {
        HandlerKey key;
        Handler handler;
        uint64_t added;
        uint64_t removed;  // 0 while live; else the serial of its removal
    };
    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return e.removed != 0; });
    }

    std::deque<Entry> entries_;
    uint64_t serial_ = 0;
    uintptr_t nextToken_ = 0;
    int raising_ = 0;
};

} // namespace Engine
