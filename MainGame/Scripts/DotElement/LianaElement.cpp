/*
 * Grows a liana as a chain of body tiles on a grid around its root, with leaves hung on some of
 * them. Water contacts are counted, and when enough drops and time have passed, Grow picks a free
 * neighbour cell of the tip and LayTile puts a pooled tile there. The child order of trContainBody
 * is the order of the chain, so its last child is the tip. Tiles and leaves are pooled objects
 * that must be handed back before the root goes.
 */
#include "MainGame/Scripts/DotElement/LianaElement.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Physics2D/Collision2D.h"
#include "Engine/Physics2D/Physics2D.h"
#include "Engine/Physics2D/RaycastHit2D.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/Config/GameConfig.h"
#include "MainGame/Scripts/Config/Tags.h"
#include "MainGame/Scripts/DotElement/LeafLiana.h"
#include "MainGame/Scripts/DotElement/TilePlantElement.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/LayermaskMgr.h"
#include "MainGame/Scripts/Manager/PrefabsMgr.h"
#include "MainGame/Scripts/Utils/SimplePool.h"

namespace {

const glm::quat kIdentity{1, 0, 0, 0};

// Gives null for no collider, for another tag and for an object without the component, so callers
// may pass whatever they hit.
TilePlantElement* TileOf(const Engine::Collider2D* collider) {
    if (!collider || !collider->gameObject()->CompareTag(Tags::ElementTag_Wood)) return nullptr;
    return collider->GetComponent<TilePlantElement>();
}

glm::ivec2 OffsetOf(AroundType dir) {
    const glm::vec2 o = GameConfig::dictIndexArounds().at(dir);
    return {int(std::lround(o.x)), int(std::lround(o.y))};
}

// Returns a part to its pool and takes it out of the liana.
void Release(Engine::Transform* part) {
    Engine::GameObject* go = part->gameObject();
    // A part that is already inactive is not handed to the pool a second time.
    if (go->activeSelf()) SimplePool::Despawn(go);
    // Detaching matters as much as despawning: the child count and child order tell the liana its
    // size and its tip.
    part->SetParent(nullptr);
}

void ReleaseAll(Engine::Transform* container) {
    if (!container) return;
    // Goes from the last child down, because each release takes a child out of the container.
    for (int i = container->childCount() - 1; i >= 0; --i) Release(container->GetChild(i));
}

// Without a manager there is no template, and the callers then add nothing.
const Engine::GameObject* PartTemplate(PrefabName name) {
    GameMgr* game = GameMgr::instance;
    if (!game || !game->prefabMgr) return nullptr;
    return game->prefabMgr->GetPrefab(name).get();
}

} // namespace

void LianaElement::VisitFields(Engine::FieldVisitor& v) {
    BaseDotElement::VisitFields(v);
    v.Field("deltaWaterGrowup", deltaWaterGrowup);
    v.Field("minTimeGrowup", minTimeGrowup);
    v.Field("maxLengthBody", maxLengthBody);
    v.Field("minLengthSpawnLeaf", minLengthSpawnLeaf);
    v.Field("sizeTileBody", sizeTileBody);
}

void LianaElement::Awake() {
    trContainBody = Engine::GameObject::Create("trContainBody", transform())->transform();
    trContainLeaf = Engine::GameObject::Create("trContainLeaf", transform())->transform();
    for (Engine::Transform* t : {trContainBody, trContainLeaf}) {
        // Both containers share the root's origin and scale, so a local position in one means the
        // same place in the other; AddLeaf relies on this.
        t->SetLocalPosition({0, 0, 0});
        t->SetLocalScale({1, 1, 1});
    }
    listDirectionCanGrowup.reserve(5);
}

void LianaElement::OnEnable() {
    BaseDotElement::OnEnable();
    cntLengthBody = 0;
    cntWaterAttract = 0;
    // The wait counts from here, so even the first tile needs more than minTimeGrowup to pass.
    lastTimeGrowup = Engine::Time::time();
    cntLengthSpawnLeaf = minLengthSpawnLeaf + Engine::Random::Range(0, 8);
    listDirectionCanGrowup.clear();
}

void LianaElement::OnDisable() {
    BaseDotElement::OnDisable();
    // A root removed by a rule that does not know it (a blast) must not come back from its
    // pool with the old tiles.
    ReleaseParts();
}

