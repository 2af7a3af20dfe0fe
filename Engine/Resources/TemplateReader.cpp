/*
 * Builds GameObject trees from JSON text, for single templates and for whole scenes. Builder first
 * makes the objects with their components and notes which JSON belongs to which component; once
 * every tree stands, ReadSettings lets each component read its fields through JsonFieldReader. The
 * split lets a field refer to an object or component that comes later in the file. Templates
 * inside templates are fetched through Resources and cloned. Errors travel as exceptions up to
 * Parse and ParseScene, which return the text beside a null result.
 */
#include "Engine/Resources/TemplateReader.h"

#include "Engine/Resources/JsonColor.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "Engine/Core/Debug.h"
#include "Engine/IO/JsonRead.h"
#include "Engine/Resources/ComponentRegistry.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Resources/SceneAsset.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/LayerMask.h"
#include "Engine/Scene/ObjectCloner.h"

namespace Engine {
namespace {

using json = nlohmann::json;

// The message has to name the file itself, since Parse and ParseScene pass what() on as it is.
struct TemplateError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Templates being read, to refuse one that includes itself.
std::vector<std::string>& ReadingStack() {
    // One list for all parses, because Builder reaches a nested template through Resources::Load,
    // which has no parameter to carry the list along.
    static std::vector<std::string> stack;
    return stack;
}

// Wording for error messages; signed, unsigned and floating numbers share the last branch.
std::string Describe(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::string: return "a text";
        case json::value_t::array: return "an array";
        case json::value_t::object: return "an object";
        default: return "a number";
    }
}

// Paths inside a template: "a/b" walks children, ".." goes up, a leading "/" starts at the
// template's root. In a scene, "/" is the scene itself (its first step names a root object), and
// ".." from a root reaches the scene as well.
GameObject* ResolvePath(GameObject* from, std::string_view path, GameObject* root,
                        const std::vector<GameObject*>* sceneRoots, bool* ok) {
    *ok = false;
    GameObject* at = from;  // null: the scene level
    if (!path.empty() && path.front() == '/') {
        at = sceneRoots ? nullptr : root;
        path.remove_prefix(1);
    }
    // Takes one step per turn. From an object "Panel", the path "../Title/Icon" goes to the
    // parent, to its child Title and to Icon below that. Empty steps and "." are skipped, so
    // "a//b" means the same as "a/b".
    while (!path.empty()) {
        const size_t s = path.find('/');
        const std::string_view part = path.substr(0, s);
        path = s == std::string_view::npos ? std::string_view{} : path.substr(s + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // Nothing lies above the scene level, so a further ".." fails.
            if (!at) return nullptr;
            Transform* p = at->transform()->parent();
            if (p) {
                at = p->gameObject();
            } else if (sceneRoots) {
                at = nullptr;
            } else {
                return nullptr;
            }
            continue;
        }
        // Names need not be unique among siblings; the first match in order is taken.
        GameObject* next = nullptr;
        if (!at) {
            for (GameObject* r : *sceneRoots) {
                if (r->name() == part) {
                    next = r;
                    break;
                }
            }
        } else {
            for (Transform* c : at->transform()->children()) {
                if (c->gameObject()->name() == part) {
                    next = c->gameObject();
                    break;
                }
            }
        }
        if (!next) return nullptr;
        at = next;
    }
    *ok = at != nullptr;
    // A path that ends at the scene level, as "/" does in a scene, leaves ok false because no
    // object stands there. An empty path gives the starting object itself.
    return at;
}

// Reads one component's settings from its JSON object.
class JsonFieldReader final : public FieldVisitor {
public:
    // The pointers are borrowed, so the file name, the objects and the root list must outlive the
    // reader.
    struct Context {
        const std::string* file;
        std::string objectPath;
        std::string typeName;
        GameObject* object;
        GameObject* root;
        const std::vector<GameObject*>* sceneRoots;  // null for a template
    };

    // The bottom frame is the component's own JSON object. Its label stays empty and FieldPath
    // leaves it out.
    JsonFieldReader(const json& node, Context ctx) : ctx_(std::move(ctx)) { stack_.push_back({&node, {}, {}}); }

