/*
 * Uses the trail set through the fields, or else one found on its own object in Awake; with
 * neither, disabling does nothing.
 */
#include "MainGame/Scripts/Effect/AutoClearTrail.h"

#include "Engine/Effects/TrailRenderer.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"

void AutoClearTrail::VisitFields(Engine::FieldVisitor& visitor) { visitor.Field("m_trail", m_trail); }

void AutoClearTrail::Awake() {
    if (!m_trail) m_trail = GetComponent<Engine::TrailRenderer>();
}

void AutoClearTrail::OnDisable() {
    if (m_trail) m_trail->Clear();
}