void LianaElement::ReleaseParts() {
    ReleaseAll(trContainBody);
    ReleaseAll(trContainLeaf);
}

void LianaElement::RemoveWhole() {
    ReleaseParts();
    // DespawnThis must not be called here: its override calls this method and would recurse
    // without end.
    Despawn(gameObject());
}

void LianaElement::DespawnThis() { RemoveWhole(); }

void LianaElement::CheckClearRoot() {
    // A single remaining tile does not keep the liana alive.
    if (trContainBody && trContainBody->childCount() <= 1) RemoveWhole();
}

void LianaElement::CheckClearFromPos(glm::vec2 point, float radius) {
    // With fewer than three tiles the whole liana goes, wherever the point lies; a longer one
    // loses only the tiles and leaves within the radius.
    if (!trContainBody || trContainBody->childCount() < 3) {
        RemoveWhole();
        return;
    }
    for (Engine::Transform* container : {trContainBody, trContainLeaf}) {
        for (int i = container->childCount() - 1; i >= 0; --i) {
            Engine::Transform* part = container->GetChild(i);
            const glm::vec3 p = part->position();
            if (glm::distance(glm::vec2(p.x, p.y), point) < radius) Release(part);
        }
    }
}

void LianaElement::SetTileFiring(const Engine::Collider2D* collider) {
    if (TilePlantElement* tile = TileOf(collider)) tile->isFiring = true;
}

void LianaElement::SetTilePoison(const Engine::Collider2D* collider) {
    if (TilePlantElement* tile = TileOf(collider)) tile->SetPoison();
}

void LianaElement::DissolveTile(const Engine::Collider2D* collider) {
    TilePlantElement* tile = TileOf(collider);
    // The parent check leaves alone a tile of another liana and a leaf, which hangs in
    // trContainLeaf.
    if (tile && tile->transform()->parent() == trContainBody) Release(tile->transform());
}

void LianaElement::OnContact(const Engine::Collision2D& collision) {
    Engine::GameObject* other = collision.gameObject;
    if (!other->CompareTag(Tags::ElementTag_Water)) return;
    // Each drop is used up, even when the liana does not grow.
    Despawn(other);
    // The count must exceed the limit: with a limit of 2 the third drop is the first to pass.
    if (++cntWaterAttract <= deltaWaterGrowup) return;
    // The drops keep counting: the first drop after the wait grows the liana.
    const double now = Engine::Time::time();
    if (now - lastTimeGrowup <= double(minTimeGrowup)) return;
    cntWaterAttract = 0;
    lastTimeGrowup = now;
    // cntLengthBody counts the tiles laid since OnEnable and is not lowered when one is released,
    // so a liana at its maximum does not regrow lost tiles.
    if (cntLengthBody >= maxLengthBody) return;
    Grow();
}

// Maps a draw of 0 to 99 to an index in the direction list, which runs from left over top to
// right. With all five free, top gets 30 percent, each upper diagonal 25 and each side 10. A draw
// of 60 with five free gives index 3, top right.
int LianaElement::PickIndex(int size, int d) {
    switch (size) {
    case 2: return d < 50 ? 0 : 1;
    case 3: return d < 30 ? 1 : d < 60 ? 0 : 2;
    case 4: return d < 25 ? 1 : d < 50 ? 2 : d < 75 ? 0 : 3;
    case 5: return d < 30 ? 2 : d < 55 ? 1 : d < 80 ? 3 : d < 90 ? 0 : 4;
    default: return 0;
    }
}