    // Keys of the component object that no field took.
    void CheckUnused(std::initializer_list<std::string_view> reserved) {
        // Has to run after the fields were visited, since Get fills the used list; before that,
        // every key that is not reserved would be refused. This is what turns a misspelt field
        // name into an error.
        const Frame& f = stack_.back();
        for (auto it = f.node->begin(); it != f.node->end(); ++it) {
            const std::string& k = it.key();
            if (std::find(reserved.begin(), reserved.end(), k) != reserved.end()) continue;
            if (std::find(f.used.begin(), f.used.end(), k) == f.used.end()) Fail(k, "no such field");
        }
    }

    void Refuse(std::string_view name, const std::string& message) override { Fail(name, message); }

    using FieldVisitor::Field;
    // An absent key leaves v as it was, so the component's own default stands. The other field
    // readers below keep the same rule.
    void Field(std::string_view name, bool& v) override {
        if (const json* j = Get(name)) {
            if (!j->is_boolean()) Fail(name, "expected true or false, found " + Describe(*j));
            v = j->get<bool>();
        }
    }
    // The limits are doubles because Integer checks the value as one; a double holds both ends of
    // the int range exactly. With the key absent, Integer hands v back unchanged.
    void Field(std::string_view name, int& v) override { v = static_cast<int>(Integer(name, v, -2147483648.0, 2147483647.0)); }
    void Field(std::string_view name, uint32_t& v) override { v = static_cast<uint32_t>(Integer(name, v, 0, 4294967295.0)); }
    void Field(std::string_view name, int64_t& v) override {
        if (const json* j = Get(name)) {
            // Read directly, because a double holds whole numbers exactly only up to 2^53. A
            // number written as 3.0 or 1e6 counts as floating and takes the other branch.
            if (j->is_number_integer()) {
                v = j->get<int64_t>();
            } else {
                // Passing j spares a second lookup. The bound of 9.2e18 lies just inside the int64
                // limit of about 9.223e18, so the cast stays in range.
                v = static_cast<int64_t>(Integer(name, static_cast<double>(v), -9.2e18, 9.2e18, j));
            }
        }
    }
    void Field(std::string_view name, float& v) override {
        if (const json* j = Get(name)) v = static_cast<float>(Number(name, *j));
    }
    void Field(std::string_view name, double& v) override {
        if (const json* j = Get(name)) v = Number(name, *j);
    }
    void Field(std::string_view name, std::string& v) override {
        if (const json* j = Get(name)) {
            if (!j->is_string()) Fail(name, "expected a text, found " + Describe(*j));
            v = j->get<std::string>();
        }
    }
    void Field(std::string_view name, glm::vec2& v) override {
        // The components of a glm vector lie side by side, so Vector can fill them through a
        // pointer to the first.
        if (const json* j = Get(name)) Vector(name, *j, &v.x, 2, 2);
    }
    void Field(std::string_view name, glm::vec3& v) override {
        if (const json* j = Get(name)) Vector(name, *j, &v.x, 3, 3);
    }
    void Field(std::string_view name, glm::vec4& v) override {
        if (const json* j = Get(name)) Vector(name, *j, &v.x, 4, 4);
    }
    void Field(std::string_view name, glm::quat& v) override {
        if (const json* j = Get(name)) v = Rotation(name, *j);
    }
    void Field(std::string_view name, Color& v) override {
        if (const json* j = Get(name)) v = ReadColor(name, *j);
    }
    void Field(std::string_view name, AnimationCurve& v) override {
        const json* j = Get(name);
        if (!j) return;
        if (!j->is_array()) Fail(name, "expected an array of keys, found " + Describe(*j));
        // The keys are gathered apart from v, so the field's curve is replaced only when all of
        // them have been read.
        std::vector<Keyframe> keys;
        for (const json& k : *j) {
            Keyframe key;
            if (k.is_array() && (k.size() == 2 || k.size() == 4)) {
                float f[4] = {0, 0, 0, 0};
                for (size_t i = 0; i < k.size(); ++i) f[i] = static_cast<float>(Number(name, k[i]));
                // [0.5, 1] gives time 0.5 and value 1 with both tangents 0. Tangents come as a
                // pair, so an array of three numbers is refused.
                key = {f[0], f[1], f[2], f[3]};
            } else if (k.is_object()) {
                // In the object form a member left out keeps the default of Keyframe.
                for (auto it = k.begin(); it != k.end(); ++it) {
                    const float f = static_cast<float>(Number(name, it.value()));
                    if (it.key() == "time") key.time = f;
                    else if (it.key() == "value") key.value = f;
                    else if (it.key() == "inTangent") key.inTangent = f;
                    else if (it.key() == "outTangent") key.outTangent = f;
                    else Fail(name, "a key has no field '" + it.key() + "'");
                }
            } else {
                Fail(name, "a key is [time, value] or [time, value, inTangent, outTangent]");
            }
            keys.push_back(key);
        }
        v = AnimationCurve(std::move(keys));
    }
    void Field(std::string_view name, GameObject*& v) override {
        // A JSON null clears the reference, whereas an absent key leaves it alone.
        if (const json* j = Get(name)) v = Object(name, *j);
    }
    void Field(std::string_view name, Transform*& v) override {
        if (const json* j = Get(name)) {
            GameObject* go = Object(name, *j);
            v = go ? go->transform() : nullptr;
        }
    }
    void EnumField(std::string_view name, long long& value, const EnumInfo& info) override {
        const json* j = Get(name);
        if (!j) return;
        // A number is refused even if it equals the value of a member.
        if (!j->is_string()) Fail(name, "enumerations are written by member name, found " + Describe(*j));
        const std::string s = j->get<std::string>();
        if (!info.parse(info.entries, s, value)) Fail(name, "no member named '" + s + "'");
    }
    void ComponentRef(std::string_view name, ComponentSlot slot) override {
        const json* j = Get(name);
        if (!j) return;
        GameObject* go = Object(name, *j);
        if (!go) {
            slot.set(slot.field, nullptr);
            return;
        }
        // slot.set is offered one component after another, and the first it accepts is kept; where
        // two would fit, the earlier in the object's list wins. The search can rely on the file's
        // components being in place, because settings are read after building.
        for (const auto& c : go->components()) {
            if (slot.set(slot.field, c.get())) return;
        }
        Fail(name, "the object at '" + j->get<std::string>() + "' has no component of the field's type");
    }
    void ResourceRef(std::string_view name, ResourceSlot slot) override {
        const json* j = Get(name);
        // Here null acts like an absent key and leaves the field as it is, unlike a null object or
        // component reference, which clears it.
        if (!j || j->is_null()) return;
        if (!j->is_string()) Fail(name, "expected a resource path, found " + Describe(*j));
        const std::string path = j->get<std::string>();
        // A missing resource only logs a warning and reading goes on, while a missing object or
        // component ends the whole parse.
        if (!slot.load(slot.field, path)) {
            Debug::LogWarning(*ctx_.file + ": object '" + ctx_.objectPath + "', component '" + ctx_.typeName +
                              "', field '" + FieldPath(name) + "': no resource at '" + path + "'");
        }
    }
    bool BeginRecord(std::string_view name) override {
        const json* j = Get(name);
        if (!j) return false;
        if (!j->is_object()) Fail(name, "expected an object, found " + Describe(*j));
        // The new frame makes Get look inside the record until EndRecord pops it. A false return
        // has pushed nothing, so EndRecord must not follow it.
        stack_.push_back({j, {}, std::string(name)});
        return true;
    }
    void EndRecord() override {
        // Checked before the pop, while the record's own frame is still on top. Nothing is
        // reserved inside a record, so even a key named "type" must be a field.
        CheckUnused({});
        stack_.pop_back();
    }
    bool BeginArray(std::string_view name, size_t& count) override {
        const json* j = Get(name);
        if (!j) return false;
        if (!j->is_array()) Fail(name, "expected an array, found " + Describe(*j));
        // Tells the visitor how many elements to walk; with the key absent, count keeps its value.
        count = j->size();
        stack_.push_back({j, {}, std::string(name)});
        return true;
    }
    void EndArray() override { stack_.pop_back(); }
    void BeginElement(size_t index) override {
        // The index must be below the count given by BeginArray, since the JSON library does not
        // check the range of this access. The array's own frame has to be on top, so an element
        // must be ended before the next begins.
        stack_.push_back({&(*stack_.back().node)[index], {}, "[" + std::to_string(index) + "]"});
    }
    void EndElement() override { stack_.pop_back(); }

private:
    // One level of nesting: the JSON value being read, the names Get has found in it, and its part
    // of the path shown in messages.
    struct Frame {
        const json* node;
        std::vector<std::string> used;
        std::string label;
    };

