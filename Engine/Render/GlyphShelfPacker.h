#pragma once
#include <vector>

namespace Engine {

// Places rectangles on shelves (rows) of an area that may grow. Rows start at y = 0 and stack
// upward; a place once given never moves, so growing the area (wider shelves, room for more of
// them) keeps every rectangle already placed where it was.
class GlyphShelfPacker {
public:
    GlyphShelfPacker(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // A place for a w x h rectangle; false (x and y untouched) when none is left.
    bool Insert(int w, int h, int& x, int& y);
    // Enlarges the area; a smaller size than now is ignored on that side.
    void Grow(int width, int height);

private:
    struct Shelf {
        int y, height, used;
    };
    std::vector<Shelf> shelves_;
    int width_, height_;
    int top_ = 0;  // first row above the last shelf
};

} // namespace Engine