void LianaElement::FillDirections(glm::ivec2 tip, const TilePlantElement* beforeTip) {
    listDirectionCanGrowup.assign({AroundType::Left, AroundType::TopLeft, AroundType::Top, AroundType::TopRight,
                                   AroundType::Right});
    const uint32_t solid = LayermaskMgr::maskSolid();
    // Runs backwards so that an erase does not shift the entries still to be tested.
    for (int i = int(listDirectionCanGrowup.size()) - 1; i >= 0; --i) {
        const glm::ivec2 cell = tip + OffsetOf(listDirectionCanGrowup[size_t(i)]);
        const glm::vec3 at = trContainBody->TransformPoint(glm::vec3(glm::vec2(cell) * sizeTileBody, 0));
        // Cells, not float positions: a tile's place is compared exactly.
        const bool back = beforeTip && cell == beforeTip->cell;
        // A ray of no length tests just the centre of the cell for something solid.
        if (back || Engine::Physics2D::Raycast({at.x, at.y}, {0, 0}, 0, solid)) {
            listDirectionCanGrowup.erase(listDirectionCanGrowup.begin() + i);
        }
    }
    // These two are taken without the tests above, so the list is never empty when Grow indexes
    // it.
    if (listDirectionCanGrowup.empty()) listDirectionCanGrowup.assign({AroundType::DownLeft, AroundType::DownRight});
}

void LianaElement::Grow() {
    const int n = trContainBody->childCount();
    const TilePlantElement* tip = n > 0 ? trContainBody->GetChild(n - 1)->GetComponent<TilePlantElement>() : nullptr;
    const TilePlantElement* beforeTip = n > 1 ? trContainBody->GetChild(n - 2)->GetComponent<TilePlantElement>() : nullptr;
    // With no tile yet, cell (0, 0) of the root is the start, and the first tile lands beside it.
    const glm::ivec2 tipCell = tip ? tip->cell : glm::ivec2(0, 0);
    FillDirections(tipCell, beforeTip);
    const int d = Engine::Random::Range(0, 100);
    const AroundType dir = listDirectionCanGrowup[size_t(PickIndex(int(listDirectionCanGrowup.size()), d))];
    LayTile(tipCell + OffsetOf(dir));
}

void LianaElement::LayTile(glm::ivec2 cell) {
    const Engine::GameObject* prefab = PartTemplate(PrefabName::BodyLiana);
    if (!prefab) return;
    // Counted only once a template is there, so a failed try does not use up length.
    ++cntLengthBody;
    Engine::GameObject* go = SimplePool::Spawn(prefab, trContainBody->position(), kIdentity);
    go->transform()->SetParent(trContainBody);
    // Grow reads the last child as the tip, so a new tile has to stand at the end.
    go->transform()->SetAsLastSibling();
    go->transform()->SetLocalPosition(glm::vec3(glm::vec2(cell) * sizeTileBody, 0));
    if (auto* tile = go->GetComponent<TilePlantElement>()) {
        tile->parenLiana = this;
        tile->cell = cell;
    }
    // With a count of 3 the third tile bears the leaf, and a new count is drawn for the next one.
    if (--cntLengthSpawnLeaf <= 0) {
        cntLengthSpawnLeaf = minLengthSpawnLeaf + Engine::Random::Range(0, 8);
        AddLeaf(go->transform());
    }
    // Runs after AddLeaf, so a new leaf takes its first step along with the older ones.
    for (Engine::Transform* leaf : trContainLeaf->children()) {
        if (auto* l = leaf->GetComponent<LeafLiana>()) l->Growup();
    }
}

void LianaElement::AddLeaf(const Engine::Transform* onTile) {
    const Engine::GameObject* prefab = PartTemplate(PrefabName::LeafLiana);
    if (!prefab) return;
    Engine::GameObject* go = SimplePool::Spawn(prefab, trContainBody->position(), kIdentity);
    Engine::Transform* t = go->transform();
    t->SetParent(trContainLeaf);
    t->SetLocalPosition(onTile->localPosition());
    // Half of the leaves are mirrored by a negative x scale.
    const glm::vec3 scale = Engine::Random::Range(0, 100) >= 50 ? glm::vec3(-15, 15, 15) : glm::vec3(15, 15, 15);
    t->SetLocalScale(scale);
    // Set, not added to: a leaf from the pool keeps the turn of its last use.
    if (t->childCount() > 0) t->GetChild(0)->SetLocalEulerAngles({0, 0, float(Engine::Random::Range(-65, 0))});
    if (auto* leaf = go->GetComponent<LeafLiana>()) {
        // Normalizing keeps the mirrored sign, and the drawn number is the length of the vector,
        // not the scale per axis: 70 gives about 40 on each axis.
        leaf->SetParaGrowup(scale, glm::normalize(scale) * float(Engine::Random::Range(70, 80)));
        leaf->parenLiana = this;
    }
}
