#pragma once
#include "Engine/Render/Color.h"
#include "Engine/Scene/Behaviour.h"

namespace Engine {

class RectTransform;
class SpriteBatch;

// Something drawn on a canvas in its RectTransform: a colour, and whether pointers stop on it.
class Graphic : public Behaviour {
public:
    bool raycastTarget = true;

    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    // A multiplier set by selectables (pressed and disabled tints), apart from the colour.
    const Color& tint() const { return tint_; }
    void SetTint(const Color& c) { tint_ = c; }

    RectTransform* rectTransform() const;
    // Draws in world space (canvas pixels); alpha is the product of the canvas groups above.
    virtual void Draw(SpriteBatch& batch, float alpha) = 0;
    // Whether a pointer at a world point stops here (inside the rectangle by default).
    virtual bool Raycast(glm::vec2 world) const;

    void VisitFields(FieldVisitor& v) override;

protected:
    void Awake() override;
    Color32 FinalColor(float alpha) const;

private:
    Color color_ = Color::white();
    Color tint_ = Color::white();
};

} // namespace Engine
