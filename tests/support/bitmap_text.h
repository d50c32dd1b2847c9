// Finding text drawn in the built-in font on a bitmap, for tests of the menu, the dialogs and the
// on-screen messages.
#pragma once

#include <string>

#include "platform/platform.h"

// True when `text` stands at x, y in `colour`: every pixel of its glyphs in that colour and no other
// pixel of its character cells.
inline bool bitmap_shows_text(const Bitmap* bitmap, const std::string& text, int x, int y, int colour) {
    int width = FONT_WIDTH * static_cast<int>(text.size());
    Bitmap* glyphs = bitmap_create(width, FONT_HEIGHT);
    bitmap_clear(glyphs, colour == 0 ? 1 : 0);
    textout(glyphs, text.c_str(), 0, 0, colour);
    bool same = true;
    for (int row = 0; row < FONT_HEIGHT && same; row++) {
        for (int column = 0; column < width && x + column < bitmap->width; column++) {
            bool wanted = glyphs->row(row)[column] == colour;
            if (y + row >= bitmap->height || wanted != (bitmap->row(y + row)[x + column] == colour))
                same = false;
        }
    }
    bitmap_destroy(glyphs);
    return same;
}

// True when `text` stands anywhere whose top row lies in first_row..last_row.
inline bool bitmap_shows_text_in_rows(const Bitmap* bitmap, const std::string& text, int first_row,
                                      int last_row, int colour) {
    int width = FONT_WIDTH * static_cast<int>(text.size());
    for (int y = first_row; y <= last_row; y++) {
        for (int x = 0; x + width <= bitmap->width; x++) {
            if (bitmap_shows_text(bitmap, text, x, y, colour)) return true;
        }
    }
    return false;
}
