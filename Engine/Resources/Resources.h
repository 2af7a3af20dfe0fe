#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "Engine/Scene/AsyncOperation.h"

namespace Engine {

// A resource file found for a path: its path under the resources folder (with extension) and
// its place on disk. Loaders read it.
struct ResourceFile {
    std::string resourcePath;  // as asked, e.g. "UI/PopupPause"
    std::string filePath;      // on disk, e.g. ".../Resources/UI/PopupPause.json"
    // The file's bytes; empty on a read failure.
    std::string ReadAll() const;
};

// The result of an asynchronous load: done in the routine phase of a later frame.
template <class T>
class ResourceRequest : public AsyncOperation {
public:
    const std::shared_ptr<T>& asset() const { return asset_; }

private:
    friend class Resources;
    std::shared_ptr<T> asset_;
};

// Loading by path from the resources folder, cached so that one path always gives the same
// object; a missing path gives nothing (null), never a crash. Paths leave out the extension:
// each type's loader names the extensions it reads ("UI/PopupPause" → "UI/PopupPause.json").
// The folder is GAME_RESOURCES_DIR when set, else "Resources" in the working directory, else the
// source tree's "Resources".
class Resources {
public:
    template <class T>
    using Loader = std::function<std::shared_ptr<T>(const ResourceFile&)>;

    // Registers (or replaces) the loader of a type: the extensions it tries, in order (with dot).
    template <class T>
    static void RegisterLoader(std::vector<std::string> extensions, Loader<T> loader) {
        RegisterErased(std::type_index(typeid(T)), std::move(extensions),
                       [loader = std::move(loader)](const ResourceFile& f) -> std::shared_ptr<void> { return loader(f); });
    }
    template <class T>
    static bool HasLoader() {
        return HasLoaderErased(std::type_index(typeid(T)));
    }

    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadErased(std::type_index(typeid(T)), path));
    }
    template <class T>
    static std::shared_ptr<ResourceRequest<T>> LoadAsync(std::string_view path) {
        auto request = std::make_shared<ResourceRequest<T>>();
        QueueAsync([request, p = std::string(path)] {
            request->asset_ = Load<T>(p);
            request->Complete();
        });
        return request;
    }
    // Every resource of the type directly inside a folder, sorted by path.
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<T>> out;
        for (const std::string& p : ListPaths(std::type_index(typeid(T)), folder)) {
            if (auto r = Load<T>(p)) out.push_back(r);
        }
        return out;
    }
    // Puts an object in the cache under a path (content made in code, tests).
    template <class T>
    static void Insert(std::string_view path, std::shared_ptr<T> obj) {
        InsertErased(std::type_index(typeid(T)), path, std::move(obj));
    }

    // The file that a path resolves to for a type; empty when there is none.
    template <class T>
    static std::string Resolve(std::string_view path) {
        return ResolveErased(std::type_index(typeid(T)), path);
    }
    // The path an object was loaded from; empty when it was not loaded here.
    static std::string PathOf(const void* obj);

    static std::string root();
    static void SetRoot(std::string folder);
    // Forgets every cached object (tests); objects still held elsewhere live on.
    static void UnloadAll();

    // Completes the asynchronous loads asked for before this frame; called once per frame.
    static void PollAsync();
    static int pendingAsyncCount();

private:
    using ErasedLoader = std::function<std::shared_ptr<void>(const ResourceFile&)>;
    static void RegisterErased(std::type_index type, std::vector<std::string> extensions, ErasedLoader loader);
    static bool HasLoaderErased(std::type_index type);
    static std::shared_ptr<void> LoadErased(std::type_index type, std::string_view path);
    static void InsertErased(std::type_index type, std::string_view path, std::shared_ptr<void> obj);
    static std::string ResolveErased(std::type_index type, std::string_view path);
    static std::vector<std::string> ListPaths(std::type_index type, std::string_view folder);
    static void QueueAsync(std::function<void()> work);
};

} // namespace Engine
