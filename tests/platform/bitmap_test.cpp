// Bitmaps: sizes refused, blits clipped to both bitmaps and within one, pixels and rectangles clipped.
#include <gtest/gtest.h>

#include <memory>

#include "platform/platform.h"

namespace {

using BitmapPointer = std::unique_ptr<Bitmap, void (*)(Bitmap*)>;

// The pointer carries bitmap_destroy as its deleter, so a bitmap is freed even when a failed
// ASSERT returns from the test early. A refused size gives a null pointer, for which the deleter
// is not called.
BitmapPointer make_bitmap(int width, int height) {
    return BitmapPointer(bitmap_create(width, height), bitmap_destroy);
}

// Every pixel a different value, so a misplaced copy shows.
BitmapPointer numbered_bitmap(int width, int height) {
    BitmapPointer bitmap = make_bitmap(width, height);
    // Numbering starts at 1 so that a copied pixel differs from a cleared one. The values stay
    // distinct only up to 255 pixels; 8 by 8 ends at 64.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bitmap->row(y)[x] = static_cast<uint8_t>(1 + x + y * width);
    return bitmap;
}

bool inside(const Bitmap& bitmap, int x, int y) {
    return x >= 0 && y >= 0 && x < bitmap.width && y < bitmap.height;
}

TEST(Bitmap, CreateRefusesImpossibleSizesAndStartsCleared) {
    EXPECT_EQ(bitmap_create(-1, 10), nullptr);
    EXPECT_EQ(bitmap_create(10, -1), nullptr);
    // Each side fits an int, but their product, 2^40 pixels, does not fit 32 bits.
    EXPECT_EQ(bitmap_create(1 << 20, 1 << 20), nullptr);
    BitmapPointer bitmap = make_bitmap(7, 3);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->pixels, std::vector<uint8_t>(21, 0));
    bitmap_clear(bitmap.get(), 9);
    EXPECT_EQ(bitmap->pixels, std::vector<uint8_t>(21, 9));
}

TEST(Bitmap, BlitCopiesOnlyWhatLiesInsideBothBitmaps) {
    struct Case {
        int source_x, source_y, destination_x, destination_y, width, height;
    } cases[] = {
        {0, 0, 0, 0, 6, 5},   {1, 1, 2, 2, 3, 2},       {-2, -1, 0, 0, 5, 4}, {0, 0, -3, -2, 6, 5},
        {3, 2, 6, 5, 10, 10}, {0, 0, 7, 6, 4, 4},       {4, 3, 0, 0, 4, 4},   {6, 0, 0, 0, 2, 2},
        {0, 0, 8, 0, 2, 2},   {-5, -5, -5, -5, 20, 20}, {2, 2, 1, 1, 0, 3},   {2, 2, 1, 1, -4, 3},
    };
    for (const Case& c : cases) {
        // Both bitmaps are made anew for each case, so pixels left by one blit cannot satisfy the
        // next.
        BitmapPointer source = numbered_bitmap(6, 5);
        BitmapPointer destination = make_bitmap(8, 7);
        blit(source.get(), destination.get(), c.source_x, c.source_y, c.destination_x, c.destination_y,
             c.width, c.height);
        for (int y = 0; y < destination->height; ++y)
            for (int x = 0; x < destination->width; ++x) {
                // The expectation is worked out backwards from each destination pixel, without
                // clipping a rectangle. In the case {3, 2, 6, 5, 10, 10}, pixel (7, 6) is block
                // position (1, 1) and source (4, 3), so it must hold 1 + 4 + 3 * 6 = 23.
                int block_x = x - c.destination_x, block_y = y - c.destination_y;
                int from_x = c.source_x + block_x, from_y = c.source_y + block_y;
                bool copied = block_x >= 0 && block_y >= 0 && block_x < c.width && block_y < c.height &&
                              inside(*source, from_x, from_y);
                uint8_t expected = copied ? source->row(from_y)[from_x] : 0;
                ASSERT_EQ(destination->row(y)[x], expected)
                    << "case " << (&c - cases) << " at " << x << "," << y;
            }
    }
}

TEST(Bitmap, BlitWithinOneBitmapCopiesTheBlockAsItWasBefore) {
    for (auto [shift_x, shift_y] : {std::pair{-2, -2}, {2, 2}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}, {2, -1}}) {
        BitmapPointer bitmap = numbered_bitmap(8, 8);
        BitmapPointer original = numbered_bitmap(8, 8);
        // Source and destination overlap for every shift. With {1, 0}, copying left to right would
        // overwrite (3, 2) with 19 before it is read for (4, 2).
        blit(bitmap.get(), bitmap.get(), 2, 2, 2 + shift_x, 2 + shift_y, 4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                ASSERT_EQ(bitmap->row(2 + shift_y + y)[2 + shift_x + x], original->row(2 + y)[2 + x])
                    << "shift " << shift_x << "," << shift_y << " at " << x << "," << y;
    }
}

TEST(Bitmap, PutpixelAndRectfillClipAndAcceptCornersInAnyOrder) {
    BitmapPointer bitmap = make_bitmap(5, 4);
    for (auto [x, y] : {std::pair{-1, 0}, {5, 0}, {0, -1}, {0, 4}}) putpixel(bitmap.get(), x, y, 7);
    EXPECT_EQ(bitmap->pixels, std::vector<uint8_t>(20, 0));
    putpixel(bitmap.get(), 4, 3, 7);
    EXPECT_EQ(bitmap->row(3)[4], 7);

    // The corners arrive in reverse order and must be sorted before clipping, which leaves x 0 to
    // 3 and y 0 to 2. The 7 at (4, 3) has to survive.
    rectfill(bitmap.get(), 3, 2, -10, -10, 5);  // both corners included, the rest off the bitmap
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            int expected = (x <= 3 && y <= 2) ? 5 : (x == 4 && y == 3) ? 7 : 0;
            EXPECT_EQ(bitmap->row(y)[x], expected) << x << "," << y;
        }
    // Merely clamping the corners to the bitmap would paint (4, 3) and (0, 0) here; a rectangle
    // wholly outside must draw nothing.
    rectfill(bitmap.get(), 10, 10, 20, 20, 9);
    rectfill(bitmap.get(), -3, -3, -1, -1, 9);
    EXPECT_EQ(std::count(bitmap->pixels.begin(), bitmap->pixels.end(), 9), 0);
}

}  // namespace
