// Memory bitmaps of palette indices and the drawing operations on them. Every operation clips to the
// bitmaps involved, so callers may draw partly or wholly outside.
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/platform.h"

namespace {

// Large enough for any picture the program makes, small enough that width * height cannot overflow.
constexpr int LARGEST_SIDE = 16384;

}  // namespace

Bitmap* bitmap_create(int width, int height) {
    if (width < 0 || height < 0 || width > LARGEST_SIDE || height > LARGEST_SIDE) return nullptr;
    Bitmap* bitmap = new (std::nothrow) Bitmap;
    if (bitmap == nullptr) return nullptr;
    try {
        bitmap->pixels.assign(static_cast<size_t>(width) * height, 0);
    } catch (const std::bad_alloc&) {
        delete bitmap;
        return nullptr;
    }
    bitmap->width = width;
    bitmap->height = height;
    return bitmap;
}

void bitmap_destroy(Bitmap* bitmap) { delete bitmap; }

void bitmap_clear(Bitmap* bitmap, int colour) {
    if (bitmap != nullptr)
        std::fill(bitmap->pixels.begin(), bitmap->pixels.end(), static_cast<uint8_t>(colour));
}

void putpixel(Bitmap* bitmap, int x, int y, int colour) {
    if (bitmap == nullptr || x < 0 || y < 0 || x >= bitmap->width || y >= bitmap->height) return;
    bitmap->row(y)[x] = static_cast<uint8_t>(colour);
}

void rectfill(Bitmap* bitmap, int x1, int y1, int x2, int y2, int colour) {
    if (bitmap == nullptr) return;
    int left = std::max(std::min(x1, x2), 0);
    int right = std::min(std::max(x1, x2), bitmap->width - 1);
    int top = std::max(std::min(y1, y2), 0);
    int bottom = std::min(std::max(y1, y2), bitmap->height - 1);
    for (int y = top; y <= bottom; ++y)
        std::fill(bitmap->row(y) + left, bitmap->row(y) + right + 1, static_cast<uint8_t>(colour));
}

void blit(const Bitmap* source, Bitmap* destination, int source_x, int source_y, int destination_x,
          int destination_y, int width, int height) {
    if (source == nullptr || destination == nullptr) return;
    // Trim the block on each side by whatever falls outside either bitmap.
    int trim = std::max({0, -source_x, -destination_x});
    source_x += trim, destination_x += trim, width -= trim;
    trim = std::max({0, -source_y, -destination_y});
    source_y += trim, destination_y += trim, height -= trim;
    width = std::min({width, source->width - source_x, destination->width - destination_x});
    height = std::min({height, source->height - source_y, destination->height - destination_y});
    if (width <= 0 || height <= 0) return;
    if (width == source->width && width == destination->width) {
        // Whole rows lie one after another in both: one move (memmove copes with overlap itself).
        std::memmove(destination->row(destination_y), source->row(source_y),
                     static_cast<size_t>(width) * static_cast<size_t>(height));
        return;
    }
    // Within one bitmap the rows are copied in the order that does not overwrite rows still to be read.
    bool bottom_up = source == destination && destination_y > source_y;
    for (int step = 0; step < height; ++step) {
        int row = bottom_up ? height - 1 - step : step;
        std::memmove(destination->row(destination_y + row) + destination_x,
                     source->row(source_y + row) + source_x, static_cast<size_t>(width));
    }
}
