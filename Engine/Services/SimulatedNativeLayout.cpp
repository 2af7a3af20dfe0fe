/*
 * Turns a JSON text into a SimulatedNativeLayout, or into an error text when a value cannot be
 * used. Parse checks the nesting depth, parses the text and reads the fields through small helpers
 * that throw on bad values. Its one catch turns such an exception into the reason, so the caller
 * gets a whole layout or none. Missing parts keep their defaults, and a negative countdown is
 * raised to 0 instead of being refused. Colour texts go through ParseColor to FromArgb, which also
 * converts the integer colours passed to showCollap.
 */
#include "Engine/Services/SimulatedNativeLayout.h"

#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "Engine/IO/JsonRead.h"

namespace Engine {
namespace {

constexpr float kMaxDp = 100000.0f;

float Dp(const nlohmann::json& j, const char* key, float fallback) {
    const float v = JsonRead::Member<float>(j, key, fallback);
    // The range test is negated so that NaN, for which both comparisons are false, is refused too.
    // The limits themselves are allowed.
    if (!(v >= -kMaxDp && v <= kMaxDp)) throw std::runtime_error(std::string(key) + " out of range");
    return v;
}

float Size(const nlohmann::json& j, const char* key, float fallback) {
    const float v = Dp(j, key, fallback);
    if (v < 0) throw std::runtime_error(std::string(key) + " must not be negative");
    return v;
}

Color ColorOf(const nlohmann::json& j, const char* key, Color fallback) {
    const auto text = JsonRead::Member<std::string>(j, key, "");
    // An empty text counts as no colour given; other text must parse, or the whole layout is
    // refused.
    if (text.empty()) return fallback;
    const auto c = SimulatedNativeLayout::ParseColor(text);
    if (!c) throw std::runtime_error(std::string(key) + " is no colour: " + text);
    return *c;
}

// Missing and null both give a null pointer. Otherwise the result points into the parent, so it
// must not outlive the parent's JSON value.
const nlohmann::json* Object(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return nullptr;
    if (!it->is_object()) throw std::runtime_error(std::string(key) + " must be an object");
    return &*it;
}

SimulatedNativeLayout::Box ReadBox(const nlohmann::json& parent, const char* key, Color color) {
    SimulatedNativeLayout::Box b;
    const nlohmann::json* j = Object(parent, key);
    // The box keeps present == false, which makes DrawAd skip it.
    if (!j) return b;
    b.present = true;
    b.x = Dp(*j, "x", 0);
    b.y = Dp(*j, "y", 0);
    b.w = Size(*j, "w", 0);
    b.h = Size(*j, "h", 0);
    // A positive "size" wins over "w" and "h": w 10, h 20, size 48 gives a box of 48 by 48, while
    // size 0 leaves 10 by 20.
    if (const float size = Size(*j, "size", 0); size > 0) b.w = b.h = size;
    b.color = ColorOf(*j, "color", color);
    b.textSize = JsonRead::Member<int>(*j, "textSize", b.textSize);
    if (b.textSize < 1 || b.textSize > 1000) throw std::runtime_error(std::string(key) + ".textSize out of range");
    return b;
}

} // namespace

std::optional<Color> SimulatedNativeLayout::ParseColor(std::string_view text) {
    // One '#' plus six or eight digits. Checking the length first makes text[0] valid and keeps v
    // within 32 bits.
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    uint32_t v = 0;
    for (char c : text.substr(1)) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return std::nullopt;
        v = v * 16 + static_cast<uint32_t>(d);
    }
    // Without alpha digits the colour is opaque: "#FF8000" is read as 0x00FF8000 and becomes
    // 0xFFFF8000.
    if (text.size() == 7) v |= 0xFF000000u;
    return FromArgb(static_cast<int32_t>(v));
}

Color SimulatedNativeLayout::FromArgb(int32_t argb) {
    // Made unsigned so that a negative input shifts as plain bits: -65536 is 0xFFFF0000, which
    // gives alpha 1, red 1, green 0 and blue 0.
    const auto v = static_cast<uint32_t>(argb);
    auto byte = [v](int shift) { return static_cast<float>((v >> shift) & 0xFF) / 255.0f; };
    return Color(byte(16), byte(8), byte(0), byte(24));
}

std::optional<SimulatedNativeLayout> SimulatedNativeLayout::Parse(std::string_view text, std::string& error) {
    try {
        // The depth is checked on the raw text, before the parser builds a tree from it.
        if (JsonRead::TooDeepAt(text) != std::string_view::npos) throw std::runtime_error("layout nests too deep");
        const auto j = nlohmann::json::parse(text.begin(), text.end());
        if (!j.is_object()) throw std::runtime_error("a layout must be a JSON object");
        SimulatedNativeLayout l;
        l.kind = JsonRead::Member<std::string>(j, "kind", l.kind);
        if (l.kind != "fullscreen" && l.kind != "inline" && l.kind != "collapsible" && l.kind != "fixed") {
            throw std::runtime_error("unknown layout kind: " + l.kind);
        }
        l.width = Size(j, "width", 0);
        l.height = Size(j, "height", 0);
        // x and y stay unset when missing or null. ShowView puts a view at the bottom when both
        // are unset, so storing 0 here would move it to the top.
        if (j.contains("x") && !j["x"].is_null()) l.x = Dp(j, "x", 0);
        if (j.contains("y") && !j["y"].is_null()) l.y = Dp(j, "y", 0);
        l.background = ColorOf(j, "background", l.background);
        l.media = ReadBox(j, "media", Color(0.55f, 0.6f, 0.68f));
        l.icon = ReadBox(j, "icon", Color(0.9f, 0.75f, 0.3f));
        l.headline = ReadBox(j, "headline", Color::black());
        l.body = ReadBox(j, "body", Color(0.3f, 0.3f, 0.3f));
        l.cta = ReadBox(j, "cta", Color(0.18f, 0.43f, 1.0f));
        if (const nlohmann::json* c = Object(j, "close")) {
            l.close.present = true;
            l.close.size = Size(*c, "size", l.close.size);
            l.close.textSize = JsonRead::Member<int>(*c, "textSize", l.close.textSize);
            l.close.radius = Size(*c, "radius", l.close.radius);
            l.close.gravity = JsonRead::Member<int>(*c, "gravity", l.close.gravity);
            l.close.margin = Size(*c, "margin", l.close.margin);
            l.close.countdown = JsonRead::Member<int>(*c, "countdown", l.close.countdown);
            if (l.close.countdown < 0) l.close.countdown = 0;
            if (l.close.textSize < 1 || l.close.textSize > 1000) throw std::runtime_error("close.textSize out of range");
        }
        return l;
    } catch (const std::exception& e) {
        // Written on failure alone; after a success the caller's error text is unchanged.
        error = e.what();
        return std::nullopt;
    }
}

} // namespace Engine
