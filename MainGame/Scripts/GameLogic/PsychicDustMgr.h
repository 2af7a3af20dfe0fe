#pragma once
#include <bitset>
#include <map>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "Engine/Physics2D/Collider2DRef.h"
#include "Engine/Scene/Behaviour.h"
#include "MainGame/Scripts/DotElement/DotElementType.h"

class LianaElement;

namespace Engine {
class GameObject;
class Transform;
}

// The life box's manager in the scene: the box's rectangle, the one tool routine that turns
// the finger into elements (lattice brush, stone brush, tap, eraser), the live counters the
// caps rest on, and entering, clearing and leaving the mode.
class PsychicDustMgr : public Engine::Behaviour {
public:
    static inline PsychicDustMgr* instance = nullptr;
    static constexpr int kKinds = 35;

    // The box; hidden outside the mode. Its children "left", "down", "right", "top" are the
    // markers whose first children give the bounds.
    Engine::Transform* trContainBound = nullptr;
    glm::vec2 minBoundGrid{0, 0};
    glm::vec2 maxBoundGrid{0, 0};
    float sizeTile = 0.1f;
    Engine::Coroutine corouSpawnElement;

    int cnt_dot_element = 0;
    int cnt_human_element = 0;
    int cnt_spark_element = 0;
    std::map<DotElementType, int> dictCountElement;
    std::vector<Engine::Transform*> listPetFoods;
    std::vector<Engine::Transform*> listBugs;
    std::vector<Engine::Transform*> listGoldfishs;
    double lastTimeShowWarningLimit = 0;

    // A scripted finger in world units (tests and demos); the lock still applies to it.
    bool useFakeFinger = false;
    bool fakeButtonDown = false;  // the primary button went down this frame
    bool fakeButton = false;      // the primary button is down
    glm::vec2 fakeMousePos{0, 0};

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(Engine::FieldVisitor& v) override;

    void SelectElement(DotElementType dotElementType);
    void SelectEraser();
    void ClearAll();
    // Shows the box with the 2-D camera.
    void EnterGamelay();
    // Stops every routine, hides the box and empties it.
    void BackToHome();
    // Fits the box to the screen: the floor to the screen point, the sides to the play area.
    void ResizeRangePlay(glm::vec2 anchorPosFloor);
    void ShowWarningLimit();
    bool CheckOverGameobject() const;

    bool IsInside(glm::vec2 p) const;
    // Reads the bounds again from the markers' first children.
    void ReadBounds();
    // The kind's template, or null (logged once per kind) when it is missing.
    const Engine::GameObject* TemplateOf(DotElementType kind);
    // A pooled element of the kind at the point, or null when its template is missing.
    Engine::GameObject* SpawnElement(DotElementType kind, glm::vec2 at, const glm::quat& rot, bool underManager);

private:
    struct Finger {
        bool pressed = false;
        bool held = false;
        glm::vec2 point{0, 0};
    };
    Finger ReadFinger(bool useLock) const;
    bool IsBrushCapped(DotElementType kind) const;
    bool IsBelowCap(DotElementType kind) const;
    void WarnAt(glm::vec2 point);
    // One lattice stamp; `perSpawnCap` stops at the kind's cap between elements.
    void Stamp(DotElementType kind, int cx, int cy, bool exact, bool perSpawnCap);
    bool IsFreePoint(glm::vec2 p, float length) const;

    Engine::Routine ieSpawnElement(DotElementType kind);
    Engine::Routine ieSpawnPlatform(DotElementType kind);
    Engine::Routine ieBrush(DotElementType kind, bool exact);
    Engine::Routine ieSpawnSeed(DotElementType kind);
    Engine::Routine ieEraser();

    std::bitset<kKinds> missingLogged_;
    std::vector<Engine::Collider2DRef> hits_;
    std::vector<LianaElement*> lianasErased_;
};
