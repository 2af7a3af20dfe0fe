/*
 * Turns a live object tree, or a list of root trees, into indented JSON text. Both entry points go
 * through WriteObject, which writes an object's own settings, hands each component except the
 * Transform to a JsonFieldWriter, then recurses into the children. References between objects
 * become name paths, and one that no path can express stops the write. Problems found at any depth
 * are thrown as WriteError and caught only at the entry points, so a caller gets either the whole
 * text or an error message, never part of a document.
 */
#include "Engine/Resources/TemplateWriter.h"

#include <span>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "Engine/Resources/ComponentRegistry.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"

namespace Engine {
namespace {

using json = nlohmann::json;

struct WriteError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads n consecutive floats starting at f. Callers pass the address of a vector's x, so n must
// not exceed that vector's component count.
json Vec(const float* f, int n) {
    json a = json::array();
    for (int i = 0; i < n; ++i) a.push_back(f[i]);
    return a;
}

// The path from the root that the reader resolves back to `target`; empty when it cannot.
bool PathFromRoot(const GameObject* root, const GameObject* target, std::string& out) {
    std::vector<const GameObject*> chain;
    // Climbs from the target and stops before adding the root, so the root itself yields an empty
    // chain and the path "/". The parent test in the body must come before the loop's step, which
    // dereferences the parent.
    for (const GameObject* at = target; at != root; at = at->transform()->parent()->gameObject()) {
        if (!at->transform()->parent()) return false;  // outside the tree
        chain.push_back(at);
    }
    out = "/";
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const GameObject* go = *it;
        const std::string& name = go->name();
        // A slash inside a name would read as two path segments, and an empty or dot name cannot
        // stand for a child, so such objects have no path.
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) return false;
        // The reader takes the first child of that name.
        for (const Transform* sibling : go->transform()->parent()->children()) {
            // With two siblings both named "Wheel", the first can be referenced and the second
            // makes the function return false.
            if (sibling->gameObject()->name() == name) {
                if (sibling->gameObject() != go) return false;
                break;
            }
        }
        // The leading slash already separates the first segment: "/" becomes "/a", then "/a/b".
        if (out.size() > 1) out += '/';
        out += name;
    }
    return true;
}

// Walks up the parents from go; the root counts as part of its own tree.
bool InTree(const GameObject* root, const GameObject* go) {
    for (const Transform* t = go->transform(); t; t = t->parent())
        if (t == root->transform()) return true;
    return false;
}

// Writes one component's settings into a JSON object.
class JsonFieldWriter final : public FieldVisitor {
public:
    // With scene roots, references reach every root's tree by scene paths ("/root/a/b");
    // without, only the tree of `root`, by paths from it.
    JsonFieldWriter(json& out, const GameObject& root, std::string where, std::span<const GameObject* const> sceneRoots = {})
        : root_(root), where_(std::move(where)), sceneRoots_(sceneRoots) {
        // The bottom frame is the component's own JSON object. It has no label, and the caller
        // must keep that object alive and in place while fields are visited.
        stack_.push_back({&out, {}});
    }

