/*
 * A set of static helpers for text parsing, angles, screen measures, textures and model bounds.
 * The vector parsers build on Split and ParseNumberText and report malformed text by throwing
 * std::invalid_argument, whereas the resource loaders answer a missing resource with an empty or
 * null result. The texture helpers write into a newly made texture, then call Apply once and
 * return it. Fire effects come from SimplePool, so they are reused rather than created each time.
 */
#include "MainGame/Scripts/Utils/UltilsFuntion.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "Engine/Core/Debug.h"
#include "Engine/Input/Input.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Render/RenderTexture.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Render/SpriteSheet.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Resources/TextAsset.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/EventSystem.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/PrefabsMgr.h"
#include "MainGame/Scripts/Utils/SimplePool.h"

namespace {
// Only blanks and tabs are trimmed; a carriage return or line feed stays and makes the number and
// bool parsers refuse the text.
std::string_view TrimBlank(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}
} // namespace

// A missing resource and an empty one look the same to the caller.
std::string UltilsFuntion::LoadTextFile(const std::string& path) {
    const auto asset = Engine::Resources::Load<Engine::TextAsset>(path);
    return asset ? asset->text : std::string();
}

// The result keeps the sign of the angle and lies strictly between -360 and 360.
float UltilsFuntion::RemoveWholeTurns(float _angle) {
    if (!std::isfinite(_angle)) return std::numeric_limits<float>::quiet_NaN();
    // Within the range of a 32-bit integer the whole turns come from the truncated integer
    // part; beyond it every float is a whole number and the exact remainder serves.
    if (std::fabs(_angle) < 2147483648.0f) {
        const int whole = static_cast<int>(_angle);
        // Integer division drops towards zero: for 400.5, 400 / 360 * 360 is 360, leaving 40.5;
        // for -725 it is -720, leaving -5.
        return _angle - static_cast<float>(whole / 360 * 360);
    }
    return static_cast<float>(std::fmod(double(_angle), 360.0));
}

// For minRange from -360 to 0 one added or removed turn is enough. With -180, an angle of 270
// becomes -90 and -200 becomes 160. Both ends are kept, so 180 and -180 stay as they are, and NaN
// passes through since both comparisons fail.
float UltilsFuntion::NormalizeAngle(float _angle, float minRange) {
    float angle = RemoveWholeTurns(_angle);
    if (angle < minRange) angle += 360.0f;
    if (angle > minRange + 360.0f) angle -= 360.0f;
    return angle;
}

// Returns one piece more than there are separators, so the result is never empty: "a,,b" gives
// "a", "" and "b", and an empty text gives one empty piece. Callers rely on this when they use
// front(). The pieces are views into the text.
std::vector<std::string_view> UltilsFuntion::Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

glm::vec3 UltilsFuntion::ParseVector3(std::string_view _stringVector) {
    if (_stringVector.size() < 2) throw std::invalid_argument("ParseVector3: malformed vector text");
    // Drops the first and last characters, whatever they are, so "(1, 2, 3)" leaves "1, 2, 3"; the
    // blanks are trimmed by ParseNumberText. The length check above keeps size() - 2 from wrapping
    // round.
    const auto parts = Split(_stringVector.substr(1, _stringVector.size() - 2), ',');
    if (parts.size() != 3) throw std::invalid_argument("ParseVector3: malformed vector text");
    return {float(ParseNumberText(parts[0])), float(ParseNumberText(parts[1])),
            float(ParseNumberText(parts[2]))};
}

// The separator must differ from the comma inside each vector: "(1,2,3)|(4,5,6)" with '|' gives
// two. An empty text is one empty piece, so it throws instead of giving an empty list.
std::vector<glm::vec3> UltilsFuntion::ParseArrayVector3(std::string_view _stringArray, char _char_split) {
    std::vector<glm::vec3> result;
    for (std::string_view piece : Split(_stringArray, _char_split)) result.push_back(ParseVector3(piece));
    return result;
}

std::vector<glm::vec3> UltilsFuntion::ParseListVector3(std::string_view _stringArray, char _char_split) {
    return ParseArrayVector3(_stringArray, _char_split);
}

std::string UltilsFuntion::FormatNumber(double v, bool integral) {
    // The cast cuts the fraction towards zero, so 2.9 is written as "2".
    if (integral) return fmt::format("{}", static_cast<long long>(v));
    return fmt::format("{}", v);
}

