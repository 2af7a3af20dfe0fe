/*
 * Clones trees of objects in two stages. Build makes the new objects, components and hierarchy
 * first and notes each source and its copy in a map; CopyFields then visits the fields of each
 * mapped component twice, recording the source and applying to the copy. Fields must wait for the
 * whole tree, since a reference may point to an object built later. The Instantiate overloads then
 * set name and pose on the still detached clone, and Place links it into the tree and refreshes
 * its life cycle last, so activation steps see a finished object.
 */
#include "Engine/Scene/ObjectCloner.h"

#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/LifeCycle.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"

namespace Engine {
namespace {

// First pass over the source: the address of every field (sizes for arrays, values for enums).
class FieldRecorder final : public FieldVisitor {
public:
    // One recorded step of the visit. Enums and array counts reach the visitor as plain numbers,
    // so they are kept in value; the other entries use addr.
    struct Item {
        const void* addr = nullptr;
        long long value = 0;
    };
    std::vector<Item> items;

    using FieldVisitor::Field;
    // Keeps the field's address, not its content, so the source component must stay unchanged
    // until the applier has read it. The visit takes non-const references, but nothing is written
    // through them here.
    void Field(std::string_view, bool& v) override { Add(&v); }
    void Field(std::string_view, int& v) override { Add(&v); }
    void Field(std::string_view, uint32_t& v) override { Add(&v); }
    void Field(std::string_view, int64_t& v) override { Add(&v); }
    void Field(std::string_view, float& v) override { Add(&v); }
    void Field(std::string_view, double& v) override { Add(&v); }
    void Field(std::string_view, std::string& v) override { Add(&v); }
    void Field(std::string_view, glm::vec2& v) override { Add(&v); }
    void Field(std::string_view, glm::vec3& v) override { Add(&v); }
    void Field(std::string_view, glm::vec4& v) override { Add(&v); }
    void Field(std::string_view, glm::quat& v) override { Add(&v); }
    void Field(std::string_view, Color& v) override { Add(&v); }
    void Field(std::string_view, AnimationCurve& v) override { Add(&v); }
    void Field(std::string_view, GameObject*& v) override { Add(&v); }
    void Field(std::string_view, Transform*& v) override { Add(&v); }
    void EnumField(std::string_view, long long& value, const EnumInfo&) override { items.push_back({nullptr, value}); }
    // Stores the referenced component itself, unlike the GameObject and Transform fields, where
    // the address of the pointer field is stored. ComponentRef in the applier relies on this and
    // does not dereference addr a second time.
    void ComponentRef(std::string_view, ComponentSlot slot) override {
        items.push_back({slot.get(slot.field), 0});
    }
    void ResourceRef(std::string_view, ResourceSlot slot) override { Add(slot.field); }
    bool BeginRecord(std::string_view) override { return true; }
    void EndRecord() override {}
    // The count takes an item of its own ahead of the elements: an array of three ints gives four
    // items, the value 3 and then three addresses.
    bool BeginArray(std::string_view, size_t& count) override {
        items.push_back({nullptr, static_cast<long long>(count)});
        return true;
    }
    void EndArray() override {}
    void BeginElement(size_t) override {}
    void EndElement() override {}

private:
    void Add(const void* p) { items.push_back({p, 0}); }
};

// Second pass over the copy, in the same order.
class FieldApplier final : public FieldVisitor {
public:
    // Holds references to both arguments, so the item list and the map must outlive the applier.
    FieldApplier(const std::vector<FieldRecorder::Item>& items, const ObjectCloner::Map& map) : items_(items), map_(map) {}

