/*
 * Settles at construction whether the first-run tutorial applies, then on request loads its
 * template and creates one hand object with its children switched off. The template is loaded
 * again only while none is held, and a failed load is logged and retried on the next call.
 */
#include "MainGame/Scripts/Manager/TutorialMgr.h"

#include <glm/gtc/quaternion.hpp>

#include "Engine/Core/Debug.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/Manager/PrefsMgr.h"

TutorialMgr::TutorialMgr(GameMgr* gameMgr) : gameMgr(gameMgr) {
    _isRunTutClassic = PrefsMgr::IsFirstPlay() && !PrefsMgr::IsTutorialDone();
}

void TutorialMgr::NextStep() {
    if (!tutGobj) {
        tutGobj = Engine::Resources::Load<Engine::GameObject>(TutTemplate);
        if (!tutGobj) Engine::Debug::LogError(std::string("TutorialMgr: no template \"") + TutTemplate + "\"");
    }
    // A hand that still exists is left as it is, so a repeated call does not hide its children
    // again.
    if (handTutGobj) return;
    auto hand = Engine::Resources::Load<Engine::GameObject>(HandTemplate);
    if (!hand) {
        Engine::Debug::LogError(std::string("TutorialMgr: no template \"") + HandTemplate + "\"");
        return;
    }
    Engine::GameObject* obj = Engine::Object::Instantiate(hand, glm::vec3(0), glm::quat(1, 0, 0, 0));
    handTutGobj = obj;
    DisableHand();
}

void TutorialMgr::DisableHand() {
    Engine::GameObject* hand = handTutGobj.Get();
    if (!hand) return;
    // Only the direct children are switched; the hand's own active flag is untouched.
    for (Engine::Transform* child : hand->transform()->children()) child->gameObject()->SetActive(false);
}
