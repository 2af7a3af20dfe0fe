/*
 * Loads text by resource path, from the engine's resources or from a loader installed by tests.
 */
#include "LibAdsTracking/Scripts/Utils/UltilsFuntion.h"

#include <mutex>

#include "Engine/Resources/Resources.h"
#include "Engine/Resources/TextAsset.h"

namespace LibAds {
namespace {

std::mutex& LoaderMutex() {
    static std::mutex m;
    return m;
}
UltilsFuntion::TextLoader& TestLoader() {
    static UltilsFuntion::TextLoader loader;
    return loader;
}

} // namespace

std::string UltilsFuntion::LoadTextFile(std::string_view path) {
    TextLoader loader;
    {
        std::lock_guard lock(LoaderMutex());
        // Copied under the lock but called outside it, so a slow loader does not block other
        // callers.
        loader = TestLoader();
    }
    // An installed loader replaces the resources entirely: no answer gives empty text, not a
    // fallback.
    if (loader) return loader(path).value_or(std::string());
    const auto asset = Engine::Resources::Load<Engine::TextAsset>(path);
    return asset ? asset->text : std::string();
}

void UltilsFuntion::SetTextLoaderForTesting(TextLoader loader) {
    std::lock_guard lock(LoaderMutex());
    TestLoader() = std::move(loader);
}

} // namespace LibAds
