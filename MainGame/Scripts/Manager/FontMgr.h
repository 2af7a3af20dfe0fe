#pragma once
#include <memory>
#include <vector>

#include "Engine/Scene/Behaviour.h"

namespace Engine {
class Font;
}

// Keeps its object across scene loads; holds the score fonts.
class FontMgr : public Engine::Behaviour {
public:
    struct FontRef {
        std::shared_ptr<Engine::Font> font;
        void VisitFields(Engine::FieldVisitor& v);
    };
    std::vector<FontRef> FontScoreColor;

    void VisitFields(Engine::FieldVisitor& v) override;
    static void RegisterType();

protected:
    void Awake() override;
};
