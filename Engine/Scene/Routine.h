#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "Engine/Scene/AsyncOperation.h"

namespace Engine {

class Behaviour;

namespace detail {

enum class WaitKind : uint8_t { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, Condition, Routine, Operation };

struct RoutinePromise;

// One running routine. The scheduler lists them in start order; handles share them.
struct RoutineState : std::enable_shared_from_this<RoutineState> {
    std::coroutine_handle<RoutinePromise> handle;
    Behaviour* host = nullptr;
    WaitKind wait = WaitKind::None;
    bool conditionWanted = true;  // WaitUntil: resume when the condition is true; WaitWhile: false
    bool running = false;
    bool finished = false;
    bool stopped = false;
    double until = 0;
    std::function<bool()> condition;
    std::shared_ptr<RoutineState> awaited;       // routine waited for
    std::shared_ptr<RoutineState> nested;        // a routine awaited directly: it goes with this one
    RoutineState* waiter = nullptr;              // resumed at once when this one ends
    std::shared_ptr<AsyncOperation> operation;   // async load waited for
    bool ended() const { return finished || stopped; }
};

struct RoutinePromise {
    RoutineState* state = nullptr;
    std::exception_ptr error;

    auto get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
    // `co_yield nullptr` waits for the next frame.
    std::suspend_always yield_value(std::nullptr_t) noexcept {
        state->wait = WaitKind::NextFrame;
        return {};
    }
};

using RoutineHandle = std::coroutine_handle<RoutinePromise>;

// Starts a directly awaited routine on the awaiting routine's host; false when it already ended.
bool StartNested(RoutineHandle parent, RoutineHandle child);

} // namespace detail

// The return type of a routine: `Routine ieMove() { co_await WaitForSeconds{1}; }`.
class Routine {
public:
    using promise_type = detail::RoutinePromise;

    explicit Routine(detail::RoutineHandle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    detail::RoutineHandle Release() { return std::exchange(handle_, {}); }

    // `co_await ieOther()`: runs the other routine on this host and waits for its end; stopping
    // this routine stops it too.
    struct NestedAwaiter {
        detail::RoutineHandle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(detail::RoutineHandle parent) { return detail::StartNested(parent, child); }
        void await_resume() const noexcept {}
    };
    NestedAwaiter operator co_await() && { return {Release()}; }

private:
    detail::RoutineHandle handle_;
};

inline auto detail::RoutinePromise::get_return_object() {
    return Routine(RoutineHandle::from_promise(*this));
}

// A handle to a started routine (the game stores them as `corou`). Copyable; empty by default.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::shared_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
    explicit operator bool() const { return state_ != nullptr; }
    bool IsRunning() const { return state_ && !state_->ended(); }
    bool operator==(const Coroutine& o) const { return state_ == o.state_; }
    void Reset() { state_.reset(); }
    const std::shared_ptr<detail::RoutineState>& state() const { return state_; }

    // `co_await corou`: waits until that routine ends (finished or stopped).
    bool await_ready() const noexcept { return !IsRunning(); }
    void await_suspend(detail::RoutineHandle h) const noexcept {
        h.promise().state->wait = detail::WaitKind::Routine;
        h.promise().state->awaited = state_;
        if (!state_->waiter) state_->waiter = h.promise().state;
    }
    void await_resume() const noexcept {}

private:
    std::shared_ptr<detail::RoutineState> state_;
};

// --- Waits ---

// Resumes in the next frame's routine phase (every frame, also while paused).
struct WaitForNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineHandle h) const noexcept { h.promise().state->wait = detail::WaitKind::NextFrame; }
    void await_resume() const noexcept {}
};

// Seconds of game time: held while the time scale is 0.
struct WaitForSeconds {
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineHandle h) const noexcept;
    void await_resume() const noexcept {}
};

// Seconds of real time: runs on while the time scale is 0.
struct WaitForSecondsRealtime {
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineHandle h) const noexcept;
    void await_resume() const noexcept {}
};

// After drawing, at the end of the current frame.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineHandle h) const noexcept;
    void await_resume() const noexcept {}
};

// Checked once per frame in the routine phase (not at the co_await itself, as the next frame).
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineHandle h) noexcept {
        h.promise().state->wait = detail::WaitKind::Condition;
        h.promise().state->conditionWanted = true;
        h.promise().state->condition = std::move(condition);
    }
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineHandle h) noexcept {
        h.promise().state->wait = detail::WaitKind::Condition;
        h.promise().state->conditionWanted = false;
        h.promise().state->condition = std::move(condition);
    }
    void await_resume() const noexcept {}
};

// `co_await request`: waits for an asynchronous operation (a load) to finish.
template <class T>
    requires std::is_base_of_v<AsyncOperation, T>
auto operator co_await(const std::shared_ptr<T>& operation) {
    struct Awaiter {
        std::shared_ptr<AsyncOperation> op;
        bool await_ready() const noexcept { return !op || op->isDone(); }
        void await_suspend(detail::RoutineHandle h) noexcept {
            h.promise().state->wait = detail::WaitKind::Operation;
            h.promise().state->operation = std::move(op);
        }
        void await_resume() const noexcept {}
    };
    return Awaiter{operation};
}

} // namespace Engine
