#pragma once
#include <span>
#include <string>

namespace Engine {

class GameObject;

// Writes a live tree as an object template (format: docs/TEMPLATES.md) that TemplateReader reads
// back to the same tree: names, tags, layers, flags, poses, components with every visited field,
// and children. Components are written by their registered names; references to objects of the
// tree become paths from the template's root ("/a/b"), references outside it null. A tree that
// cannot be written faithfully (an unregistered component, a resource made at run time, a
// reference that no path reaches) is refused with an error naming the object and the field.
class TemplateWriter {
public:
    struct Result {
        std::string text;   // the JSON, indented by two
        std::string error;  // empty on success
    };
    static Result Write(const GameObject& root);
    // A scene file ({"objects": [...]}) with each root written as by Write, in order;
    // references reach the objects of every root by scene paths ("/root/a/b").
    static Result WriteScene(std::span<const GameObject* const> roots);
};

} // namespace Engine