    using FieldVisitor::Field;
    void Field(std::string_view, bool& v) override { Copy(v); }
    void Field(std::string_view, int& v) override { Copy(v); }
    void Field(std::string_view, uint32_t& v) override { Copy(v); }
    void Field(std::string_view, int64_t& v) override { Copy(v); }
    void Field(std::string_view, float& v) override { Copy(v); }
    void Field(std::string_view, double& v) override { Copy(v); }
    void Field(std::string_view, std::string& v) override { Copy(v); }
    void Field(std::string_view, glm::vec2& v) override { Copy(v); }
    void Field(std::string_view, glm::vec3& v) override { Copy(v); }
    void Field(std::string_view, glm::vec4& v) override { Copy(v); }
    void Field(std::string_view, glm::quat& v) override { Copy(v); }
    void Field(std::string_view, Color& v) override { Copy(v); }
    void Field(std::string_view, AnimationCurve& v) override { Copy(v); }
    // addr is the address of the source's pointer field, so it is read once to get the object,
    // which is then swapped for its copy. The downcast holds because Build maps a GameObject to a
    // GameObject and a Transform to a Transform.
    void Field(std::string_view, GameObject*& v) override {
        if (const auto* it = Next()) v = static_cast<GameObject*>(Remap(*static_cast<GameObject* const*>(it->addr)));
    }
    void Field(std::string_view, Transform*& v) override {
        if (const auto* it = Next()) v = static_cast<Transform*>(Remap(*static_cast<Transform* const*>(it->addr)));
    }
    void EnumField(std::string_view, long long& value, const EnumInfo&) override {
        if (const auto* it = Next()) value = it->value;
    }
    void ComponentRef(std::string_view, ComponentSlot slot) override {
        if (const auto* it = Next()) {
            auto* src = static_cast<Component*>(const_cast<void*>(it->addr));
            slot.set(slot.field, static_cast<Component*>(Remap(src)));
        }
    }
    // The slot's own copy function does the work, since the resource type is not known here.
    // Resources are not part of the tree, so nothing is remapped.
    void ResourceRef(std::string_view, ResourceSlot slot) override {
        if (const auto* it = Next()) slot.copy(slot.field, it->addr);
    }
    bool BeginRecord(std::string_view) override { return true; }
    void EndRecord() override {}
    // Writes the source's count back through the reference, so the visit of the copy can go over
    // as many elements as the source had. Returning false reports that there is no recorded array
    // to read.
    bool BeginArray(std::string_view, size_t& count) override {
        const auto* it = Next();
        if (!it) return false;
        count = static_cast<size_t>(it->value);
        return true;
    }
    void EndArray() override {}
    void BeginElement(size_t) override {}
    void EndElement() override {}

private:
    // Hands out the recorded items strictly in order; names are not compared. Both visits must
    // therefore report the same fields in the same sequence. When the items run out, the remaining
    // fields keep the values the new component was made with.
    const FieldRecorder::Item* Next() {
        if (pos_ >= items_.size()) return nullptr;  // the visit was not the same shape
        return &items_[pos_++];
    }
    template <class T>
    void Copy(T& v) {
        if (const auto* it = Next()) v = *static_cast<const T*>(it->addr);
    }
    // Turns a reference inside the cloned tree into one to the copy. With A mapped to A2, a field
    // pointing to A gets A2, while one pointing to an unmapped B still points to B. Null stays
    // null.
    Object* Remap(Object* o) const {
        if (!o) return nullptr;
        auto it = map_.find(o);
        return it == map_.end() ? o : it->second;
    }
    const std::vector<FieldRecorder::Item>& items_;
    const ObjectCloner::Map& map_;
    size_t pos_ = 0;
};

} // namespace

// Copies one object and, by recursion, its children. Component settings are left for CopyFields,
// because the map is not complete until the outermost call returns. The result belongs to no scene
// yet.
GameObject* ObjectCloner::Build(const GameObject* src, bool asTemplate, Map& map) {
    auto* go = new GameObject(src->name());
    go->template_ = asTemplate;
    go->tag_ = src->tag();
    go->layer_ = src->layer();
    go->activeSelf_ = src->activeSelf();
    Transform* t = go->transform();
    const Transform* st = src->transform();
    t->SetLocalPosition(st->localPosition());
    t->SetLocalRotation(st->localRotation());
    t->SetLocalScale(st->localScale());
    map[src] = go;
    map[st] = t;
    // Starts at 1 because the new object already has its transform, whose pose and map entry were
    // handled above.
    for (size_t i = 1; i < src->components().size(); ++i) {
        const Component* c = src->components()[i].get();
        // Without a factory there is no way to make a new component of the same type. It is logged
        // and skipped, gets no map entry, and the rest of the object is still copied.
        if (!c->factory()) {
            Debug::LogError("Instantiate: a component of '" + src->name() + "' cannot be copied (made without a factory)");
            continue;
        }
        Component* copy = c->factory()();
        // The enabled flag belongs to Behaviour, so other components have none to copy. It is set
        // before Attach, so the component joins the object with the right state.
        if (auto* sb = dynamic_cast<const Behaviour*>(c)) {
            if (auto* db = dynamic_cast<Behaviour*>(copy)) db->SetEnabled(sb->enabled());
        }
        go->Attach(copy, c->factory());
        map[c] = copy;
    }
    // Index -1 appends, which keeps the children in the source's order. AttachChild only links the
    // two transforms, so no life cycle refresh happens while the tree is half built.
    for (Transform* child : st->children()) {
        GameObject* kid = Build(child->gameObject(), asTemplate, map);
        t->AttachChild(kid->transform(), -1);
    }
    return go;
}

// A caller that passes its own map can look up the copy of a given source object afterwards.
// CopyFields goes over the entire map, so entries already in it would have their fields copied
// again.
GameObject* ObjectCloner::CloneDetached(const GameObject* source, bool asTemplate, Map* mapOut) {
    Map local;
    Map& map = mapOut ? *mapOut : local;
    GameObject* root = Build(source, asTemplate, map);
    CopyFields(map);
    return root;
}

// The map has no defined order, which does no harm: each copy exists by now, and each component's
// fields are read from its source and written to its own copy.
void ObjectCloner::CopyFields(const Map& map) {
    for (const auto& [src, dst] : map) {
        auto* sc = dynamic_cast<const Component*>(src);
        // GameObjects in the map have no fields to visit here, and transforms were copied directly
        // by Build.
        if (!sc || dynamic_cast<const Transform*>(sc)) continue;
        FieldRecorder rec;
        const_cast<Component*>(sc)->VisitFields(rec);
        FieldApplier apply(rec.items, map);
        static_cast<Component*>(dst)->VisitFields(apply);
    }
}

// One map serves all the trees, so a field in the first that points into the third is remapped
// too. Each root is in the scene before the first refresh, so activation steps of an early root
// can already find the later ones.
std::vector<GameObject*> ObjectCloner::CloneTogether(const std::vector<const GameObject*>& sources) {
    Map map;
    std::vector<GameObject*> out;
    for (const GameObject* src : sources) out.push_back(Build(src, false, map));
    CopyFields(map);
    Scene* scene = SceneManager::GetActiveScene();
    for (GameObject* go : out) scene->AddRoot(go);
    // Weak handles, because the activation steps of one root may destroy another that is still
    // waiting for its refresh.
    std::vector<ObjectRef<GameObject>> refs(out.begin(), out.end());
    for (auto& r : refs) {
        if (GameObject* go = r.Get()) LifeCycle::Refresh(go);
    }
    return out;
}

// The clone must not have a parent or a scene yet, as nothing is unlinked here. Refresh comes last
// because the steps it runs may use the hierarchy.
void ObjectCloner::Place(GameObject* clone, Transform* parent) {
    if (parent) {
        parent->AttachChild(clone->transform(), -1);
    } else {
        SceneManager::GetActiveScene()->AddRoot(clone);
    }
    LifeCycle::Refresh(clone);
}

// ---------------------------------------------------------------- Object::Instantiate

GameObject* Object::Instantiate(const GameObject* original) {
    if (!original) return nullptr;
    GameObject* clone = ObjectCloner::CloneDetached(original, false);
    clone->SetName(original->name() + "(Clone)");
    // A live source may sit under a parent while the clone becomes a root, so its world position
    // and rotation become the clone's local ones. A source at local (1,0,0) under an unrotated,
    // unscaled parent at (10,0,0) gives a clone at (11,0,0). A template keeps the local pose
    // copied by Build.
    if (!original->isTemplate()) {
        clone->transform()->SetLocalPosition(original->transform()->position());
        clone->transform()->SetLocalRotation(original->transform()->rotation());
    }
    ObjectCloner::Place(clone, nullptr);
    return clone;
}

GameObject* Object::Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original) return nullptr;
    // Checked before cloning, so a refused call leaves no detached copy behind.
    if (parent && parent->gameObject()->isTemplate()) {
        Debug::LogError("Instantiate: the parent of a copy of '" + original->name() + "' is a template");
        return nullptr;
    }
    GameObject* clone = ObjectCloner::CloneDetached(original, false);
    clone->SetName(original->name() + "(Clone)");
    Transform* t = clone->transform();
    // Otherwise the copied local pose is kept and is simply read relative to the new parent. A
    // template has no place in the world, so its local pose is taken as the world pose. The scale
    // is not adjusted in either case.
    if (worldPositionStays && parent) {
        const glm::vec3 p = original->isTemplate() ? original->transform()->localPosition() : original->transform()->position();
        const glm::quat q = original->isTemplate() ? original->transform()->localRotation() : original->transform()->rotation();
        t->SetLocalPosition(parent->InverseTransformPoint(p));
        t->SetLocalRotation(glm::inverse(parent->rotation()) * q);
    }
    ObjectCloner::Place(clone, parent);
    return clone;
}

GameObject* Object::Instantiate(const GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                                Transform* parent) {
    if (!original) return nullptr;
    if (parent && parent->gameObject()->isTemplate()) {
        Debug::LogError("Instantiate: the parent of a copy of '" + original->name() + "' is a template");
        return nullptr;
    }
    GameObject* clone = ObjectCloner::CloneDetached(original, false);
    clone->SetName(original->name() + "(Clone)");
    Transform* t = clone->transform();
    // The given pose is in world space and is converted to the parent's space. With an unrotated,
    // unscaled parent at (10,0,0), position (12,0,0) becomes local (2,0,0).
    if (parent) {
        t->SetLocalPosition(parent->InverseTransformPoint(position));
        t->SetLocalRotation(glm::inverse(parent->rotation()) * rotation);
    } else {
        t->SetLocalPosition(position);
        t->SetLocalRotation(rotation);
    }
    ObjectCloner::Place(clone, parent);
    return clone;
}

} // namespace Engine
