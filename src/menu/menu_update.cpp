// The per-frame reaction to the mouse: a menu opens while the pointer rests on its title or its list,
// a left click runs the entry under the pointer, the right button drags the bar.
#include "menu/menu_layout.h"

void menu_update() {
    MouseState mouse = mouse_poll();
    bool click = (mouse.buttons & MOUSE_LEFT_BUTTON) != 0;
    if (mouse.buttons & MOUSE_RIGHT_BUTTON) {
        // The corner under the pointer lies outside every title, so dragging closes all menus.
        menu_bar.x = mouse.x;
        menu_bar.y = mouse.y;
    }
    for (int index = 0; index < menu_bar.menu_count; index++) {
        Menu& menu = menu_bar.menus[index];
        if (!menu.open) {
            // A menu that was closed during this pass has no drawn items yet to test against.
            menu.hover = title_box(menu).contains(mouse.x, mouse.y) ? 1 : 0;
            menu.open = menu.hover;
            continue;
        }
        bool inside =
            title_box(menu).contains(mouse.x, mouse.y) || drop_down_box(menu).contains(mouse.x, mouse.y);
        menu.hover = inside ? 1 : 0;
        menu.open = menu.hover;
        for (int number = 0; number < menu.item_count; number++) {
            MenuItem& item = menu.items[number];
            item.hover = item_box(item).contains(mouse.x, mouse.y) ? 1 : 0;
            // A held button runs the command again on every drawn frame.
            if (click && item.enabled && item.handler != nullptr && item.hover) item.handler();
        }
    }
}
