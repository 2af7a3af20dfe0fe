#pragma once
#include <glm/vec3.hpp>

#include "MainGame/Scripts/DotElement/TilePlantElement.h"

// A leaf of a liana: grows one step towards its full size each time its liana grows.
class LeafLiana : public TilePlantElement {
public:
    int minStepGrowup = 3;
    int targetStepGrowup = 0;
    float cntGrowup = 0;
    glm::vec3 startLocalscale{15, 15, 15};
    glm::vec3 targetLocalscale{15, 15, 15};

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnEnable() override;

    void SetParaGrowup(const glm::vec3& start, const glm::vec3& target);
    void Growup();
};
