/*
 * Describes the shared sprite holder's fields to the template loader and builds the holder from
 * its template. Registration has to precede loading, because the template names the component by
 * its registered string.
 */
#include "MainGame/Scripts/Manager/SpriteMgr.h"

#include <stdexcept>
#include <string>

#include "Engine/Render/Sprite.h"
#include "Engine/Resources/ComponentRegistry.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Scene/GameObject.h"

// Each list entry is a small record with one "sprite" field, so the lists below are read as
// objects and not as bare paths.
void SpriteMgr::SpriteRef::VisitFields(Engine::FieldVisitor& v) { v.Resource("sprite", sprite); }

void SpriteMgr::VisitFields(Engine::FieldVisitor& v) {
    // These strings are the template's keys; changing one without the template would cut the field
    // off from its data.
    v.Resource("sprite_pump_active", sprite_pump_active);
    v.Resource("sprite_pump_deactive", sprite_pump_deactive);
    v.Resource("sprite_newSlot", sprite_newSlot);
    v.Field("spriteWeapons", spriteWeapons);
    v.Field("spritePlanets", spritePlanets);
    v.Field("spriteGrassElements", spriteGrassElements);
    v.Field("spriteFlowers", spriteFlowers);
    v.Field("spriteBodyFlowers", spriteBodyFlowers);
    v.Field("spriteThunders", spriteThunders);
}

void SpriteMgr::RegisterType() { Engine::ComponentRegistry::Register<SpriteMgr>("SpriteMgr"); }

namespace {
// Whatever reaches the holder's type links this file, so its template can always be read.
const bool registered = (SpriteMgr::RegisterType(), true);
} // namespace

SpriteMgr* SpriteMgr::CreateFromTemplate() {
    // Repeated here so that creation does not depend on static initialization order.
    RegisterType();
    auto prefab = Engine::Resources::Load<Engine::GameObject>(TemplatePath);
    if (!prefab) throw std::runtime_error(std::string("SpriteMgr: no template \"") + TemplatePath + "\"");
    Engine::GameObject* holder = Engine::Object::Instantiate(prefab);
    if (!holder) throw std::runtime_error(std::string("SpriteMgr: cannot copy \"") + TemplatePath + "\"");
    Engine::Object::DontDestroyOnLoad(holder);
    auto* mgr = holder->GetComponent<SpriteMgr>();
    // The template may load and still lack the component; throwing here keeps a null manager from
    // reaching callers.
    if (!mgr) throw std::runtime_error(std::string("SpriteMgr: \"") + TemplatePath + "\" has no SpriteMgr");
    return mgr;
}
