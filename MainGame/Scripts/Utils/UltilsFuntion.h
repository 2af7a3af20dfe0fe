#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <memory>

#include <glm/vec3.hpp>

#include "Engine/Core/Random.h"
#include "Engine/Render/Bounds.h"
#include "Engine/Render/TextLayout.h"
#include "MainGame/Scripts/Utils/EnumTable.h"

namespace Engine {
class GameObject;
class RenderTexture;
class Sprite;
class Texture2D;
class Transform;
} // namespace Engine

// Utilities shared by the whole game.
class UltilsFuntion {
public:
    // Text of the text resource at `path`; empty when there is none.
    static std::string LoadTextFile(const std::string& path);

    // Subtracts the whole turns of the angle's integer part, then folds into
    // [minRange, minRange + 360]. Defined for every input: a non-finite angle gives NaN.
    static float NormalizeAngle(float _angle, float minRange);
    // `_angle` minus the whole turns of its integer part (truncated toward zero); the fraction
    // stays. Huge angles fold exactly; non-finite ones give NaN.
    static float RemoveWholeTurns(float _angle);

    // The gate for taps on the world: true when exactly one touch is down and it is not over
    // the controls.
    static bool isClickOverUI();
    // Banner height in pixels for the screen's size and density.
    static float AdHeight();
    // True when the mouse lies on the screen's edge or outside it.
    static bool IsOutScreen();

    // A copy of `_texture` with the watermark blended over the block that `anchor` places.
    static std::shared_ptr<Engine::Texture2D> AddWaterMark(const Engine::Texture2D& _texture,
                                                           const Engine::Texture2D& watermarkTexture,
                                                           Engine::TextAnchor anchor);
    // A new texture holding the render texture's pixels. The render texture is left active: that
    // only chooses what ReadPixels reads, so the next frame still draws to the screen.
    static std::shared_ptr<Engine::Texture2D> ToTexture2D(Engine::RenderTexture& rTex);
    // A box starting as a point at the root's world position, grown around the bounds of every
    // renderer on the root and its active children. A null root gives the empty box at the origin.
    static Engine::Bounds CalculateBoundGroupModel(const Engine::GameObject* go_root);
    // A sprite over the whole texture, pivot at the centre.
    static std::shared_ptr<Engine::Sprite> CreateSpriteFromTexture(std::shared_ptr<Engine::Texture2D> _texture);
    // A new texture holding the pixels of the sprite's rectangle.
    static std::shared_ptr<Engine::Texture2D> ConvertSpriteToTexture(const Engine::Sprite& sprite);
    // The sprite named `spriteName` of the sprite sheet at `imagePath`, or none.
    static std::shared_ptr<Engine::Sprite> LoadSubSprite(const std::string& imagePath, std::string_view spriteName);

    // Gives `trparent` one fire effect (the template PrefabName::FireEffect from the game's
    // PrefabsMgr, from the pool, at its position, made its child): only when it has no child
    // yet, so an object never burns twice.
    static void SpawnFireEffectInside(Engine::Transform* trparent);
    static void SpawnFireEffectInside(Engine::Transform* trparent, const Engine::GameObject* fireTemplate);

    static float VolumeVector(const glm::vec3& v) { return v.x * v.y * v.z; }
    // "(x, y, z)" to a vector: the first and last characters are dropped, the rest split at ",".
    static glm::vec3 ParseVector3(std::string_view _stringVector);
    static std::vector<glm::vec3> ParseArrayVector3(std::string_view _stringArray, char _char_split);
    static std::vector<glm::vec3> ParseListVector3(std::string_view _stringArray, char _char_split);

    // The member of T whose name matches `value`, ignoring case; an unknown name is an error.
    template <NamedEnum T>
    static T ParseEnum(std::string_view value) {
        if (auto v = EnumNames::Parse<T>(value, true)) return *v;
        throw std::invalid_argument("ParseEnum: no member named \"" + std::string(value) + "\"");
    }