    // Looks up a field in the innermost frame and marks it as used. An empty name means the
    // frame's own value, which lets an array element that is a bare number or text be read like a
    // field. A name asked of something that is not an object counts as absent.
    const json* Get(std::string_view name) {
        Frame& f = stack_.back();
        if (name.empty()) return f.node;
        if (!f.node->is_object()) return nullptr;
        auto it = f.node->find(name);
        if (it == f.node->end()) return nullptr;
        f.used.emplace_back(name);
        return &*it;
    }

    // Joins the labels of the open frames from the second one on. Frames "waves" and "[2]" with
    // the name "speed" give "waves[2].speed"; an index gets no dot before it, and an empty label
    // adds nothing.
    std::string FieldPath(std::string_view name) const {
        std::string p;
        for (size_t i = 1; i < stack_.size(); ++i) {
            const std::string& l = stack_[i].label;
            if (!p.empty() && !l.empty() && l.front() != '[') p += '.';
            p += l;
        }
        if (!name.empty()) {
            if (!p.empty()) p += '.';
            p += name;
        }
        return p;
    }

    [[noreturn]] void Fail(std::string_view name, const std::string& message) const {
        throw TemplateError(*ctx_.file + ": object '" + ctx_.objectPath + "', component '" + ctx_.typeName +
                            "', field '" + FieldPath(name) + "': " + message);
    }