// Case does not matter, but any word other than these two throws, "1" and "0" included.
bool UltilsFuntion::ParseBoolText(std::string_view s) {
    s = TrimBlank(s);
    if (EnumNames::EqualsIgnoreCase(s, "true")) return true;
    if (EnumNames::EqualsIgnoreCase(s, "false")) return false;
    throw std::invalid_argument("not a bool: \"" + std::string(s) + "\"");
}

long long UltilsFuntion::ParseIntegerText(std::string_view s) {
    s = TrimBlank(s);
    // from_chars does not accept a leading plus sign, so it is removed first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    long long v = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Besides bad characters this refuses a value too large for long long, and a number followed
    // by anything else, such as "12a".
    if (s.empty() || ec != std::errc() || ptr != s.data() + s.size())
        throw std::invalid_argument("not an integer: \"" + std::string(s) + "\"");
    return v;
}

// from_chars ignores the locale, so the decimal mark is a point on every system; exponents such as
// "1e3" are accepted.
double UltilsFuntion::ParseNumberText(std::string_view s) {
    s = TrimBlank(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double v = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || ptr != s.data() + s.size())
        throw std::invalid_argument("not a number: \"" + std::string(s) + "\"");
    return v;
}

bool UltilsFuntion::isClickOverUI() { return Engine::EventSystem::IsSingleTouchOffUI(); }

void UltilsFuntion::SpawnFireEffectInside(Engine::Transform* trparent) {
    // Any child at all counts as a fire already present, so repeated calls add nothing. Testing it
    // here as well as in the other overload avoids the template lookup and its error log when
    // there is nothing to do.
    if (!trparent || trparent->childCount() > 0) return;
    if (!GameMgr::instance || !GameMgr::instance->prefabMgr) {
        Engine::Debug::LogError("SpawnFireEffectInside: no PrefabsMgr to take the fire effect from");
        return;
    }
    SpawnFireEffectInside(trparent, GameMgr::instance->prefabMgr->GetPrefab(PrefabName::FireEffect).get());
}

void UltilsFuntion::SpawnFireEffectInside(Engine::Transform* trparent, const Engine::GameObject* fireTemplate) {
    if (!trparent || trparent->childCount() > 0) return;
    if (!fireTemplate) {
        Engine::Debug::LogError("SpawnFireEffectInside: the fire effect template is missing");
        return;
    }
    Engine::GameObject* fire = SimplePool::Spawn(fireTemplate, trparent->position(), glm::quat(1, 0, 0, 0));
    if (fire) fire->transform()->SetParent(trparent, true);
}

// Works in units of 1/160 inch and scales the chosen height back to pixels. At 320 dpi and 1920
// pixels, d is 2 and h is 960, giving 184; at 1280 pixels h is 640, giving 100. The limits are
// exclusive, so an h of exactly 720 falls to the next step.
float UltilsFuntion::AdHeight() {
    const float d = Engine::Screen::dpi() / 160.0f;
    // Written as a negation so that NaN is caught along with zero and negative values.
    if (!(d > 0)) return 0;
    const float h = float(Engine::Screen::height()) / d;
    if (h > 920) return d * 92;
    if (h > 720) return d * 62;
    if (h > 400) return d * 50;
    return d * 32;
}

bool UltilsFuntion::IsOutScreen() {
    // The outermost pixels count as outside: on a screen 1920 wide, x of 0 and x from 1919 up do.
    const glm::vec3 p = Engine::Input::mousePosition();
    return p.x == 0 || p.y == 0 || p.x >= float(Engine::Screen::width() - 1) ||
           p.y >= float(Engine::Screen::height() - 1);
}

