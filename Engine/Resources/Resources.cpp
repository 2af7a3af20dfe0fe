/*
 * Finds the file for a resource path, hands it to the loader registered for the requested type and
 * keeps the result in one process-wide store. The header's templates reduce a type to its
 * type_index and a shared_ptr<void>, so this code works without knowing the types. A load
 * normalises the path, looks in the cache, resolves the file and only then runs the loader.
 * Asynchronous loads are closures that wait in the store until PollAsync runs them in a later
 * frame.
 */
#include "Engine/Resources/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Time.h"
#include "Engine/Resources/BuiltinLoaders.h"

namespace fs = std::filesystem;

namespace Engine {
namespace {

struct LoaderEntry {
    std::vector<std::string> extensions;
    std::function<std::shared_ptr<void>(const ResourceFile&)> load;
};

struct AsyncWork {
    long long frame;
    std::function<void()> work;
};

struct Store {
    std::string root;
    bool rootSet = false;
    std::unordered_map<std::type_index, LoaderEntry> loaders;
    std::unordered_map<std::string, std::shared_ptr<void>> cache;
    // Maps an object's address back to its path; the address is only a key and keeps nothing
    // alive.
    std::unordered_map<const void*, std::string> paths;
    std::vector<AsyncWork> async;
    bool builtins = false;
};

Store& St() {
    // Never destroyed: cached templates hold components whose destructors reach the runtime.
    static Store* s = new Store();
    // The flag goes up before the call because RegisterErased enters St() again; a loader
    // registered through it would otherwise recurse here without end.
    if (!s->builtins) {
        s->builtins = true;
        RegisterBuiltinLoaders();
    }
    return *s;
}

std::string Key(std::type_index type, std::string_view path) {
    std::string k = type.name();
    k += '\n';
    k += path;
    return k;
}

// An empty variable counts as unset. Three parent_path steps lead from
// Engine/Resources/Resources.cpp to the folder that holds Engine.
std::string DefaultRoot() {
    if (const char* env = std::getenv("GAME_RESOURCES_DIR"); env && *env) return env;
    std::error_code ec;
    if (fs::is_directory("Resources", ec)) return fs::absolute("Resources", ec).string();
    // The source tree this engine was built from.
    const fs::path here = fs::path(__FILE__).parent_path().parent_path().parent_path() / "Resources";
    if (fs::is_directory(here, ec)) return here.string();
    return "Resources";
}

// Gives different spellings one cache key: "\UI\Pause" becomes "UI/Pause". Leading slashes must go
// because joining an absolute path to the root would replace the root.
std::string Normalise(std::string_view path) {
    std::string p(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    while (!p.empty() && p.front() == '/') p.erase(p.begin());
    return p;
}

// A path that climbs out of the resources folder is refused, and so is one with a NUL byte
// (the file system would read only the part before it: "a.png\0b" would open a.png).
bool Safe(const std::string& p) {
    if (p.empty() || p.find('\0') != std::string::npos) return false;
    std::stringstream ss(p);
    std::string part;
    while (std::getline(ss, part, '/')) {
        // Whole steps are compared, so a name such as "a..b" passes.
        if (part == "..") return false;
    }
    return true;
}

} // namespace

std::string ResourceFile::ReadAll() const {
    std::ifstream in(filePath, std::ios::binary);
    if (!in) return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string Resources::root() {
    Store& s = St();
    if (!s.rootSet) {
        s.root = DefaultRoot();
        s.rootSet = true;
    }
    return s.root;
}

void Resources::SetRoot(std::string folder) {
    Store& s = St();
    // The cache is left alone, so paths loaded earlier go on giving the old folder's objects until
    // UnloadAll.
    s.root = std::move(folder);
    s.rootSet = true;
}

void Resources::RegisterErased(std::type_index type, std::vector<std::string> extensions, ErasedLoader loader) {
    St().loaders[type] = LoaderEntry{std::move(extensions), std::move(loader)};
}

bool Resources::HasLoaderErased(std::type_index type) { return St().loaders.count(type) > 0; }

std::string Resources::ResolveErased(std::type_index type, std::string_view path) {
    Store& s = St();
    const std::string p = Normalise(path);
    if (!Safe(p)) return {};
    auto it = s.loaders.find(type);
    if (it == s.loaders.end()) return {};
    const fs::path base = fs::path(root()) / p;
    std::error_code ec;
    for (const std::string& ext : it->second.extensions) {
        // The extension is appended and not replaced, so "icon.v2" becomes "icon.v2.png".
        fs::path f = base;
        f += ext;
        if (fs::is_regular_file(f, ec)) return f.string();
    }
    // Last chance: the path as given, which covers one that already has its extension.
    if (fs::is_regular_file(base, ec)) return base.string();
    return {};
}

std::shared_ptr<void> Resources::LoadErased(std::type_index type, std::string_view path) {
    Store& s = St();
    const std::string p = Normalise(path);
    const std::string key = Key(type, p);
    // An entry inserted as null is a hit too and is returned as null.
    if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
    auto loader = s.loaders.find(type);
    if (loader == s.loaders.end()) {
        Debug::LogError(std::string("Resources.Load: no loader for the type of '") + p + "'");
        return nullptr;
    }
    const std::string file = ResolveErased(type, p);
    if (file.empty()) return nullptr;
    std::shared_ptr<void> obj;
    try {
        obj = loader->second.load(ResourceFile{p, file});
    } catch (const std::exception& e) {
        Debug::LogError("Resources.Load: '" + file + "' failed: " + e.what());
        return nullptr;
    }
    if (!obj) return nullptr;
    // Only a finished object is stored. A failed load leaves no entry, so the next call tries
    // again, and a resource that asks for itself while loading finds nothing here.
    s.cache[key] = obj;
    s.paths[obj.get()] = p;
    return obj;
}

void Resources::InsertErased(std::type_index type, std::string_view path, std::shared_ptr<void> obj) {
    Store& s = St();
    const std::string p = Normalise(path);
    if (obj) s.paths[obj.get()] = p;
    s.cache[Key(type, p)] = std::move(obj);
}

std::vector<std::string> Resources::ListPaths(std::type_index type, std::string_view folder) {
    Store& s = St();
    std::vector<std::string> out;
    auto it = s.loaders.find(type);
    if (it == s.loaders.end()) return out;
    const std::string f = Normalise(folder);
    if (!f.empty() && !Safe(f)) return out;
    std::error_code ec;
    const fs::path dir = fs::path(root()) / f;
    // With an error code a missing folder gives an empty range and no exception.
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (!e.is_regular_file()) continue;
        const std::string ext = e.path().extension().string();
        if (std::find(it->second.extensions.begin(), it->second.extensions.end(), ext) == it->second.extensions.end()) {
            continue;
        }
        std::string rel = f.empty() ? e.path().stem().string() : f + "/" + e.path().stem().string();
        while (rel.find("//") != std::string::npos) rel.replace(rel.find("//"), 2, "/");
        out.push_back(rel);
    }
    // Two files that differ only in extension give the same path. Sorting puts them side by side,
    // which std::unique needs to fold them into one.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::string Resources::PathOf(const void* obj) {
    if (!obj) return {};
    Store& s = St();
    auto it = s.paths.find(obj);
    return it == s.paths.end() ? std::string() : it->second;
}

void Resources::UnloadAll() {
    Store& s = St();
    s.cache.clear();
    // Emptied together with the cache, since a freed object's address may come back for a new one
    // and would then report the old path.
    s.paths.clear();
}

void Resources::QueueAsync(std::function<void()> work) { St().async.push_back({Time::frameCount(), std::move(work)}); }

void Resources::PollAsync() {
    Store& s = St();
    if (s.async.empty()) return;
    const long long frame = Time::frameCount();
    std::vector<AsyncWork> due;
    size_t w = 0;
    for (auto& a : s.async) {
        // Work queued in frame 10 is not yet due in a poll of frame 10; it runs from frame 11 on.
        if (a.frame < frame) {
            due.push_back(std::move(a));
        } else {
            s.async[w++] = std::move(a);
        }
    }
    s.async.resize(w);
    // Runs after the queue has been settled, because a load may queue another one and so grow
    // s.async. That new entry carries the current frame and waits for a later poll.
    for (auto& a : due) a.work();
}

int Resources::pendingAsyncCount() { return static_cast<int>(St().async.size()); }

} // namespace Engine