    double Number(std::string_view name, const json& j) const {
        if (!j.is_number()) Fail(name, "expected a number, found " + Describe(j));
        return j.get<double>();
    }
    // Serves the whole-number overloads, which cast the result themselves. It goes by value and
    // not by spelling: 2.0 passes as 2, while 2.5 is refused.
    double Integer(std::string_view name, double current, double lo, double hi, const json* pre = nullptr) {
        const json* j = pre ? pre : Get(name);
        if (!j) return current;
        const double d = Number(name, *j);
        if (std::floor(d) != d) Fail(name, "expected a whole number");
        if (d < lo || d > hi) Fail(name, "out of range");
        return d;
    }
    // out needs room for max floats. An array shorter than max leaves the remaining ones as the
    // caller set them.
    void Vector(std::string_view name, const json& j, float* out, size_t min, size_t max) const {
        if (!j.is_array() || j.size() < min || j.size() > max) {
            Fail(name, "expected an array of " + std::to_string(max) + " numbers");
        }
        for (size_t i = 0; i < j.size(); ++i) out[i] = static_cast<float>(Number(name, j[i]));
    }
    glm::quat Rotation(std::string_view name, const json& j) const {
        float f[4] = {0, 0, 0, 1};
        Vector(name, j, f, 3, 4);
        // Three numbers are Euler angles; four are a quaternion written x, y, z, w, while glm
        // takes w first. Normalising lets a file use plain numbers: [0, 0, 1, 1] becomes a quarter
        // turn about z.
        if (j.size() == 3) return Transform::FromEuler({f[0], f[1], f[2]});
        return glm::normalize(glm::quat(f[3], f[0], f[1], f[2]));
    }
    Color ReadColor(std::string_view name, const json& j) const {
        Color c;
        if (!ReadJsonColor(j, c)) Fail(name, "a colour is [r, g, b, a] or \"#RRGGBB\" / \"#RRGGBBAA\"");
        return c;
    }
    GameObject* Object(std::string_view name, const json& j) const {
        if (j.is_null()) return nullptr;
        if (!j.is_string()) Fail(name, "expected a path inside the template, found " + Describe(j));
        bool ok = false;
        // The walk starts at the object that carries the component, so an empty text names that
        // object.
        GameObject* go = ResolvePath(ctx_.object, j.get<std::string>(), ctx_.root, ctx_.sceneRoots, &ok);
        if (!ok) Fail(name, "no object at '" + j.get<std::string>() + "'");
        return go;
    }

