#pragma once
#include <memory>
#include <vector>

#include "Engine/Scene/Behaviour.h"

namespace Engine {
class Sprite;
}

// The holder of the sprites that several screens and modes share; its values are settings of
// the template "Manager/SpriteMgrPrefab".
class SpriteMgr : public Engine::Behaviour {
public:
    static constexpr const char* TemplatePath = "Manager/SpriteMgrPrefab";

    // One sprite of a list: in a template, {"sprite": "Sprites/..."}.
    struct SpriteRef {
        std::shared_ptr<Engine::Sprite> sprite;
        void VisitFields(Engine::FieldVisitor& v);
        operator const std::shared_ptr<Engine::Sprite>&() const { return sprite; }
    };

    std::shared_ptr<Engine::Sprite> sprite_pump_active;
    std::shared_ptr<Engine::Sprite> sprite_pump_deactive;
    std::shared_ptr<Engine::Sprite> sprite_newSlot;
    std::vector<SpriteRef> spriteWeapons;
    std::vector<SpriteRef> spritePlanets;
    std::vector<SpriteRef> spriteGrassElements;
    std::vector<SpriteRef> spriteFlowers;
    std::vector<SpriteRef> spriteBodyFlowers;
    std::vector<SpriteRef> spriteThunders;

    void VisitFields(Engine::FieldVisitor& v) override;

    // Makes the component type known to templates. Safe to call more than once.
    static void RegisterType();
    // Creates the holder's object from its template and keeps it across scene loads; a missing
    // template throws std::runtime_error.
    static SpriteMgr* CreateFromTemplate();
};
