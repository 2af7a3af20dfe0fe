#pragma once
#include <vector>

#include "Engine/Render/Color.h"
#include "Engine/Scene/Behaviour.h"

namespace Engine {

// A directional light shining along its object's forward axis.
class Light : public Behaviour {
public:
    Color color = Color::white();
    float intensity = 1.0f;

    // The light the lit materials use: the first enabled one (none: ambient only).
    static Light* main();
    static const std::vector<Light*>& all();

    void VisitFields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
