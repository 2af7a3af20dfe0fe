#pragma once
#include <memory>

#include "Engine/Render/Rect.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/UI/Graphic.h"

namespace Engine {

// A texture over the rectangle (a board picture, a render read back), showing `uvRect` of it.
class RawImage : public Graphic {
public:
    std::shared_ptr<Texture2D> texture;
    Rect uvRect{0, 0, 1, 1};

    void Draw(SpriteBatch& batch, float alpha) override;
    void VisitFields(FieldVisitor& v) override;
};

} // namespace Engine
