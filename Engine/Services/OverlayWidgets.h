#pragma once
#include "Engine/Render/Color.h"

namespace Engine {

class GameObject;
class Image;
class RectTransform;
class Text;

// Builders for what the platform stand-ins draw over the game (simulated ads, system dialogs):
// each lives on a root canvas of its own that survives scene loads.
namespace OverlayWidgets {

// A root canvas object (with its RectTransform) drawn over the canvases of lower sorting order.
GameObject* CreateCanvas(const char* name, int sortingOrder);
RectTransform* MakeRect(GameObject* parent, const char* name);
Image* MakeImage(GameObject* parent, const char* name, Color color);
// Draws the image with a sprite of the resources, sliced when the sprite has a border; a plain
// colour when the sprite cannot be loaded.
void SetSprite(Image* image, const char* spritePath);
// A white, centred label filling its parent that lets the pointer through.
Text* MakeLabel(GameObject* parent, const char* name, int size);
float DpToPixels(float dp);

} // namespace OverlayWidgets
} // namespace Engine
