// The plot window's backing image: pixels of our own that every drawing step
// writes and the paint handler shows, so that drawing never depends on the
// window being painted and tests can read what was drawn.
//
// Lines follow the classic pen rule: a line from a to b lights a but not b,
// so a polyline lights every point but its last, and drawing the same
// polyline in the background colour erases exactly what it drew. Everything
// outside the image is dropped. Nothing here allocates except Resize.
#pragma once

#include <cstdint>
#include <vector>

#include "Utilities/View/viewer/view_layout.h"

// A colour as 0xRRGGBB.
using PlotColor = uint32_t;

constexpr PlotColor PlotRgb(int red, int green, int blue) {
    return static_cast<PlotColor>((red & 0xFF) << 16 | (green & 0xFF) << 8 | (blue & 0xFF));
}

class PlotRaster {
public:
    // Sets the size; the pixels are unspecified until drawn. Allocates only
    // when the image grows past what it held before.
    void Resize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }

    // The pixel at x, y; 0 outside the image.
    PlotColor Pixel(int x, int y) const;
    // Row y (width pixels); y must lie inside the image.
    const PlotColor* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }

    void Fill(int x, int y, int width, int height, PlotColor color);
    // The line from (x0, y0) to (x1, y1) without its end point.
    void Line(int x0, int y0, int x1, int y1, PlotColor color);
    // count - 1 lines through the points; fewer than 2 points draw nothing.
    void Polyline(const ViewPoint* points, int count, PlotColor color);
    // Mixes color into the pixel at x, y by coverage 0 (none) to 255 (all).
    void Blend(int x, int y, PlotColor color, int coverage);

private:
    void Put(int x, int y, PlotColor color) {
        if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[static_cast<size_t>(y) * width_ + x] = color;
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<PlotColor> pixels_;
};
