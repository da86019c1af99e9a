/*
 * Stores the image row by row in one vector and draws into it with clipping, so callers may pass
 * coordinates outside it. Polyline is built from Line, and Line writes through Put, which drops
 * outside pixels; Fill clips its rectangle beforehand.
 */
#include "Utilities/View/plotwin/plotwin_raster.h"

#include <algorithm>
#include <cstdlib>

void PlotRaster::Resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    const size_t needed = static_cast<size_t>(width_) * height_;
    // The vector never shrinks, but a new width changes where each row starts, so earlier pixels
    // must be redrawn after a change.
    if (pixels_.size() < needed) pixels_.resize(needed);
}

PlotColor PlotRaster::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

void PlotRaster::Fill(int x, int y, int width, int height, PlotColor color) {
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = std::min(x + width, width_);
    const int bottom = std::min(y + height, height_);
    for (int row = top; row < bottom; ++row) {
        PlotColor* line = pixels_.data() + static_cast<size_t>(row) * width_;
        // The inner max makes the range empty when the rectangle lies wholly to one side.
        std::fill(line + left, line + std::max(left, right), color);
    }
}

void PlotRaster::Line(int x0, int y0, int x1, int y1, PlotColor color) {
    // Bresenham, stopping before the end point.
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    // From (0, 0) to (3, 1) the error starts at 3 - 1 = 2, and the loop lights (0, 0), (1, 0) and
    // (2, 1). Equal end points light nothing.
    int error = dx + dy;
    while (x0 != x1 || y0 != y1) {
        Put(x0, y0, color);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

void PlotRaster::Polyline(const ViewPoint* points, int count, PlotColor color) {
    for (int i = 1; i < count; ++i) Line(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, color);
}

void PlotRaster::Blend(int x, int y, PlotColor color, int coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
    PlotColor& pixel = pixels_[static_cast<size_t>(y) * width_ + x];
    if (coverage >= 255) {
        pixel = color;
        return;
    }
    PlotColor mixed = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int under = static_cast<int>(pixel >> shift & 0xFF);
        const int over = static_cast<int>(color >> shift & 0xFF);
        // The arithmetic is signed because over may be darker than under: 200 mixed toward 100 at
        // coverage 51 is 200 - 20 = 180.
        mixed |= static_cast<PlotColor>(under + (over - under) * coverage / 255) << shift;
    }
    pixel = mixed;
}