    using FieldVisitor::Field;
    void Field(std::string_view name, bool& v) override { Put(name, v); }
    void Field(std::string_view name, int& v) override { Put(name, v); }
    void Field(std::string_view name, uint32_t& v) override { Put(name, v); }
    void Field(std::string_view name, int64_t& v) override { Put(name, v); }
    void Field(std::string_view name, float& v) override { Put(name, v); }
    void Field(std::string_view name, double& v) override { Put(name, v); }
    void Field(std::string_view name, std::string& v) override { Put(name, v); }
    void Field(std::string_view name, glm::vec2& v) override { Put(name, Vec(&v.x, 2)); }
    void Field(std::string_view name, glm::vec3& v) override { Put(name, Vec(&v.x, 3)); }
    void Field(std::string_view name, glm::vec4& v) override { Put(name, Vec(&v.x, 4)); }
    // Written as x, y, z, w, although glm's usual quaternion constructor takes w first.
    void Field(std::string_view name, glm::quat& v) override { Put(name, json::array({v.x, v.y, v.z, v.w})); }
    void Field(std::string_view name, Color& v) override { Put(name, json::array({v.r, v.g, v.b, v.a})); }
    void Field(std::string_view name, AnimationCurve& v) override {
        json keys = json::array();
        for (const Keyframe& k : v.keys()) keys.push_back(json::array({k.time, k.value, k.inTangent, k.outTangent}));
        Put(name, keys);
    }
    void Field(std::string_view name, GameObject*& v) override { Put(name, Reference(name, v)); }
    void Field(std::string_view name, Transform*& v) override { Put(name, Reference(name, v ? v->gameObject() : nullptr)); }
    void EnumField(std::string_view name, long long& value, const EnumInfo& info) override {
        // An unknown value fails here, so a bare number never reaches the text.
        const std::string_view member = info.name(info.entries, value);
        if (member.empty()) Fail(name, "the value " + std::to_string(value) + " is no member of its enumeration");
        Put(name, std::string(member));
    }
    void ComponentRef(std::string_view name, ComponentSlot slot) override {
        Component* c = slot.get(slot.field);
        GameObject* go = c ? c->gameObject() : nullptr;
        // The reader takes the first component of the field's type on the object.
        if (go && ScopeRootOf(go)) {
            for (const auto& other : go->components()) {
                // The slot's setter serves as the type test: it reports whether the other
                // component fits the field. The field therefore changes for a moment and must be
                // restored at once, before Fail can throw and leave it pointing elsewhere.
                Component* saved = slot.get(slot.field);
                const bool fits = slot.set(slot.field, other.get());
                slot.set(slot.field, saved);
                if (fits) {
                    if (other.get() != c) Fail(name, "the component is not the first of its type on its object");
                    break;
                }
            }
        }
        Put(name, Reference(name, go));
    }
    void ResourceRef(std::string_view name, ResourceSlot slot) override {
        const std::string path = slot.path(slot.field);
        if (path.empty()) {
            // An empty path has two meanings: no resource, written as null, or a resource that
            // exists without a path, which is an error.
            if (IsEmpty(slot)) return Put(name, nullptr);
            Fail(name, "the resource was made at run time and has no path to write");
        }
        Put(name, path);
    }
    bool BeginRecord(std::string_view name) override {
        Push(name, json::object());
        return true;
    }
    void EndRecord() override { stack_.pop_back(); }
    bool BeginArray(std::string_view name, size_t&) override {
        Push(name, json::array());
        return true;
    }
    void EndArray() override { stack_.pop_back(); }
    void BeginElement(size_t index) override { stack_.back().label = "[" + std::to_string(index) + "]"; }
    void EndElement() override {}

private:
    struct Frame {
        // Points into the JSON tree without owning it. It stays valid because only the top frame's
        // node is written to, so a parent array cannot grow and move its elements while a child
        // frame is open.
        json* node;
        std::string label;
    };

    // A slot that cannot tell is taken as empty.
    static bool IsEmpty(const ResourceSlot& slot) { return !slot.empty || slot.empty(slot.field); }

    // Returns the root whose tree holds the object, or null if it lies outside everything a
    // reference may reach.
    const GameObject* ScopeRootOf(const GameObject* go) const {
        if (sceneRoots_.empty()) return InTree(&root_, go) ? &root_ : nullptr;
        for (const GameObject* r : sceneRoots_)
            if (InTree(r, go)) return r;
        return nullptr;
    }

    json Reference(std::string_view name, const GameObject* go) {
        const GameObject* root = go ? ScopeRootOf(go) : nullptr;
        // A null reference and one leading outside the reachable trees both come out as null,
        // without an error.
        if (!root) return nullptr;
        std::string path;
        if (!PathFromRoot(root, go, path)) Fail(name, "the object '" + go->name() + "' cannot be named by a path");
        if (sceneRoots_.empty()) return path;
        // A scene path starts with the root's name; the reader takes the first root of a name.
        const std::string& rootName = root->name();
        // PathFromRoot never checks the root's own name, so the same naming rules are applied to
        // it here.
        bool first = !rootName.empty() && rootName != "." && rootName != ".." && rootName.find('/') == std::string::npos;
        for (const GameObject* r : sceneRoots_) {
            if (r->name() != rootName) continue;
            // Only the first root of this name decides: with two roots named "Enemy", references
            // into the second one's tree fail.
            first = first && r == root;
            break;
        }
        if (!first) Fail(name, "the root '" + rootName + "' cannot be named by a path");
        // For root "Level", the path "/Door/Handle" becomes "/Level/Door/Handle". The root's own
        // "/" is dropped, giving "/Level" with no trailing slash.
        return "/" + rootName + (path == "/" ? "" : path);
    }

    // Inside an array the name is ignored and the value appended; elsewhere an empty name replaces
    // the node itself.
    void Put(std::string_view name, json value) {
        json& at = *stack_.back().node;
        if (at.is_array()) at.push_back(std::move(value));
        else if (name.empty()) at = std::move(value);
        else at[std::string(name)] = std::move(value);
    }

