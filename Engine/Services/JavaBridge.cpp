/*
 * Keeps a registry of named objects whose methods are C++ functions, and runs posted actions on a
 * worker thread. A static call finds the class under the registry lock, then runs the method with
 * no lock held. The UI thread has its own mutex and counts posted and finished actions, which is
 * how a wait knows when to end. Failed lookups come out as JavaException.
 */
#include "Engine/Services/JavaBridge.h"

#include <condition_variable>
#include <deque>
#include <thread>

#include "Engine/Core/Debug.h"
#include "Engine/Platform/Screen.h"

namespace Engine {
namespace {

// The simulated UI thread: one worker that runs posted actions in order.
class UiThread {
public:
    ~UiThread() {
        {
            std::lock_guard lock(mutex_);
            // Set under the lock so the worker cannot miss it between testing its condition and
            // going to sleep. Actions already queued still run, since Run leaves only when the
            // queue is empty.
            stop_ = true;
        }
        wake_.notify_all();
        if (worker_.joinable()) worker_.join();
    }
    void Post(std::function<void()> action) {
        {
            std::lock_guard lock(mutex_);
            // The thread starts with the first action; Run blocks on the mutex until workerId_ is
            // stored and the action is queued.
            if (!worker_.joinable()) {
                worker_ = std::thread([this] { Run(); });
                workerId_ = worker_.get_id();
            }
            queue_.push_back(std::move(action));
            ++posted_;
        }
        wake_.notify_all();
    }
    void Wait() {
        if (IsThisThread()) return;  // an action waiting for itself would never return
        std::unique_lock lock(mutex_);
        // Only actions posted before this point count: with posted_ 5 and finished_ 3 the wait
        // ends after two more, even if others are added meanwhile.
        const uint64_t target = posted_;
        done_.wait(lock, [&] { return finished_ >= target; });
    }
    bool IsThisThread() {
        std::lock_guard lock(mutex_);
        // Before the first Post workerId_ is the empty id, which equals no running thread's, so
        // the answer is false.
        return std::this_thread::get_id() == workerId_;
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
            if (queue_.empty()) return;
            auto action = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            try {
                action();
            } catch (const std::exception& e) {
                Debug::LogError(std::string("Uncaught exception on the UI thread: ") + e.what());
            } catch (...) {
                Debug::LogError("Uncaught exception on the UI thread");
            }
            lock.lock();
            // Counted after a throw as well; otherwise Wait would never reach its target.
            ++finished_;
            done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<std::function<void()>> queue_;
    uint64_t posted_ = 0, finished_ = 0;
    bool stop_ = false;
    std::thread worker_;
    std::thread::id workerId_;
};

struct State {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<JavaObject>> classes;
    std::optional<float> density;
    std::optional<std::string> failure;
};
State& S() {
    static State s;
    return s;
}
UiThread& Ui() {
    static UiThread ui;
    return ui;
}

} // namespace

void JavaObject::Define(const std::string& method, JavaMethod body) {
    std::lock_guard lock(mutex_);
    methods_[method] = std::move(body);
}

JavaValue JavaObject::Call(const std::string& method, const JavaArgs& args) {
    JavaMethod body;
    {
        std::lock_guard lock(mutex_);
        auto it = methods_.find(method);
        if (it == methods_.end()) throw JavaException("java.lang.NoSuchMethodError: " + className_ + "." + method);
        // Copied and run outside the lock, so a method may call, define or set fields on its own
        // object; the mutex is not recursive.
        body = it->second;
    }
    return body(args);
}

void JavaObject::SetField(const std::string& name, JavaValue value) {
    std::lock_guard lock(mutex_);
    fields_[name] = std::move(value);
}

JavaValue JavaObject::GetField(const std::string& name) {
    std::lock_guard lock(mutex_);
    auto it = fields_.find(name);
    if (it == fields_.end()) throw JavaException("java.lang.NoSuchFieldError: " + className_ + "." + name);
    return it->second;
}

void JavaBridge::DefineClass(std::shared_ptr<JavaObject> cls) {
    if (!cls) return;
    std::lock_guard lock(S().mutex);
    S().classes[cls->className()] = std::move(cls);
}

void JavaBridge::RemoveClass(const std::string& name) {
    std::lock_guard lock(S().mutex);
    S().classes.erase(name);
}

std::shared_ptr<JavaObject> JavaBridge::FindClass(const std::string& name) {
    std::lock_guard lock(S().mutex);
    auto it = S().classes.find(name);
    if (it == S().classes.end()) throw JavaException("java.lang.ClassNotFoundException: " + name);
    return it->second;
}

JavaValue JavaBridge::CallStatic(const std::string& className, const std::string& method, const JavaArgs& args) {
    // The returned shared_ptr keeps the class alive through the call even if RemoveClass drops it
    // meanwhile.
    return FindClass(className)->Call(method, args);
}

JavaValue JavaBridge::GetStatic(const std::string& className, const std::string& field) {
    return FindClass(className)->GetField(field);
}

void JavaBridge::RunOnUiThread(std::function<void()> action) {
    if (action) Ui().Post(std::move(action));
}

void JavaBridge::WaitForUiThread() { Ui().Wait(); }

bool JavaBridge::IsUiThread() { return Ui().IsThisThread(); }

float JavaBridge::DisplayDensity() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // A scripted failure wins over a set density. With neither, 320 dpi gives 2.0.
    if (s.failure) throw JavaException(*s.failure);
    if (s.density) return *s.density;
    return Screen::dpi() / 160.0f;
}

void JavaBridge::SetDisplayDensity(std::optional<float> density) {
    std::lock_guard lock(S().mutex);
    S().density = density;
}

void JavaBridge::FailDisplayMetrics(std::optional<std::string> message) {
    std::lock_guard lock(S().mutex);
    S().failure = std::move(message);
}

void JavaBridge::Reset() {
    // Comes before the lock, because a pending action may need the same mutex through CallStatic
    // or FindClass and the wait would then never end.
    WaitForUiThread();
    std::lock_guard lock(S().mutex);
    S().classes.clear();
    S().density.reset();
    S().failure.reset();
}

} // namespace Engine
