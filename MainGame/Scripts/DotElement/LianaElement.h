#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "MainGame/Scripts/DotElement/AroundType.h"
#include "MainGame/Scripts/DotElement/BaseDotElement.h"

namespace Engine {
class Collider2D;
}
class TilePlantElement;

// A liana's root: drinks water and, when enough drops and time have passed, lays one body tile
// on the lattice next to its tip (upward by weighted chance, around stone), with a leaf now and
// then. Its tiles burn, are poisoned or dissolve one by one; a liana left with at most one tile
// goes whole.
class LianaElement : public BaseDotElement {
public:
    int cntWaterAttract = 0;
    int deltaWaterGrowup = 2;
    float minTimeGrowup = 1.0f;
    double lastTimeGrowup = 0;
    int maxLengthBody = 40;
    int cntLengthBody = 0;
    int minLengthSpawnLeaf = 3;
    int cntLengthSpawnLeaf = 0;
    float sizeTileBody = 1;
    Engine::Transform* trContainBody = nullptr;
    Engine::Transform* trContainLeaf = nullptr;
    std::vector<AroundType> listDirectionCanGrowup;

    void VisitFields(Engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnContact(const Engine::Collision2D& collision) override;
    void DespawnThis() override;

    // The touching part of a contact: a body tile ("wood") starts burning, or is poisoned.
    void SetTileFiring(const Engine::Collider2D* collider);
    void SetTilePoison(const Engine::Collider2D* collider);
    // Acid: the touched tile goes at once, without the whole-liana check.
    void DissolveTile(const Engine::Collider2D* collider);
    // Removes the whole liana when at most one tile is left.
    void CheckClearRoot();
    // The eraser: a short liana goes whole, a longer one loses what lies within the radius.
    void CheckClearFromPos(glm::vec2 point, float radius);

    // Which entry of a candidate list of `size` directions a draw d in 0..99 picks.
    static int PickIndex(int size, int d);
    // Lays one body tile on a lattice cell (counted as laid), with a leaf when one is due, and
    // grows every leaf one step. The growth rule calls it with the picked cell.
    void LayTile(glm::ivec2 cell);

private:
    void Grow();
    void FillDirections(glm::ivec2 tip, const TilePlantElement* beforeTip);
    void AddLeaf(const Engine::Transform* onTile);
    void RemoveWhole();
    // Returns every tile and leaf still under the liana to its pool, detached.
    void ReleaseParts();
};
