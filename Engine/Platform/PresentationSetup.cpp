/*
 * Tells the resource system how to turn files into assets, and the component registry which name
 * stands for which type. A loader receives a ResourceFile, decodes its bytes or text and returns a
 * shared pointer, null when a decoding step checked here fails. The Sprite and SpriteSheet loaders
 * do not decode pixels themselves: they ask Resources for the texture at their own resource path
 * and so rely on the Texture2D loader. Presentation::Attach runs the whole registration before it
 * installs UI drawing and its frame handlers.
 */
#include "Engine/Platform/PresentationSetup.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "Engine/Core/Debug.h"

#include "Engine/Animation/AnimationClip.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Animation/AnimatorController.h"
#include "Engine/Animation/ChainIKConstraint.h"
#include "Engine/Animation/FollowChainConstraint.h"
#include "Engine/Animation/IKRig.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioMixer.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Effects/EffectsSample.h"
#include "Engine/Effects/LightningBoltPrefabScript.h"
#include "Engine/Effects/ParticleSystem.h"
#include "Engine/Effects/TrailRenderer.h"
#include "Engine/Effects/WorldText.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Font.h"
#include "Engine/Render/MeshSetup.h"
#include "Engine/Render/QuadRenderer.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Render/SpriteSheet.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Resources/ComponentRegistry.h"
#include "Engine/Resources/Resources.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/CanvasScaler.h"
#include "Engine/UI/ContentSizeFitter.h"
#include "Engine/UI/EventTrigger.h"
#include "Engine/UI/GridLayoutGroup.h"
#include "Engine/UI/HorizontalOrVerticalLayoutGroup.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/LayoutElement.h"
#include "Engine/UI/RawImage.h"
#include "Engine/UI/RectMask2D.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/SafeArea.h"
#include "Engine/UI/ScrollRect.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/Toggle.h"
#include "Engine/UI/ToggleGroup.h"
#include "Engine/UI/UISampleScreen.h"

namespace Engine {
namespace {
// Copies the file's contents through a string, which carries binary data intact because its length
// is stored and zero bytes do not end it.
std::vector<uint8_t> Bytes(const ResourceFile& f) {
    const std::string s = f.ReadAll();
    return std::vector<uint8_t>(s.begin(), s.end());
}
} // namespace

void RegisterPresentation() {
    // An extension does not identify a loader by itself: .png serves Texture2D and Sprite, and
    // .json serves sheets, mixers, clips and controllers. The requested type decides between them,
    // so a new loader may share an extension.
    Resources::RegisterLoader<Texture2D>({".png"}, [](const ResourceFile& f) -> std::shared_ptr<Texture2D> {
        auto t = std::make_shared<Texture2D>(0, 0, FilterMode::Bilinear);
        if (!t->LoadImage(Bytes(f))) return nullptr;
        t->name = f.resourcePath;
        return t;
    });
    // A PNG as one sprite over the whole image: pivot in the centre and 100 pixels per unit
    // unless a "<name>.meta.json" beside it gives "pivot", "pixelsPerUnit" or "border".
    Resources::RegisterLoader<Sprite>({".png"}, [](const ResourceFile& f) -> std::shared_ptr<Sprite> {
        // Going through Resources keeps PNG decoding in the loader above. A texture that cannot be
        // loaded makes the sprite fail too, before the meta file is looked at.
        auto t = Resources::Load<Texture2D>(f.resourcePath);
        if (!t) return nullptr;
        glm::vec2 pivot{0.5f, 0.5f};
        // At 100 pixels per unit, an image 256 pixels wide spans 2.56 world units.
        float ppu = 100.0f;
        glm::vec4 border{0, 0, 0, 0};
        // Cutting four characters removes ".png": "art/ball.png" has 12, keeps 8 and becomes
        // "art/ball.meta.json". Registering this loader for an extension of another length would
        // break the name.
        const std::string metaPath = f.filePath.substr(0, f.filePath.size() - 4) + ".meta.json";
        // A meta file that cannot be opened is no error: the defaults above stand and nothing is
        // logged.
        if (std::ifstream in(metaPath); in) {
            // A bad meta file costs a warning, not the sprite. Values are taken in order, so those
            // read before the error stay: with a good "pivot" and a wrong "pixelsPerUnit", the
            // pivot is kept and the border stays zero. An array that is too short also ends up
            // here, because indexing past its end yields null and null does not convert to float.
            try {
                auto m = nlohmann::json::parse(in);
                if (m.contains("pivot")) pivot = {m["pivot"][0].get<float>(), m["pivot"][1].get<float>()};
                ppu = m.value("pixelsPerUnit", ppu);
                if (m.contains("border")) {
                    for (int i = 0; i < 4; ++i) border[i] = m["border"][i].get<float>();
                }
            } catch (const std::exception& e) {
                Debug::LogWarning("Sprite: bad " + metaPath + ": " + e.what());
            }
        }
        // The rectangle is in texture pixels and starts at 0,0, so the sprite covers the whole
        // image.
        auto s = std::make_shared<Sprite>(t, Rect(0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())),
                                          pivot, ppu, border);
        s->name = f.resourcePath;
        return s;
    });
    // The file handed in is the JSON description. Its image is looked up under the same resource
    // path, so the two must be named alike, and the sheet is null when either one fails to load.
    Resources::RegisterLoader<SpriteSheet>({".json"}, [](const ResourceFile& f) -> std::shared_ptr<SpriteSheet> {
        auto t = Resources::Load<Texture2D>(f.resourcePath);
        if (!t) return nullptr;
        auto sheet = std::make_shared<SpriteSheet>();
        if (!sheet->Load(t, f.ReadAll())) return nullptr;
        return sheet;
    });
    Resources::RegisterLoader<Font>({".ttf", ".otf"}, [](const ResourceFile& f) -> std::shared_ptr<Font> {
        auto font = Font::FromMemory(Bytes(f));
        // FromMemory may give null for data it cannot read; that null is passed on as the loader's
        // result.
        if (font) font->name = f.resourcePath;
        return font;
    });
    // From here on the parsers' results are returned as they come. Clips are also given their
    // resource path, while mixers and controllers get only the text.
    Resources::RegisterLoader<AudioClip>({".wav", ".ogg"}, [](const ResourceFile& f) {
        return AudioClip::FromBytes(Bytes(f), f.resourcePath);
    });
    Resources::RegisterLoader<AudioMixer>({".mixer", ".json"}, [](const ResourceFile& f) {
        return AudioMixer::Parse(f.ReadAll());
    });
    Resources::RegisterLoader<AnimationClip>({".anim", ".json"}, [](const ResourceFile& f) {
        return AnimationClip::Parse(f.ReadAll(), f.resourcePath);
    });
    Resources::RegisterLoader<AnimatorController>({".controller", ".json"}, [](const ResourceFile& f) {
        return AnimatorController::Parse(f.ReadAll());
    });

