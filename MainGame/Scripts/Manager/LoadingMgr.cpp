/*
 * Runs the loading scene: Start calls the entry action and starts a routine that waits, then loads
 * the target scene; OnDisable calls the exit action.
 */
#include "MainGame/Scripts/Manager/LoadingMgr.h"

#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/AsyncOperation.h"
#include "Engine/Scene/SceneManager.h"

void LoadingMgr::VisitFields(Engine::FieldVisitor& v) { v.Field("timeFakeLoading", timeFakeLoading); }

void LoadingMgr::Start() {
    // The target and both actions are static, so they must be set before this scene starts, and
    // they keep their values for the next loading scene.
    if (targetSceneName.empty()) targetSceneName = "Home";
    if (actionInScene) actionInScene();
    StartCoroutine(LoadAsyncScene());
}

void LoadingMgr::OnDisable() {
    if (actionOutScene) actionOutScene();
}

Engine::Routine LoadingMgr::LoadAsyncScene() {
    co_await Engine::WaitForSeconds{timeFakeLoading};
    auto operation = Engine::SceneManager::LoadSceneAsync(targetSceneName);
    // The scene change ends this routine with the loading scene.
    while (operation && !operation->isDone()) co_await Engine::WaitForNextFrame{};
}