    Context ctx_;
    std::vector<Frame> stack_;
};

// BuildTree may be called several times, each call adding to pending_, and a single ReadSettings
// then reads them all. The pending entries hold plain addresses of JSON nodes and objects, so
// until then the document must stay unchanged and the caller must hold on to the returned roots.
class Builder {
public:
    explicit Builder(std::string file) : file_(std::move(file)) {}

    // Builds one tree; settings are read by ReadSettings once every tree is built.
    std::shared_ptr<GameObject> BuildTree(const json& node, const std::string& defaultName) {
        if (!node.is_object()) throw TemplateError(file_ + ": the template must be a JSON object");
        // A name that is not a text falls back to the default just to have something for messages;
        // Fill refuses it afterwards.
        const std::string name = node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : defaultName;
        std::shared_ptr<GameObject> root;
        if (node.contains("template")) {
            auto base = Nested(node, name);
            // The base comes from the resource cache and is shared with other users, so a clone is
            // changed in its place. The shared_ptr takes over the raw pointer, and Fill then lays
            // this node's fields over the copy.
            root = std::shared_ptr<GameObject>(ObjectCloner::CloneDetached(base.get(), true));
        } else {
            root = GameObject::CreateTemplate(name);
        }
        // Set before Fill, because AddComponent copies it into each pending entry.
        root_ = root.get();
        Fill(root.get(), node, name);
        return root;
    }

    // Reads every component's settings; in a scene, paths may reach the other roots.
    void ReadSettings(const std::vector<GameObject*>* sceneRoots) {
        // Entries come in the order they were added: an object's components before those of its
        // children, and one tree after another.
        for (const PendingFields& p : pending_) {
            JsonFieldReader reader(*p.node, {&file_, p.path, p.type, p.object, p.root, sceneRoots});
            p.component->VisitFields(reader);
            // AddComponent has already dealt with these two keys, so they are not reported as
            // unknown when no field takes them.
            reader.CheckUnused({"type", "enabled"});
        }
        pending_.clear();
    }

private:
    // Each entry keeps its own root, since in a scene root_ moves on to the next tree before the
    // settings are read.
    struct PendingFields {
        Component* component;
        const json* node;
        GameObject* object;
        GameObject* root;
        std::string path;
        std::string type;
    };

    [[noreturn]] void Fail(const std::string& path, const std::string& what) const {
        throw TemplateError(file_ + ": object '" + path + "': " + what);
    }

    std::shared_ptr<GameObject> Nested(const json& node, const std::string& path) {
        const json& t = node["template"];
        if (!t.is_string()) Fail(path, "'template' must be a resource path");
        auto base = Resources::Load<GameObject>(t.get<std::string>());
        // Null stands for a path without a file as well as for a file whose loader failed, so this
        // message cannot tell which; a loader's exception is logged by Resources.
        if (!base) Fail(path, "no readable template at '" + t.get<std::string>() + "'");
        return base;
    }

