#pragma once
#include <functional>
#include <memory>

namespace LibAds {

// What the engine and the front object need of a network's native-ad bridge. Each bridge
// registers itself under its network when it is created; without one, native loaders of that
// network never start loading and nothing reports a full-screen native.
class NativeBridge {
public:
    virtual ~NativeBridge() = default;

    // Runs the action once the bridge is initialised (at once when it already is).
    virtual void WhenInited(std::function<void()> action) = 0;
    virtual void Init(int logMask) = 0;
    virtual bool IsShowingFullScreen() const = 0;

    static std::shared_ptr<NativeBridge>& Admob() {
        static std::shared_ptr<NativeBridge> bridge;
        return bridge;
    }
    static std::shared_ptr<NativeBridge>& Applovin() {
        static std::shared_ptr<NativeBridge> bridge;
        return bridge;
    }
    static bool AnyShowingFullScreen() {
        return (Admob() && Admob()->IsShowingFullScreen()) || (Applovin() && Applovin()->IsShowingFullScreen());
    }
};

} // namespace LibAds
