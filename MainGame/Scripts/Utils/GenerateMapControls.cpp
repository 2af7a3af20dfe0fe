/*
 * Wires the editing scene's buttons to the map editor once, at start. Each button found by name
 * below this object gets a click action that either changes one of the editor's settings or runs
 * one of its file operations. The editor pointer is copied into the actions, so a later change of
 * the field does not reach buttons already wired.
 */
#include "MainGame/Scripts/Utils/GenerateMapControls.h"

#include <string>

#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Button.h"
#include "MainGame/Scripts/Utils/GenerateMap.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"

void GenerateMapControls::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("editor", editor);
}

void GenerateMapControls::Start() {
    if (!editor) return;
    GenerateMap* e = editor;
    // A name that is not found, or an object without a button, is passed over silently, so a scene
    // may leave buttons out.
    auto wire = [this](const char* name, std::function<void()> action) {
        Engine::Transform* t = TransformUltil::FindTransformRecursive(transform(), name);
        if (auto* b = t ? t->gameObject()->GetComponent<Engine::Button>() : nullptr) b->onClick.Add(std::move(action));
    };
    wire("bt_add", [e] { e->modifyBlockType = GenerateMap::ModifyBlockType::Add; });
    wire("bt_modify", [e] { e->modifyBlockType = GenerateMap::ModifyBlockType::Modify; });
    wire("bt_remove", [e] { e->modifyBlockType = GenerateMap::ModifyBlockType::Remove; });
    wire("bt_point", [e] { e->dragType = GenerateMap::DragType::Point; });
    wire("bt_area", [e] { e->dragType = GenerateMap::DragType::Area; });
    wire("bt_save", [e] { e->Save(); });
    wire("bt_save_objects", [e] { e->SaveMapObject(); });
    wire("bt_load", [e] { e->Load(); });
    wire("bt_load_objects", [e] { e->LoadMapObject(); });
    for (int id = 0; id < 64; ++id) {
        const std::string name = "bt_id_" + std::to_string(id);
        wire(name.c_str(), [e, id] { e->idBlockSelected = int16_t(id); });
    }
}