    // Applies one node to its object and then calls itself for the children. A field absent from
    // the node is left alone, which lets a node with "template" change just some parts of its
    // base. path is the chain of names for messages, such as "HUD/Panel/Icon".
    void Fill(GameObject* go, const json& node, const std::string& path) {
        static const char* kKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                      "components", "children", "template"};
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (std::find_if(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return it.key() == k; }) ==
                std::end(kKeys)) {
                Fail(path, "no such field '" + it.key() + "'");
            }
        }
        if (auto it = node.find("name"); it != node.end()) {
            if (!it->is_string()) Fail(path, "field 'name': expected a text");
            go->SetName(it->get<std::string>());
        }
        if (auto it = node.find("tag"); it != node.end()) {
            if (!it->is_string()) Fail(path, "field 'tag': expected a text");
            go->SetTag(it->get<std::string>());
        }
        if (auto it = node.find("layer"); it != node.end()) {
            // Starts out of range, so a value of another type, true for instance, fails the range
            // test below. Layers run from 0 to 31.
            int layer = -1;
            if (it->is_number_integer()) layer = it->get<int>();
            if (it->is_string()) layer = LayerMask::NameToLayer(it->get<std::string>());
            if (layer < 0 || layer > 31) Fail(path, "field 'layer': not a layer number or layer name");
            go->SetLayer(layer);
        }
        if (auto it = node.find("active"); it != node.end()) {
            if (!it->is_boolean()) Fail(path, "field 'active': expected true or false");
            go->SetActive(it->get<bool>());
        }
        Transform* t = go->transform();
        if (auto it = node.find("position"); it != node.end()) t->SetLocalPosition(Vec3(*it, path, "position"));
        if (auto it = node.find("scale"); it != node.end()) t->SetLocalScale(Vec3(*it, path, "scale"));
        if (auto it = node.find("rotation"); it != node.end()) {
            // Four entries are a quaternion in the order x, y, z, w. Any other shape goes to Vec3,
            // which insists on three numbers, taken as Euler angles.
            if (it->is_array() && it->size() == 4) {
                glm::vec4 q{};
                for (int i = 0; i < 4; ++i) {
                    if (!(*it)[i].is_number()) Fail(path, "field 'rotation': expected numbers");
                    q[i] = (*it)[i].get<float>();
                }
                t->SetLocalRotation(glm::quat(q.w, q.x, q.y, q.z));
            } else {
                t->SetLocalEulerAngles(Vec3(*it, path, "rotation"));
            }
        }
        if (auto it = node.find("components"); it != node.end()) {
            if (!it->is_array()) Fail(path, "field 'components': expected an array");
            // Each entry makes a new component; the list is not matched against components that a
            // cloned template brought along.
            for (const json& c : *it) AddComponent(go, c, path);
        }
        if (auto it = node.find("children"); it != node.end()) {
            if (!it->is_array()) Fail(path, "field 'children': expected an array");
            for (const json& c : *it) {
                if (!c.is_object()) Fail(path, "a child must be a JSON object");
                const std::string childName = c.contains("name") && c["name"].is_string() ? c["name"].get<std::string>() : "GameObject";
                const std::string childPath = path + "/" + childName;
                GameObject* child = nullptr;
                if (c.contains("template")) {
                    auto base = Nested(c, childPath);
                    child = ObjectCloner::CloneDetached(base.get(), true);
                    // Parented before Fill runs, so the local position, rotation and scale set
                    // there apply under the right parent from the start.
                    child->transform()->SetParent(go->transform(), false);
                } else {
                    child = GameObject::Create(childName, go->transform());
                }
                // The recursion goes as deep as the file nests, which ParseJson has limited
                // beforehand.
                Fill(child, c, childPath);
            }
        }
    }

    glm::vec3 Vec3(const json& j, const std::string& path, const char* field) const {
        if (!j.is_array() || j.size() != 3) Fail(path, std::string("field '") + field + "': expected [x, y, z]");
        glm::vec3 v;
        for (int i = 0; i < 3; ++i) {
            if (!j[i].is_number()) Fail(path, std::string("field '") + field + "': expected numbers");
            v[i] = j[i].get<float>();
        }
        return v;
    }

    void AddComponent(GameObject* go, const json& c, const std::string& path) {
        if (!c.is_object()) Fail(path, "a component must be a JSON object");
        auto type = c.find("type");
        if (type == c.end() || !type->is_string()) Fail(path, "a component needs a \"type\"");
        const std::string typeName = type->get<std::string>();
        Component::Factory factory = ComponentRegistry::Find(typeName);
        if (!factory) Fail(path, "unknown component '" + typeName + "'");
        Component* comp = go->AddComponent(factory);
        if (auto e = c.find("enabled"); e != c.end()) {
            if (!e->is_boolean()) Fail(path, "component '" + typeName + "', field 'enabled': expected true or false");
            // For a component that is not a Behaviour the value is checked but has no effect.
            if (auto* b = dynamic_cast<Behaviour*>(comp)) b->SetEnabled(e->get<bool>());
        }
        // The fields wait here because their paths may name objects that are not built yet; c is
        // kept by address and lives in the parsed document.
        pending_.push_back({comp, &c, go, root_, path, typeName});
    }

    std::string file_;
    GameObject* root_ = nullptr;
    std::vector<PendingFields> pending_;
};

// Takes the name off on every way out, exceptions included. A name left behind would make the next
// read of the same file look like a self-inclusion.
struct StackGuard {
    explicit StackGuard(std::string file) { ReadingStack().push_back(std::move(file)); }
    ~StackGuard() { ReadingStack().pop_back(); }
};

