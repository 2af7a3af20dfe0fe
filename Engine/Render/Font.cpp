#include "Engine/Render/Font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "Engine/Core/Debug.h"
#include "Engine/Resources/Resources.h"

namespace Engine {
namespace {
struct Range {
    uint32_t first, count;
};
constexpr Range kRanges[] = {
    {32, 95},        // ASCII
    {160, 432},      // Latin-1, Latin Extended-A and -B
    {0x300, 0x70},   // combining marks
    {0x400, 0x100},  // Cyrillic
    {0x1EA0, 0x5A},  // Vietnamese
    {0x2010, 0x18},  // punctuation
    {0x20AC, 1},     // euro
};
} // namespace

struct Font::Impl {
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
};

Font::~Font() = default;

const Font::Glyph* Font::Atlas::Find(uint32_t codepoint) const {
    auto it = glyphs.find(codepoint);
    if (it != glyphs.end()) return &it->second;
    it = glyphs.find('?');
    return it == glyphs.end() ? nullptr : &it->second;
}

std::shared_ptr<Font> Font::FromMemory(std::vector<uint8_t> bytes) {
    std::shared_ptr<Font> f(new Font());
    f->bytes_ = std::move(bytes);
    f->impl_ = std::make_unique<Impl>();
    if (f->bytes_.empty() ||
        !stbtt_InitFont(&f->impl_->info, f->bytes_.data(), stbtt_GetFontOffsetForIndex(f->bytes_.data(), 0))) {
        return nullptr;
    }
    stbtt_GetFontVMetrics(&f->impl_->info, &f->impl_->ascent, &f->impl_->descent, &f->impl_->lineGap);
    return f;
}

std::shared_ptr<Font> Font::LoadFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto f = FromMemory(std::move(bytes));
    if (!f) Debug::LogError("Font: cannot read " + path);
    return f;
}

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font;
    if (!font) {
        font = LoadFromFile(Resources::root() + "/Fonts/DejaVuSans.ttf");
        if (font) font->name = "DejaVuSans";
    }
    return font;
}

float Font::Advance(uint32_t codepoint, float size) const {
    int adv = 0, lsb = 0;
    int g = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint));
    if (g == 0) g = stbtt_FindGlyphIndex(&impl_->info, '?');
    stbtt_GetGlyphHMetrics(&impl_->info, g, &adv, &lsb);
    return adv * stbtt_ScaleForMappingEmToPixels(&impl_->info, size);
}
float Font::Ascent(float size) const { return impl_->ascent * stbtt_ScaleForMappingEmToPixels(&impl_->info, size); }
float Font::Descent(float size) const { return impl_->descent * stbtt_ScaleForMappingEmToPixels(&impl_->info, size); }
float Font::LineHeight(float size) const {
    return (impl_->ascent - impl_->descent + impl_->lineGap) * stbtt_ScaleForMappingEmToPixels(&impl_->info, size);
}

const Font::Atlas& Font::AtlasFor(int size) {
    size = std::clamp(size, 1, 512);
    auto it = atlases_.find(size);
    if (it != atlases_.end()) return *it->second;

    auto atlas = std::make_unique<Atlas>();
    atlas->size = size;
    int total = 0;
    for (const auto& r : kRanges) total += static_cast<int>(r.count);
    // Room for every glyph's box with padding, rounded up to a power of two.
    const double area = static_cast<double>(total) * (size + 2) * (size * 1.3 + 2);
    int side = 64;
    while (static_cast<double>(side) * side < area && side < 8192) side *= 2;
    int height = side;
    if (static_cast<double>(side) * side / 2 >= area) height = side / 2;

    std::vector<uint8_t> alpha(static_cast<size_t>(side) * height);
    std::vector<stbtt_packedchar> packed(static_cast<size_t>(total));
    std::vector<stbtt_pack_range> ranges;
    int offset = 0;
    for (const auto& r : kRanges) {
        stbtt_pack_range pr{};
        pr.font_size = STBTT_POINT_SIZE(static_cast<float>(size));
        pr.first_unicode_codepoint_in_range = static_cast<int>(r.first);
        pr.num_chars = static_cast<int>(r.count);
        pr.chardata_for_range = packed.data() + offset;
        offset += static_cast<int>(r.count);
        ranges.push_back(pr);
    }
    stbtt_pack_context pc;
    stbtt_PackBegin(&pc, alpha.data(), side, height, 0, 1, nullptr);
    stbtt_PackFontRanges(&pc, bytes_.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
    stbtt_PackEnd(&pc);

    // The packer writes rows top first; the texture keeps row 0 at the bottom.
    atlas->texture = std::make_shared<Texture2D>(side, height, FilterMode::Bilinear);
    auto px = atlas->texture->GetRawTextureData();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < side; ++x) {
            px[static_cast<size_t>(height - 1 - y) * side + x] = Color32(255, 255, 255, alpha[static_cast<size_t>(y) * side + x]);
        }
    }
    offset = 0;
    for (const auto& r : kRanges) {
        for (uint32_t i = 0; i < r.count; ++i) {
            const stbtt_packedchar& c = packed[static_cast<size_t>(offset) + i];
            const uint32_t cp = r.first + i;
            if (stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp)) == 0 && cp != ' ') continue;
            Glyph g;
            g.x0 = c.xoff;
            g.x1 = c.xoff2;
            g.y0 = -c.yoff2;
            g.y1 = -c.yoff;
            g.u0 = static_cast<float>(c.x0) / side;
            g.u1 = static_cast<float>(c.x1) / side;
            g.v0 = 1.0f - static_cast<float>(c.y1) / height;
            g.v1 = 1.0f - static_cast<float>(c.y0) / height;
            g.advance = c.xadvance;
            atlas->glyphs.emplace(cp, g);
        }
        offset += static_cast<int>(r.count);
    }
    const Atlas& ref = *atlas;
    atlases_.emplace(size, std::move(atlas));
    return ref;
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
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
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
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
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
