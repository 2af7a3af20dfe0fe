/*
 * Exposes the score fonts to the engine's field visitor, each through a FontRef that names its
 * font as a resource, and marks the owning object in Awake to survive scene loads.
 */
#include "MainGame/Scripts/Manager/FontMgr.h"

#include "Engine/Render/Font.h"
#include "Engine/Resources/ComponentRegistry.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Resources/FieldVisitor.h"

void FontMgr::FontRef::VisitFields(Engine::FieldVisitor& v) { v.Resource("font", font); }

void FontMgr::VisitFields(Engine::FieldVisitor& v) { v.Field("FontScoreColor", FontScoreColor); }

void FontMgr::Awake() { DontDestroyOnLoad(gameObject()); }

void FontMgr::RegisterType() { Engine::ComponentRegistry::Register<FontMgr>("FontMgr"); }
