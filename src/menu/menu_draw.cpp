// The menu bar, the open menu (the entry under the pointer highlighted) and the pointer, drawn over the
// picture.
#include "menu/menu_colours.h"
#include "menu/menu_layout.h"

void menu_draw(Bitmap* bitmap) {
    int bar_width = 0;
    for (int index = 0; index < menu_bar.menu_count; index++) {
        bar_width += text_width(menu_bar.menus[index].title) + FONT_WIDTH;
    }
    // The bar ends under the last letter of the last title.
    rectfill(bitmap, menu_bar.x, menu_bar.y, menu_bar.x + bar_width - 14, menu_bar.y + TITLE_ROW_HEIGHT,
             COLOUR_BAR);
    for (int index = 0; index < menu_bar.menu_count; index++) {
        Menu& menu = menu_bar.menus[index];
        int x = menu_bar.x + menu.x, y = menu_bar.y + menu.y;
        textout(bitmap, menu.title, x, y, menu.hover ? COLOUR_HIGHLIGHT : COLOUR_TEXT);
        if (!menu.open) continue;
        Box list = drop_down_box(menu);
        rectfill(bitmap, list.left, list.top, list.right, list.bottom, COLOUR_DROP_DOWN);
        for (int number = 0; number < menu.item_count; number++) {
            MenuItem& item = menu.items[number];
            item.x = x + 1;
            item.y = y + TITLE_ROW_HEIGHT + 1 + ITEM_PITCH * number;
            textout(bitmap, item.text, item.x, item.y,
                    item.enabled && item.hover ? COLOUR_HIGHLIGHT : COLOUR_TEXT);
        }
    }
}

// The host's own pointer is never shown over the picture, so the menu draws its own.
void pointer_draw(Bitmap* bitmap, int x, int y) {
    static constexpr int offsets[8][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {2, 0}, {1, 1}, {2, 2}, {3, 3}};
    for (const auto& offset : offsets) putpixel(bitmap, x + offset[0], y + offset[1], POINTER_COLOUR);
}
