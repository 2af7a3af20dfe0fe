#pragma once
#include "Engine/Scene/Behaviour.h"

class GenerateMap;

// The buttons of the map editing scene, found by name below this object: "bt_add",
// "bt_modify", "bt_remove", "bt_point", "bt_area", "bt_save", "bt_save_objects", "bt_load",
// "bt_load_objects" and one "bt_id_<n>" per block id of the palette.
class GenerateMapControls : public Engine::Behaviour {
public:
    GenerateMap* editor = nullptr;

    void VisitFields(Engine::FieldVisitor& v) override;
    void Start() override;
};