    // The string is the key a component is found by, so it must stay the same when a class is
    // renamed, or whatever refers to the old name no longer finds it. A new component type needs
    // its own line here before it can be created by name.
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
    ComponentRegistry::Register<QuadRenderer>("QuadRenderer");
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<CanvasScaler>("CanvasScaler");
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
    ComponentRegistry::Register<RectMask2D>("RectMask2D");
    ComponentRegistry::Register<SafeArea>("SafeArea");
    ComponentRegistry::Register<RectTransform>("RectTransform");
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<RawImage>("RawImage");
    ComponentRegistry::Register<Text>("Text");
    ComponentRegistry::Register<Button>("Button");
    ComponentRegistry::Register<Toggle>("Toggle");
    ComponentRegistry::Register<ToggleGroup>("ToggleGroup");
    ComponentRegistry::Register<Slider>("Slider");
    ComponentRegistry::Register<ScrollRect>("ScrollRect");
    ComponentRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    ComponentRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    ComponentRegistry::Register<GridLayoutGroup>("GridLayoutGroup");
    ComponentRegistry::Register<LayoutElement>("LayoutElement");
    ComponentRegistry::Register<ContentSizeFitter>("ContentSizeFitter");
    ComponentRegistry::Register<EventTrigger>("EventTrigger");
    ComponentRegistry::Register<Animator>("Animator");
    ComponentRegistry::Register<AudioSource>("AudioSource");
    ComponentRegistry::Register<UISampleScreen>("UISampleScreen");
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
    ComponentRegistry::Register<TrailRenderer>("TrailRenderer");
    ComponentRegistry::Register<LightningBoltPrefabScript>("LightningBoltPrefabScript");
    ComponentRegistry::Register<WorldText>("WorldText");
    ComponentRegistry::Register<ChainIKConstraint>("ChainIKConstraint");
    ComponentRegistry::Register<IKRig>("IKRig");
    ComponentRegistry::Register<FollowChainConstraint>("FollowChainConstraint");
    ComponentRegistry::Register<EffectsSample>("EffectsSample");
    // Runs on each call like the registrations above, so it has to stand being repeated.
    RegisterMeshDrawing();
}

} // namespace Engine
