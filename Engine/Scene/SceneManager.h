#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "Engine/Scene/AsyncOperation.h"

namespace Engine {

class GameObject;
class Scene;

// Loads scenes by name from "Scenes/<name>" under the resources folder. Loading replaces the
// active scene's objects; objects kept across loads stay.
class SceneManager {
public:
    static Scene* GetActiveScene();
    // The scene of objects kept across loads.
    static Scene* GetPersistentScene();

    // Inside a frame the load happens at the frame's end, after deferred destruction; outside
    // one, at once. Returns false (and logs) when the scene cannot be read.
    static bool LoadScene(std::string_view name);
    // Completes in the routine phase of a later frame.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

    // Starts an empty active scene (start-up and tests).
    static void CreateEmptyScene(std::string name = "Untitled");
    // Destroys every object of every scene at once (tests, shut-down).
    static void UnloadAll();

    // Called by the runtime at the end of a frame.
    static void ProcessPendingLoad();
    static void MoveToPersistent(GameObject* root);
};

} // namespace Engine