    void Push(std::string_view name, json value) {
        json& at = *stack_.back().node;
        json* child;
        if (at.is_array()) {
            at.push_back(std::move(value));
            // Taken only after the append, since growing the array may move its elements.
            child = &at.back();
        } else if (name.empty()) {
            at = std::move(value);
            child = &at;
        } else {
            child = &(at[std::string(name)] = std::move(value));
        }
        stack_.push_back({child, std::string(name)});
    }

    [[noreturn]] void Fail(std::string_view name, const std::string& message) const {
        std::string field;
        // Starts at 1 to skip the unlabelled bottom frame. A field "x" in record "b" inside record
        // "a" is reported as "a.b.x".
        for (size_t i = 1; i < stack_.size(); ++i) {
            if (!field.empty() && !stack_[i].label.empty() && stack_[i].label.front() != '[') field += '.';
            field += stack_[i].label;
        }
        if (!name.empty()) field += (field.empty() ? "" : ".") + std::string(name);
        throw WriteError(where_ + ", field '" + field + "': " + message);
    }

    const GameObject& root_;
    std::string where_;
    std::span<const GameObject* const> sceneRoots_;
    std::vector<Frame> stack_;
};

// The path serves error messages only; references are resolved against root and sceneRoots. Tag,
// layer and active are left out at their defaults, while name, position, rotation and scale are
// always written.
json WriteObject(const GameObject& root, const GameObject& go, const std::string& path,
                 std::span<const GameObject* const> sceneRoots = {}) {
    json node = json::object();
    node["name"] = go.name();
    if (go.tag() != "Untagged") node["tag"] = go.tag();
    if (go.layer() != 0) node["layer"] = go.layer();
    if (!go.activeSelf()) node["active"] = false;
    const Transform* t = go.transform();
    node["position"] = Vec(&t->localPosition().x, 3);
    const glm::quat& q = t->localRotation();
    node["rotation"] = json::array({q.x, q.y, q.z, q.w});
    node["scale"] = Vec(&t->localScale().x, 3);

    json components = json::array();
    for (const auto& c : go.components()) {
        // The Transform is already covered by position, rotation and scale above.
        if (dynamic_cast<const Transform*>(c.get())) continue;
        const std::string type = ComponentRegistry::NameOf(c.get());
        if (type.empty()) throw WriteError("object '" + path + "': a component of an unregistered type");
        json entry = json::object();
        entry["type"] = type;
        if (const auto* b = dynamic_cast<const Behaviour*>(c.get()); b && !b->enabled()) entry["enabled"] = false;
        JsonFieldWriter writer(entry, root, "object '" + path + "', component '" + type + "'", sceneRoots);
        // Visiting only reads here; the visit takes the fields by reference for every visitor.
        const_cast<Component*>(c.get())->VisitFields(writer);
        // The entry may be moved only after the visit, because the writer holds a pointer to it
        // until then.
        components.push_back(std::move(entry));
    }
    if (!components.empty()) node["components"] = std::move(components);

    json children = json::array();
    // Extends the message path by one name per level, for example "Car/Wheel".
    for (const Transform* child : t->children())
        children.push_back(WriteObject(root, *child->gameObject(), path + "/" + child->gameObject()->name(), sceneRoots));
    if (!children.empty()) node["children"] = std::move(children);
    return node;
}

} // namespace

// The root is both the starting object and the limit for references. Catching std::exception also
// covers the JSON library, whose dump throws on strings that are not valid UTF-8.
TemplateWriter::Result TemplateWriter::Write(const GameObject& root) {
    try {
        return {WriteObject(root, root, root.name()).dump(2) + "\n", {}};
    } catch (const std::exception& e) {
        return {{}, e.what()};
    }
}

// Each tree is written from its own root, but all roots are passed along so references can cross
// between trees. Entries must not be null. One failing object fails the whole scene, and an empty
// list gives an empty "objects" array.
TemplateWriter::Result TemplateWriter::WriteScene(std::span<const GameObject* const> roots) {
    try {
        json objects = json::array();
        for (const GameObject* root : roots) objects.push_back(WriteObject(*root, *root, root->name(), roots));
        json scene = json::object();
        scene["objects"] = std::move(objects);
        return {scene.dump(2) + "\n", {}};
    } catch (const std::exception& e) {
        return {{}, e.what()};
    }
}

} // namespace Engine
