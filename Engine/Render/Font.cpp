/*
 * Parses TrueType data, measures text with it and keeps one glyph atlas per pixel size. AtlasFor
 * picks the atlas, Atlas::Get rasterises a glyph on first request, Place finds its spot, and
 * GrowTexture enlarges the texture when the packer is full. The atlases read the parsed data of
 * the font that owns them, so they cannot outlive it. Because Get may replace the texture, a uv
 * rectangle belongs with the texture that was current when Uvs computed it.
 */
#include "Engine/Render/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Time.h"
#include "Engine/Resources/Resources.h"

namespace Engine {

struct Font::Impl {
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
};

Font::~Font() = default;

std::shared_ptr<Font> Font::FromMemory(std::vector<uint8_t> bytes) {
    std::shared_ptr<Font> f(new Font());
    f->bytes_ = std::move(bytes);
    f->impl_ = std::make_unique<Impl>();
    // stb_truetype keeps a pointer into the data instead of copying it, so the bytes are moved
    // into the font first and must stay unchanged for its life. The empty test comes before the
    // offset lookup, which already reads the header.
    if (f->bytes_.empty() ||
        !stbtt_InitFont(&f->impl_->info, f->bytes_.data(), stbtt_GetFontOffsetForIndex(f->bytes_.data(), 0))) {
        return nullptr;
    }
    stbtt_GetFontVMetrics(&f->impl_->info, &f->impl_->ascent, &f->impl_->descent, &f->impl_->lineGap);
    return f;
}

std::shared_ptr<Font> Font::LoadFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that does not open gives null without a message; one that opens but does not parse is
    // logged below.
    if (!in) return nullptr;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto f = FromMemory(std::move(bytes));
    if (!f) Debug::LogError("Font: cannot read " + path);
    return f;
}

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font;
    // A failed load leaves the pointer null, so the next call tries again.
    if (!font) {
        font = LoadFromFile(Resources::root() + "/Fonts/DejaVuSans.ttf");
        if (font) font->name = "DejaVuSans";
    }
    return font;
}

float Font::Advance(uint32_t codepoint, float size) const {
    int adv = 0, lsb = 0;
    int g = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint));
    // Index 0 means the font lacks the code point. Falling back to '?' as Atlas::Get does keeps
    // measured and drawn widths in step.
    if (g == 0) g = stbtt_FindGlyphIndex(&impl_->info, '?');
    stbtt_GetGlyphHMetrics(&impl_->info, g, &adv, &lsb);
    return adv * stbtt_ScaleForMappingEmToPixels(&impl_->info, size);
}
float Font::Ascent(float size) const { return impl_->ascent * stbtt_ScaleForMappingEmToPixels(&impl_->info, size); }
float Font::Descent(float size) const { return impl_->descent * stbtt_ScaleForMappingEmToPixels(&impl_->info, size); }
float Font::LineHeight(float size) const {
    // Descent is negative, so subtracting it adds: 1900 - (-500) + 0 gives 2400 font units before
    // scaling.
    return (impl_->ascent - impl_->descent + impl_->lineGap) * stbtt_ScaleForMappingEmToPixels(&impl_->info, size);
}

namespace {
constexpr Color32 kClear(255, 255, 255, 0);  // white, so filtering at glyph edges does not darken them
constexpr int kPadding = 1;                   // empty pixels right of and above each glyph
} // namespace

Font::Atlas::Atlas(Font& font, int size)
    : font_(font), size_(size), scale_(stbtt_ScaleForMappingEmToPixels(&font.impl_->info, static_cast<float>(size))),
      packer_(0, 0) {
    // Small: room for a few dozen glyphs of this size, 256 at most.
    const double glyphArea = (size + kPadding) * (size * 1.25 + kPadding);
    // At size 16 a glyph counts as 17 x 21 = 357 pixels and 32 of them as 11424, so 64 (4096
    // pixels) is too small and the side becomes 128.
    int side = 64;
    while (side < 256 && static_cast<double>(side) * side < 32 * glyphArea) side *= 2;
    side = std::min(side, std::max(font.atlasMaxSide, 1));
    packer_.Grow(side, side);
    texture_ = std::make_shared<Texture2D>(side, side, FilterMode::Bilinear);
    texture_->Fill(kClear);
    texture_->name = "Font " + font.name + " " + std::to_string(size);
}