std::shared_ptr<Engine::Texture2D> UltilsFuntion::AddWaterMark(const Engine::Texture2D& _texture,
                                                               const Engine::Texture2D& watermarkTexture,
                                                               Engine::TextAnchor anchor) {
    using Engine::TextAnchor;
    // The watermark is blended into a copy, so the source picture stays unchanged.
    auto copy = std::make_shared<Engine::Texture2D>(_texture.width(), _texture.height(), _texture.filterMode());
    copy->CopyFrom(_texture);
    const int W = copy->width(), H = copy->height();
    const int w = watermarkTexture.width(), h = watermarkTexture.height();
    int x = 0, y = 0;
    // Rows count from the bottom, so the upper anchors start at H - h. A 20 by 10 mark at the
    // upper right of a 100 by 100 picture starts at 80, 90.
    switch (anchor) {
        case TextAnchor::UpperLeft: x = 0; y = H - h; break;
        case TextAnchor::UpperCenter: x = W / 2 - w / 2; y = H - h; break;
        case TextAnchor::UpperRight: x = W - w; y = H - h; break;
        case TextAnchor::MiddleLeft: x = 0; y = H / 2 - h / 2; break;
        case TextAnchor::MiddleCenter: x = W / 2 - w / 2; y = H / 2 - h / 2; break;
        case TextAnchor::MiddleRight: x = W - w; y = H / 2 - h / 2; break;
        case TextAnchor::LowerCenter: x = W / 2 - w / 2; y = 0; break;
        case TextAnchor::LowerRight: x = W - w; y = 0; break;
        // LowerLeft lands here and keeps the starting 0, 0.
        default: break;
    }
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            const int px = x + i, py = y + j;
            // A watermark larger than the picture is clipped to it.
            if (px < 0 || py < 0 || px >= W || py >= H) continue;
            const Engine::Color src = watermarkTexture.GetPixel(i, j).ToColor();
            const Engine::Color dst = copy->GetPixel(px, py).ToColor();
            // The interpolation does not limit its factor, so the alpha is clamped here.
            const float a = std::clamp(src.a, 0.0f, 1.0f);
            copy->SetPixel(px, py, Engine::Color::LerpUnclamped(dst, src, a).ToColor32());
        }
    }
    copy->Apply();
    return copy;
}

std::shared_ptr<Engine::Sprite> UltilsFuntion::CreateSpriteFromTexture(std::shared_ptr<Engine::Texture2D> _texture) {
    return Engine::Sprite::Create(std::move(_texture), {0.5f, 0.5f});
}

// Copies the sprite's rectangle out of its texture, with fractional positions and sizes cut to
// whole pixels. Pixels past the source's right or top edge are not written; without a source
// texture the result still has the sprite's size.
std::shared_ptr<Engine::Texture2D> UltilsFuntion::ConvertSpriteToTexture(const Engine::Sprite& sprite) {
    const Engine::Rect r = sprite.rect();
    const int w = int(r.width), h = int(r.height);
    auto tex = std::make_shared<Engine::Texture2D>(w, h);
    if (const auto& src = sprite.texture()) {
        const int x0 = int(r.x), y0 = int(r.y);
        for (int j = 0; j < h; ++j) {
            for (int i = 0; i < w; ++i) {
                if (x0 + i < src->width() && y0 + j < src->height()) tex->SetPixel(i, j, src->GetPixel(x0 + i, y0 + j));
            }
        }
    }
    tex->Apply();
    return tex;
}

std::shared_ptr<Engine::Sprite> UltilsFuntion::LoadSubSprite(const std::string& imagePath, std::string_view spriteName) {
    const auto sheet = Engine::Resources::Load<Engine::SpriteSheet>(imagePath);
    return sheet ? sheet->Get(spriteName) : nullptr;
}

std::shared_ptr<Engine::Texture2D> UltilsFuntion::ToTexture2D(Engine::RenderTexture& rTex) {
    auto tex = std::make_shared<Engine::Texture2D>(rTex.width(), rTex.height());
    // ReadPixels reads from the active render texture, so this must come first. rTex is still
    // active on return.
    Engine::RenderTexture::SetActive(&rTex);
    tex->ReadPixels(Engine::Rect(0, 0, static_cast<float>(rTex.width()), static_cast<float>(rTex.height())), 0, 0);
    tex->Apply();
    return tex;
}

Engine::Bounds UltilsFuntion::CalculateBoundGroupModel(const Engine::GameObject* go_root) {
    if (!go_root) return {};
    // The box starts as a point at the root, so the result includes the root's position even when
    // the models lie elsewhere: root at x 0 and one renderer from 5 to 6 give 0 to 6. Without
    // renderers it stays a point of zero size.
    Engine::Bounds box(go_root->transform()->position(), glm::vec3(0));
    for (const Engine::Renderer* r : go_root->GetComponentsInChildren<Engine::Renderer>(false)) box.Encapsulate(r->bounds());
    return box;
}
