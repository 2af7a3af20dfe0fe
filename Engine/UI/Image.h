#pragma once
#include <memory>

#include "Engine/Render/Sprite.h"
#include "Engine/UI/Graphic.h"

namespace Engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A sprite (or a plain colour) over the rectangle. Sliced images keep the sprite's border at
// its size; filled images show a part: horizontally from the left (origin 0) or right (1),
// vertically from the bottom (0) or top (1), or radially around the centre starting at the
// bottom (0), right (1), top (2) or left (3), clockwise unless told otherwise.
class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v);
    void SetNativeSize();

    void Draw(SpriteBatch& batch, float alpha) override;
    void VisitFields(FieldVisitor& v) override;

private:
    void DrawSliced(SpriteBatch& batch, const glm::mat4& m, const Rect& r, Color32 c);
    void DrawFilled(SpriteBatch& batch, const glm::mat4& m, const Rect& r, Color32 c);
    float fillAmount_ = 1;
};

} // namespace Engine