const Font::Glyph* Font::Atlas::Find(uint32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    return it == glyphs_.end() ? nullptr : &it->second;
}

void Font::Atlas::Uvs(const Glyph& g, float& u0, float& v0, float& u1, float& v1) const {
    // Divided by the current size: a glyph at x = 32 has u0 = 0.25 in a 128 wide texture and 0.125
    // once it is 256 wide.
    const float iw = 1.0f / static_cast<float>(texture_->width());
    const float ih = 1.0f / static_cast<float>(texture_->height());
    u0 = static_cast<float>(g.atlasX) * iw;
    u1 = static_cast<float>(g.atlasX + g.atlasWidth) * iw;
    v0 = static_cast<float>(g.atlasY) * ih;
    v1 = static_cast<float>(g.atlasY + g.atlasHeight) * ih;
}

const Font::Glyph& Font::Atlas::Get(uint32_t codepoint) {
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end()) return it->second;
    const stbtt_fontinfo* info = &font_.impl_->info;
    const int index = stbtt_FindGlyphIndex(info, static_cast<int>(codepoint));
    // Nothing is stored under the missing code point, so Find still returns null for it. A font
    // without '?' goes on with glyph 0, which ends the recursion.
    if (index == 0 && codepoint != '?') return Get('?');

    Glyph g;
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(info, index, &advance, &lsb);
    g.advance = static_cast<float>(advance) * scale_;
    int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
    if (!stbtt_IsGlyphEmpty(info, index)) stbtt_GetGlyphBitmapBox(info, index, scale_, scale_, &ix0, &iy0, &ix1, &iy1);
    const int w = ix1 - ix0, h = iy1 - iy0;
    if (w > 0 && h > 0) {
        g.x0 = static_cast<float>(ix0);
        g.x1 = static_cast<float>(ix1);
        // The box has y down, so the signs flip and the edges swap: iy0 = -12, iy1 = 3 become y0 =
        // -3, y1 = 12.
        g.y0 = static_cast<float>(-iy1);
        g.y1 = static_cast<float>(-iy0);
        int x = 0, y = 0;
        if (Place(w, h, x, y)) {
            scratch_.resize(static_cast<size_t>(w) * h);
            stbtt_MakeGlyphBitmap(info, scratch_.data(), w, h, w, scale_, scale_, index);
            // The bitmap comes top row first; the texture keeps row 0 at the bottom.
            auto px = texture_->GetRawTextureData();
            const int tw = texture_->width();
            for (int r = 0; r < h; ++r) {
                // With y = 10 and h = 5, bitmap row 0 lands in texture row 14 and row 4 in row 10.
                Color32* row = px.data() + static_cast<size_t>(y + h - 1 - r) * tw + x;
                const uint8_t* src = scratch_.data() + static_cast<size_t>(r) * w;
                for (int c = 0; c < w; ++c) row[c] = Color32(255, 255, 255, src[c]);
            }
            texture_->ApplyRegion(x, y, w, h);
            g.atlasX = x;
            g.atlasY = y;
            g.atlasWidth = w;
            g.atlasHeight = h;
        } else {
            char cp[16];
            std::snprintf(cp, sizeof cp, "U+%04X", static_cast<unsigned>(codepoint));
            Debug::LogError("Font " + (font_.name.empty() ? std::string("(unnamed)") : font_.name) + " size " +
                            std::to_string(size_) + ": no room in the atlas for " + cp + ", it draws as missing");
        }
    }
    // A glyph without room is stored too, so neither the search nor the error repeats. References
    // into an unordered_map survive later insertions, so earlier results stay valid.
    return glyphs_.emplace(codepoint, g).first->second;
}