    // One of the declared members of T, drawn uniformly by position in the declaration.
    template <NamedEnum T>
    static T RandomEnumValue() {
        const auto entries = EnumTable<T>::Entries();
        return entries[size_t(Engine::Random::Range(0, int(entries.size())))].value;
    }

    // A new list in random order; the input is left empty.
    template <class T>
    static std::vector<T> ShuffleList(std::vector<T>& inputList) {
        std::vector<T> result;
        result.reserve(inputList.size());
        while (!inputList.empty()) {
            const int index = Engine::Random::Range(0, int(inputList.size()));
            result.push_back(std::move(inputList[size_t(index)]));
            inputList.erase(inputList.begin() + index);
        }
        return result;
    }

    template <class T>
    static std::string ConvertArrayToString(const std::vector<T>& _arrays, char _char_split) {
        std::string s;
        for (size_t i = 0; i < _arrays.size(); ++i) {
            if (i > 0) s += _char_split;
            s += ToText(_arrays[i]);
        }
        return s;
    }
    template <class T>
    static std::string ConvertListToString(const std::vector<T>& _list, char _char_split) {
        return ConvertArrayToString(_list, _char_split);
    }

    // Splits at the character and converts each piece; empty text gives an empty list.
    template <class T>
    static std::vector<T> ParseArray(std::string_view _stringArray, char _char_split) {
        std::vector<T> result;
        if (_stringArray.empty()) return result;
        for (std::string_view piece : Split(_stringArray, _char_split)) result.push_back(FromText<T>(piece));
        return result;
    }
    template <class T>
    static std::vector<T> ParseList(std::string_view _stringArray, char _char_split) {
        return ParseArray<T>(_stringArray, _char_split);
    }

    // Rectangular [rows][cols] array <-> array of rows; a shorter later row is an error.
    template <class T>
    static std::vector<std::vector<T>> ConvertMatrix(const std::vector<T>& flat, size_t rows, size_t cols) {
        if (flat.size() != rows * cols) throw std::invalid_argument("ConvertMatrix: size mismatch");
        std::vector<std::vector<T>> result(rows);
        for (size_t i = 0; i < rows; ++i) result[i].assign(flat.begin() + i * cols, flat.begin() + (i + 1) * cols);
        return result;
    }
    template <class T>
    static std::vector<T> ConvertMatrix(const std::vector<std::vector<T>>& _arrayinput, size_t& rows, size_t& cols) {
        rows = _arrayinput.size();
        cols = rows == 0 ? 0 : _arrayinput[0].size();
        std::vector<T> result;
        result.reserve(rows * cols);
        for (const auto& row : _arrayinput) {
            if (row.size() < cols) throw std::out_of_range("ConvertMatrix: a row is shorter than the first");
            result.insert(result.end(), row.begin(), row.begin() + std::ptrdiff_t(cols));
        }
        return result;
    }

    static std::vector<std::string_view> Split(std::string_view text, char separator);

private:
    template <class T>
    static std::string ToText(const T& v) {
        if constexpr (std::is_same_v<T, std::string>) return v;
        else if constexpr (std::is_same_v<T, bool>) return v ? "True" : "False";
        else if constexpr (NamedEnum<T>) return std::string(EnumNames::ToString(v));
        else return FormatNumber(double(v), std::is_integral_v<T>);
    }
    template <class T>
    static T FromText(std::string_view s) {
        if constexpr (std::is_same_v<T, std::string>) return std::string(s);
        else if constexpr (std::is_same_v<T, bool>) return ParseBoolText(s);
        else if constexpr (NamedEnum<T>) return ParseEnum<T>(s);
        else if constexpr (std::is_integral_v<T>) return static_cast<T>(ParseIntegerText(s));
        else return static_cast<T>(ParseNumberText(s));
    }
    static std::string FormatNumber(double v, bool integral);
    static bool ParseBoolText(std::string_view s);
    static long long ParseIntegerText(std::string_view s);
    static double ParseNumberText(std::string_view s);
};
