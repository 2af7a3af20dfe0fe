#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Engine/Render/Color.h"
#include "Engine/Resources/AnimationCurve.h"

namespace Engine {

class Component;
class GameObject;
class Transform;

// Describes an enumeration to a visitor: member names both ways.
struct EnumInfo {
    const void* entries;
    bool (*parse)(const void* entries, std::string_view name, long long& value);
    std::string_view (*name)(const void* entries, long long value);
};

// A field holding a component reference of some type.
struct ComponentSlot {
    void* field;
    Component* (*get)(void* field);
    // False when the component is not of the field's type.
    bool (*set)(void* field, Component* value);
};

// A field holding a resource loaded by path (a shared_ptr of some type).
struct ResourceSlot {
    void* field;
    std::type_index type;
    // Loads the path into the field; false when nothing is there.
    bool (*load)(void* field, const std::string& path);
    // The path the field's resource was loaded from (empty when none or unknown).
    std::string (*path)(const void* field);
    void (*copy)(void* dst, const void* src);
    // Whether the field holds nothing (a writer tells an empty field from one made at run time).
    bool (*empty)(const void* field) = nullptr;
};

// Walks a component's serialised settings. Each component lists its settings once in
// `VisitFields`; template readers, writers and Instantiate's copier are visitors. Field names
// are the keys of the template format.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Field(std::string_view name, bool& v) = 0;
    virtual void Field(std::string_view name, int& v) = 0;
    virtual void Field(std::string_view name, uint32_t& v) = 0;
    virtual void Field(std::string_view name, int64_t& v) = 0;
    virtual void Field(std::string_view name, float& v) = 0;
    virtual void Field(std::string_view name, double& v) = 0;
    virtual void Field(std::string_view name, std::string& v) = 0;
    virtual void Field(std::string_view name, glm::vec2& v) = 0;
    virtual void Field(std::string_view name, glm::vec3& v) = 0;
    virtual void Field(std::string_view name, glm::vec4& v) = 0;
    // Written as Euler degrees [x, y, z]; also read from [x, y, z, w].
    virtual void Field(std::string_view name, glm::quat& v) = 0;
    virtual void Field(std::string_view name, Color& v) = 0;
    virtual void Field(std::string_view name, AnimationCurve& v) = 0;
    // References to objects of the same template, by relative path from the component's object.
    virtual void Field(std::string_view name, GameObject*& v) = 0;
    virtual void Field(std::string_view name, Transform*& v) = 0;

    // A reference to a component (found on the object at a relative path).
    template <class C>
        requires std::is_base_of_v<Component, C> && (!std::is_same_v<C, Transform>)
    void Field(std::string_view name, C*& v) {
        ComponentSlot slot{&v,
                           [](void* f) -> Component* { return *static_cast<C**>(f); },
                           [](void* f, Component* c) {
                               C* t = c ? dynamic_cast<C*>(c) : nullptr;
                               *static_cast<C**>(f) = t;
                               return c == nullptr || t != nullptr;
                           }};
        ComponentRef(name, slot);
    }

    // An enumeration by member name. `entries` is a range of items with `.value` and `.name`.
    template <class E, class Entries>
        requires std::is_enum_v<E>
    void Enum(std::string_view name, E& v, const Entries& entries) {
        EnumInfo info{&entries,
                      [](const void* es, std::string_view n, long long& out) {
                          for (const auto& e : *static_cast<const Entries*>(es)) {
                              if (std::string_view(e.name) == n) {
                                  out = static_cast<long long>(e.value);
                                  return true;
                              }
                          }
                          return false;
                      },
                      [](const void* es, long long value) -> std::string_view {
                          for (const auto& e : *static_cast<const Entries*>(es)) {
                              if (static_cast<long long>(e.value) == value) return e.name;
                          }
                          return {};
                      }};
        long long raw = static_cast<long long>(v);
        EnumField(name, raw, info);
        v = static_cast<E>(raw);
    }

    // A resource by path: `std::shared_ptr<Sprite> icon;` → visitor.Resource("icon", icon).
    template <class R>
    void Resource(std::string_view name, std::shared_ptr<R>& v);

    // A nested record with its own `void VisitFields(FieldVisitor&)`.
    template <class S>
    void Record(std::string_view name, S& s) {
        if (BeginRecord(name)) {
            s.VisitFields(*this);
            EndRecord();
        }
    }

    // An array of any visitable element (numbers, texts, vectors, references, records, enums
    // through a record).
    template <class T>
    void Field(std::string_view name, std::vector<T>& v) {
        static_assert(!std::is_same_v<T, bool>, "use std::vector<int> for flags");
        size_t n = v.size();
        if (!BeginArray(name, n)) return;
        v.resize(n);
        for (size_t i = 0; i < n; ++i) {
            BeginElement(i);
            Element(v[i]);
            EndElement();
        }
        EndArray();
    }

    // A setting that reads but cannot be used: a template reader rejects the whole template
    // with this message against the field; copying and writing go on.
    virtual void Refuse(std::string_view name, const std::string& message) {
        (void)name;
        (void)message;
    }

    // --- Implemented by visitors ---
    virtual void EnumField(std::string_view name, long long& value, const EnumInfo& info) = 0;
    virtual void ComponentRef(std::string_view name, ComponentSlot slot) = 0;
    virtual void ResourceRef(std::string_view name, ResourceSlot slot) = 0;
    // Returns false to skip the record or array (absent in the source). `count` is the array's
    // size in and the size to use out.
    virtual bool BeginRecord(std::string_view name) = 0;
    virtual void EndRecord() = 0;
    virtual bool BeginArray(std::string_view name, size_t& count) = 0;
    virtual void EndArray() = 0;
    virtual void BeginElement(size_t index) = 0;
    virtual void EndElement() = 0;

private:
    template <class T>
    void Element(T& e) {
        if constexpr (requires(T& t, FieldVisitor& fv) { t.VisitFields(fv); }) {
            if (BeginRecord({})) {
                e.VisitFields(*this);
                EndRecord();
            }
        } else {
            Field(std::string_view{}, e);
        }
    }
};

} // namespace Engine

#include "Engine/Resources/Resources.h"

template <class R>
void Engine::FieldVisitor::Resource(std::string_view name, std::shared_ptr<R>& v) {
    ResourceSlot slot{&v, std::type_index(typeid(R)),
                      [](void* f, const std::string& path) {
                          auto r = Resources::Load<R>(path);
                          *static_cast<std::shared_ptr<R>*>(f) = r;
                          return r != nullptr;
                      },
                      [](const void* f) { return Resources::PathOf(static_cast<const std::shared_ptr<R>*>(f)->get()); },
                      [](void* d, const void* s) {
                          *static_cast<std::shared_ptr<R>*>(d) = *static_cast<const std::shared_ptr<R>*>(s);
                      },
                      [](const void* f) { return static_cast<const std::shared_ptr<R>*>(f)->get() == nullptr; }};
    ResourceRef(name, slot);
}