bool Font::Atlas::Place(int w, int h, int& x, int& y) {
    w += kPadding;
    h += kPadding;
    if (packer_.Insert(w, h, x, y)) return true;
    // Double width, then height, until it fits or both sides reach the limit. Tried on a copy
    // so that a glyph that never fits leaves the texture as it is.
    const int limit = std::max(font_.atlasMaxSide, texture_->width());
    const int limitH = std::max(font_.atlasMaxSide, texture_->height());
    GlyphShelfPacker trial = packer_;
    int tw = trial.width(), th = trial.height();
    for (;;) {
        // From 128 x 128 with a limit of 512 the sizes tried are 256 x 128, 256 x 256, 512 x 256
        // and 512 x 512.
        const bool wider = tw < limit && (tw <= th || th >= limitH);
        if (wider) tw = std::min(tw * 2, limit);
        else if (th < limitH) th = std::min(th * 2, limitH);
        else return false;
        trial.Grow(tw, th);
        if (trial.Insert(w, h, x, y)) break;
    }
    // Packer and texture change together, since their sizes have to agree.
    packer_ = std::move(trial);
    GrowTexture(tw, th);
    return true;
}

void Font::Atlas::GrowTexture(int width, int height) {
    auto grown = std::make_shared<Texture2D>(width, height, FilterMode::Bilinear);
    grown->Fill(kClear);
    grown->name = texture_->name;
    const int ow = texture_->width(), oh = texture_->height();
    auto from = texture_->GetRawTextureData();
    auto to = grown->GetRawTextureData();
    for (int y = 0; y < oh; ++y) {
        // The widths differ, so each row is copied on its own. The old image lands in the corner
        // at (0, 0), which keeps every stored atlasX and atlasY right.
        std::copy_n(from.data() + static_cast<size_t>(y) * ow, ow, to.data() + static_cast<size_t>(y) * width);
    }
    // Drops only textures retired in an earlier frame; if the atlas grows twice in one frame, both
    // old textures are kept.
    DropRetired();
    retired_.push_back(std::move(texture_));
    retiredFrame_ = Time::frameCount();
    texture_ = std::move(grown);
}

void Font::Atlas::DropRetired() {
    if (!retired_.empty() && Time::frameCount() != retiredFrame_) retired_.clear();
}

Font::Atlas& Font::AtlasFor(int size) {
    size = std::clamp(size, 1, 512);
    auto it = atlases_.find(size);
    if (it == atlases_.end()) it = atlases_.emplace(size, std::unique_ptr<Atlas>(new Atlas(*this, size))).first;
    // Asking for the atlas in a later frame is what frees the textures it outgrew.
    it->second->DropRetired();
    return *it->second;
}

void DecodeUtf8(std::string_view s, std::vector<uint32_t>& out) {
    out.clear();
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int n = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            cp = c;
            n = 1;
        } else if ((c >> 5) == 6) {
            cp = c & 0x1F;
            n = 2;
        } else if ((c >> 4) == 14) {
            cp = c & 0x0F;
            n = 3;
        } else if ((c >> 3) == 30) {
            cp = c & 0x07;
            n = 4;
        } else {
            // A stray continuation byte or an impossible lead byte costs one U+FFFD and one byte.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // A sequence cut off by the end of the text gives a single U+FFFD for all that remains.
        if (i + n > s.size()) {
            out.push_back(0xFFFD);
            break;
        }
        bool ok = true;
        for (int k = 1; k < n; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so the byte that broke the sequence is decoded
            // afresh: C3 41 gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += n;
    }
}

std::vector<uint32_t> DecodeUtf8(std::string_view text) {
    std::vector<uint32_t> out;
    DecodeUtf8(text, out);
    return out;
}

} // namespace Engine
