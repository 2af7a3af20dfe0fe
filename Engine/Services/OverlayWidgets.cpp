/*
 * Builds small UI trees in code: CreateCanvas makes a root, and the other builders hang children
 * under a parent object passed in by the caller. MakeImage and MakeLabel both go through MakeRect,
 * so each child has its RectTransform before the component that draws is added. No state is kept
 * here between calls.
 */
#include "Engine/Services/OverlayWidgets.h"

#include "Engine/Platform/Screen.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Object.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"

namespace Engine::OverlayWidgets {

GameObject* CreateCanvas(const char* name, int sortingOrder) {
    GameObject* go = GameObject::Create(name);
    Object::DontDestroyOnLoad(go);
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return go;
}

RectTransform* MakeRect(GameObject* parent, const char* name) {
    GameObject* go = GameObject::Create(name, parent->transform());
    return go->AddComponent<RectTransform>();
}

Image* MakeImage(GameObject* parent, const char* name, Color color) {
    auto* img = MakeRect(parent, name)->gameObject()->AddComponent<Image>();
    img->SetColor(color);
    return img;
}

void SetSprite(Image* image, const char* spritePath) {
    // Runs with nothing drawn may have no image loaders: a plain colour is as good there.
    image->sprite = Resources::HasLoader<Sprite>() ? Resources::Load<Sprite>(spritePath) : nullptr;
    // The null test comes first because border() may only be asked of a loaded sprite.
    image->type = image->sprite && image->sprite->border() != glm::vec4(0) ? ImageType::Sliced : ImageType::Simple;
}

Text* MakeLabel(GameObject* parent, const char* name, int size) {
    RectTransform* rt = MakeRect(parent, name);
    rt->Stretch();
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->fontSize = size;
    t->alignment = TextAnchor::MiddleCenter;
    t->SetColor(Color::white());
    t->raycastTarget = false;
    return t;
}

// One dp is one pixel at 160 dpi; at 320 dpi, 48 dp gives 48 * 320 / 160 = 96 pixels.
float DpToPixels(float dp) { return dp * Screen::dpi() / 160.0f; }

} // namespace Engine::OverlayWidgets
