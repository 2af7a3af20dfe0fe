#include "Engine/Render/GlyphShelfPacker.h"

#include <algorithm>

namespace Engine {

GlyphShelfPacker::GlyphShelfPacker(int width, int height) : width_(std::max(width, 0)), height_(std::max(height, 0)) {}

void GlyphShelfPacker::Grow(int width, int height) {
    width_ = std::max(width_, width);
    height_ = std::max(height_, height);
}

bool GlyphShelfPacker::Insert(int w, int h, int& x, int& y) {
    if (w <= 0 || h <= 0 || w > width_ || h > height_) return false;
    // The shelf that wastes the least height, as long as the waste stays small; else a new shelf;
    // else any shelf tall enough.
    Shelf* snug = nullptr;
    Shelf* loose = nullptr;
    for (Shelf& s : shelves_) {
        if (s.height < h || width_ - s.used < w) continue;
        if (!loose || s.height < loose->height) loose = &s;
    }
    if (loose && loose->height - h <= std::max(2, loose->height / 4)) snug = loose;
    Shelf* target = snug;
    if (!target && height_ - top_ >= h) {
        shelves_.push_back({top_, h, 0});
        top_ += h;
        target = &shelves_.back();
    }
    if (!target) target = loose;
    if (!target) return false;
    x = target->used;
    y = target->y;
    target->used += w;
    return true;
}

} // namespace Engine
