// The menu bar's geometry in frame-bitmap pixels (the built-in font is 8 x 8); both the per-frame
// update's hit tests and the drawing use it. Rectangles include both corners.
#pragma once

#include <cstring>

#include "menu/menu.h"
#include "platform/platform.h"

constexpr int TITLE_ROW_HEIGHT = 9;
constexpr int ITEM_PITCH = 9;
constexpr int DROP_DOWN_WIDTH = 82;

struct Box {
    int left, top, right, bottom;
    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

inline int text_width(const char* text) { return FONT_WIDTH * static_cast<int>(std::strlen(text)); }

inline Box title_box(const Menu& menu) {
    int x = menu_bar.x + menu.x, y = menu_bar.y + menu.y;
    return {x, y, x + text_width(menu.title), y + FONT_HEIGHT};
}

inline Box drop_down_box(const Menu& menu) {
    int x = menu_bar.x + menu.x, y = menu_bar.y + menu.y + TITLE_ROW_HEIGHT;
    return {x, y, x + DROP_DOWN_WIDTH - 1, y + ITEM_PITCH * menu.item_count};
}

// Where the last draw put the item.
inline Box item_box(const MenuItem& item) {
    return {item.x, item.y, item.x + DROP_DOWN_WIDTH - 1, item.y + FONT_HEIGHT};
}
