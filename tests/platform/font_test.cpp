// The font: a glyph per printable character, text over its background, clipping, and letters beyond ASCII.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "platform/platform.h"

namespace {

using BitmapPointer = std::unique_ptr<Bitmap, void (*)(Bitmap*)>;

BitmapPointer make_bitmap(int width, int height) {
    return BitmapPointer(bitmap_create(width, height), bitmap_destroy);
}

std::vector<uint8_t> cell_of(char character) {
    BitmapPointer cell = make_bitmap(FONT_WIDTH, FONT_HEIGHT);
    char text[2] = {character, '\0'};
    textout(cell.get(), text, 0, 0, 1);
    return cell->pixels;
}

TEST(Font, EveryPrintableCharacterHasItsOwnGlyphAndOnlySpaceIsBlank) {
    std::set<uint64_t> seen;  // each 8 x 8 cell as 64 bits
    for (char character = 32; character <= 126; ++character) {
        uint64_t cell = 0;
        for (uint8_t pixel : cell_of(character)) cell = cell << 1 | (pixel == 1);
        EXPECT_EQ(cell == 0, character == ' ') << character;
        EXPECT_TRUE(seen.insert(cell).second) << character << " looks like another character";
    }
}

TEST(Font, TextKeepsTheBackgroundAndAdvancesOneCellPerCharacter) {
    BitmapPointer bitmap = make_bitmap(3 * FONT_WIDTH, FONT_HEIGHT);
    bitmap_clear(bitmap.get(), 4);
    textout(bitmap.get(), "H\x01i", 0, 0, 9);
    std::vector<uint8_t> glyph_h = cell_of('H'), glyph_i = cell_of('i');
    for (int y = 0; y < FONT_HEIGHT; ++y)
        for (int x = 0; x < FONT_WIDTH; ++x) {
            EXPECT_EQ(bitmap->row(y)[x], glyph_h[y * FONT_WIDTH + x] ? 9 : 4);
            EXPECT_EQ(bitmap->row(y)[FONT_WIDTH + x], 4) << "a character outside the font draws nothing";
            EXPECT_EQ(bitmap->row(y)[2 * FONT_WIDTH + x], glyph_i[y * FONT_WIDTH + x] ? 9 : 4);
        }
}

TEST(Font, TextIsClippedAtEveryEdge) {
    std::vector<uint8_t> glyph = cell_of('W');
    for (auto [x, y] : {std::pair{-3, 0}, {0, -5}, {6, 0}, {0, 5}, {-8, -8}, {20, 20}}) {
        BitmapPointer bitmap = make_bitmap(FONT_WIDTH + 2, FONT_HEIGHT);
        textout(bitmap.get(), "W", x, y, 1);
        for (int row = 0; row < bitmap->height; ++row)
            for (int column = 0; column < bitmap->width; ++column) {
                int glyph_x = column - x, glyph_y = row - y;
                bool inked = glyph_x >= 0 && glyph_y >= 0 && glyph_x < FONT_WIDTH && glyph_y < FONT_HEIGHT &&
                             glyph[glyph_y * FONT_WIDTH + glyph_x];
                ASSERT_EQ(bitmap->row(row)[column], inked ? 1 : 0) << "at " << x << "," << y;
            }
    }
}

}  // namespace

// Text is UTF-8: a letter the font lacks takes one cell, whatever its byte count, and shows a box that is
// neither blank nor any character of the font; the next letter follows in the next cell.
TEST(Font, LettersBeyondAsciiTakeOneCellWithAPlaceholder) {
    BitmapPointer reference = make_bitmap(2 * FONT_WIDTH, FONT_HEIGHT);
    bitmap_clear(reference.get(), 0);
    textout(reference.get(), "\xC3\xA9i", 0, 0, 1);  // é, then i
    std::vector<uint8_t> glyph_i = cell_of('i');
    std::set<uint64_t> ascii;
    for (char character = ' '; character <= '~'; ++character) {
        uint64_t cell = 0;
        for (uint8_t pixel : cell_of(character)) cell = cell << 1 | (pixel == 1);
        ascii.insert(cell);
    }
    for (const char* letter :
         {"\xC3\xA9", "\xE3\x82\xB2", "\xF0\x9F\x8E\xAE", "\xE9"}) {  // é, ゲ, 🎮, Latin-1 é
        BitmapPointer bitmap = make_bitmap(2 * FONT_WIDTH, FONT_HEIGHT);
        bitmap_clear(bitmap.get(), 0);
        textout(bitmap.get(), (std::string(letter) + "i").c_str(), 0, 0, 1);
        uint64_t box = 0;
        for (int y = 0; y < FONT_HEIGHT; ++y)
            for (int x = 0; x < FONT_WIDTH; ++x) {
                box = box << 1 | (bitmap->row(y)[x] == 1);
                EXPECT_EQ(bitmap->row(y)[FONT_WIDTH + x], glyph_i[y * FONT_WIDTH + x] ? 1 : 0) << letter;
            }
        EXPECT_NE(box, 0u) << letter;
        EXPECT_EQ(ascii.count(box), 0u) << letter << " looks like a character of the font";
        EXPECT_EQ(bitmap->pixels, reference->pixels) << letter << " draws another box";
    }
}
