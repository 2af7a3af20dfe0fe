/*
 * Holds the active and the persistent scene and swaps the active one for a loaded scene. A load
 * first gets the asset; it then either replaces the scene at once or waits in the shared pending
 * fields until ProcessPendingLoad runs at the end of a frame. Replacing destroys the old roots,
 * installs a new Scene and clones the asset's templates into it, in that order.
 */
#include "Engine/Scene/SceneManager.h"

#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Resources/SceneAsset.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/LifeCycle.h"
#include "Engine/Scene/ObjectCloner.h"
#include "Engine/Scene/Scene.h"

namespace Engine {
namespace {

// Lets this file end the operation itself, once the scene has been replaced and not merely read.
class SceneLoad : public AsyncOperation {
public:
    void Finish() { Complete(); }
};

// There is a single pending slot: if several loads are asked for before the frame ends, the last
// one wins, and the operations collected in pendingOps all finish with it.
struct Scenes {
    std::unique_ptr<Scene> active = std::make_unique<Scene>("Untitled");
    std::unique_ptr<Scene> persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    std::shared_ptr<SceneAsset> pending;
    std::string pendingName;
    std::vector<std::shared_ptr<SceneLoad>> pendingOps;
};

Scenes& S() {
    // Never destroyed: the objects' destruction steps must not run during static shut-down.
    static Scenes* s = new Scenes();
    return *s;
}

void DestroyRoots(Scene* scene) {
    // Last root first, each with its destruction steps. Objects made by those steps go in later
    // passes; a bounded number, so a step that always makes another cannot hold the load.
    for (int pass = 0; pass < 16 && scene->rootCount() > 0; ++pass) {
        // A copy, because destruction changes the scene's own list, and weak handles, because the
        // steps of one root may destroy another.
        std::vector<ObjectRef<GameObject>> roots(scene->GetRootGameObjects().rbegin(), scene->GetRootGameObjects().rend());
        for (auto& r : roots) {
            if (GameObject* go = r.Get()) Object::DestroyImmediate(go);
        }
    }
    if (scene->rootCount() > 0) Debug::LogError("Scene '" + scene->name() + "': objects made while unloading were left");
}

// The old scene stays active during its destruction steps, so GetActiveScene still works in them.
// The new one must be set before CloneTogether, which adds the copies to the active scene, and the
// light is set before their activation steps run.
void Replace(const std::string& name, const std::shared_ptr<SceneAsset>& asset) {
    Scenes& s = S();
    DestroyRoots(s.active.get());
    s.active = std::make_unique<Scene>(name);
    if (asset->ambientLight) RenderSettings::SetAmbientLight(*asset->ambientLight);
    else RenderSettings::Reset();
    std::vector<const GameObject*> roots;
    for (const auto& root : asset->roots) roots.push_back(root.get());
    ObjectCloner::CloneTogether(roots);
}

std::shared_ptr<SceneAsset> Read(std::string_view name) {
    auto asset = Resources::Load<SceneAsset>("Scenes/" + std::string(name));
    if (!asset) Debug::LogError("LoadScene: no scene '" + std::string(name) + "' under Scenes/");
    return asset;
}

} // namespace

Scene* SceneManager::GetActiveScene() { return S().active.get(); }
Scene* SceneManager::GetPersistentScene() { return S().persistent.get(); }

// True means that the asset was read; inside a frame the old scene is still active on return.
bool SceneManager::LoadScene(std::string_view name) {
    auto asset = Read(name);
    if (!asset) return false;
    if (Runtime::Get().inFrame()) {
        S().pending = asset;
        S().pendingName = std::string(name);
    } else {
        Replace(std::string(name), asset);
    }
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<SceneLoad>();
    auto request = Resources::LoadAsync<SceneAsset>("Scenes/" + std::string(name));
    request->OnCompleted([op, request, n = std::string(name)] {
        // The operation is finished on failure too, so a routine waiting for it goes on. The
        // active scene stays as it is.
        if (!request->asset()) {
            Debug::LogError("LoadSceneAsync: no scene '" + n + "' under Scenes/");
            op->Finish();
            return;
        }
        S().pending = request->asset();
        S().pendingName = n;
        S().pendingOps.push_back(op);
    });
    return op;
}

void SceneManager::ProcessPendingLoad() {
    Scenes& s = S();
    if (!s.pending) return;
    // Taken out before Replace, so a load requested by a destruction or activation step is queued
    // for the next call and not cleared with this one.
    auto asset = std::move(s.pending);
    auto ops = std::move(s.pendingOps);
    s.pending.reset();
    s.pendingOps.clear();
    Replace(s.pendingName, asset);
    for (auto& op : ops) op->Finish();
}

void SceneManager::CreateEmptyScene(std::string name) {
    Scenes& s = S();
    DestroyRoots(s.active.get());
    s.active = std::make_unique<Scene>(std::move(name));
}

// The persistent scene is emptied but kept, while the active one is replaced. A waiting load is
// dropped so that it cannot fill the scene afterwards.
void SceneManager::UnloadAll() {
    Scenes& s = S();
    DestroyRoots(s.active.get());
    DestroyRoots(s.persistent.get());
    s.active = std::make_unique<Scene>("Untitled");
    s.pending.reset();
    s.pendingOps.clear();
}

// Expects a root, as it changes scene lists and not parents. RemoveRoot clears scene_ and AddRoot
// sets it, so the order matters.
void SceneManager::MoveToPersistent(GameObject* root) {
    Scenes& s = S();
    if (!root || root->scene_ == s.persistent.get()) return;
    if (root->scene_) root->scene_->RemoveRoot(root);
    s.persistent->AddRoot(root);
}

} // namespace Engine