json ParseJson(std::string_view text, const std::string& file) {
    // The object tree is built, copied and destroyed recursively.
    if (const size_t at = JsonRead::TooDeepAt(text); at != std::string_view::npos) {
        throw TemplateError(file + ": nested deeper than " + std::to_string(JsonRead::kMaxDepth) +
                            " levels at byte " + std::to_string(at));
    }
    try {
        // The last two arguments keep exceptions on and let the file contain comments, which plain
        // JSON forbids.
        return json::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const json::parse_error& e) {
        throw TemplateError(file + ": not valid JSON: " + e.what());
    }
}

} // namespace

TemplateReader::Result TemplateReader::Parse(std::string_view text, std::string_view fileName) {
    const std::string file(fileName);
    // Tested before the guard adds the name, or each file would find itself. If A includes B and B
    // includes A, the second read of A stops here. Names are compared as text, so a file has to
    // arrive under the same spelling.
    if (std::find(ReadingStack().begin(), ReadingStack().end(), file) != ReadingStack().end()) {
        return {nullptr, file + ": the template includes itself"};
    }
    StackGuard guard(file);
    try {
        const json doc = ParseJson(text, file);
        Builder b(file);
        // The file's stem is the name of a root that gives none: "UI/PopupPause.json" becomes
        // "PopupPause".
        auto root = b.BuildTree(doc, std::filesystem::path(file).stem().string());
        // Without scene roots a leading "/" means the template's root, and ".." from that root is
        // an error.
        b.ReadSettings(nullptr);
        return {root, {}};
    } catch (const std::exception& e) {
        return {nullptr, e.what()};
    }
}

namespace {
// "renderSettings": {"ambientLight": colour}: the scene's sky colour.
void ReadRenderSettings(const json& doc, const std::string& file, SceneAsset& scene) {
    auto it = doc.find("renderSettings");
    // With no block, or an empty one, ambientLight stays unset, so a scene that asks for black
    // differs from one that asks for nothing.
    if (it == doc.end()) return;
    if (!it->is_object()) throw TemplateError(file + ": \"renderSettings\" must be an object");
    for (auto f = it->begin(); f != it->end(); ++f) {
        if (f.key() != "ambientLight") throw TemplateError(file + ": renderSettings has no field '" + f.key() + "'");
        Color c;
        if (!ReadJsonColor(*f, c)) throw TemplateError(file + ": renderSettings.ambientLight is not a colour");
        scene.ambientLight = c;
    }
}
} // namespace

TemplateReader::SceneResult TemplateReader::ParseScene(std::string_view text, std::string_view fileName) {
    const std::string file(fileName);
    StackGuard guard(file);
    try {
        const json doc = ParseJson(text, file);
        // Two forms are accepted: a bare array is the object list itself, while an object must
        // hold the list under "objects".
        const json* objects = &doc;
        if (doc.is_object()) {
            for (auto it = doc.begin(); it != doc.end(); ++it) {
                if (it.key() != "objects" && it.key() != "renderSettings") {
                    throw TemplateError(file + ": a scene has no field '" + it.key() + "'");
                }
            }
            auto it = doc.find("objects");
            if (it == doc.end()) throw TemplateError(file + ": a scene needs \"objects\"");
            objects = &*it;
        }
        if (!objects->is_array()) throw TemplateError(file + ": \"objects\" must be an array of objects");
        auto scene = std::make_shared<SceneAsset>();
        scene->name = std::filesystem::path(file).stem().string();
        if (doc.is_object()) ReadRenderSettings(doc, file, *scene);
        Builder b(file);
        std::vector<GameObject*> roots;
        for (const json& o : *objects) {
            // Stored at once, because the scene's shared_ptr is what keeps the tree alive for the
            // pending entries.
            scene->roots.push_back(b.BuildTree(o, "GameObject"));
            roots.push_back(scene->roots.back().get());
        }
        // Called once after the loop, so a field in the first tree can name an object in the last.
        // The path "/Player/Gun" looks for a root called Player and then for its child Gun.
        b.ReadSettings(&roots);
        return {scene, {}};
    } catch (const std::exception& e) {
        return {nullptr, e.what()};
    }
}

} // namespace Engine
