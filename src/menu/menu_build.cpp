// The program's four menus and their entries.
#include <array>
#include <utility>

#include "menu/commands.h"
#include "menu/menu.h"

namespace {

template <size_t... rows>
constexpr std::array<MenuCommand, sizeof...(rows)> commands_for_rows(std::index_sequence<rows...>) {
    return {cmd_set_key_for<rows>...};
}

// One command per row of the Keys menu, each opening the dialog of the button on its row.
constexpr auto key_commands = commands_for_rows(std::make_index_sequence<JOYPAD_BUTTON_COUNT>());

}  // namespace

void menu_build() {
    menu_bar = MenuBar{};
    menubar_add_menu("File");
    Menu* file = &menu_bar.menus[0];
    menu_add_item(file, "Load Rom", cmd_load_rom, 1);
    menu_add_item(file, "Screenshot", cmd_screenshot, 1);
    menu_add_item(file, "Load state", cmd_load_state, 1);
    menu_add_item(file, "Save state", cmd_save_state, 1);
    menu_add_item(file, "----------", nullptr, 0);
    menu_add_item(file, "Exit", cmd_exit, 1);

    menubar_add_menu("Settings");
    menu_add_item(&menu_bar.menus[1], "Frameskip", cmd_frameskip, 1);

    menubar_add_menu("Keys");
    Menu* keys = &menu_bar.menus[2];
    for (int row = 0; row < JOYPAD_BUTTON_COUNT; row++) {
        menu_add_item(keys, joypad_button_on_menu_row(row).menu_label, key_commands[row], 1);
    }

    menubar_add_menu("Help");
    menu_add_item(&menu_bar.menus[3], "About", cmd_about, 1);
    menu_add_item(&menu_bar.menus[3], "Hot keys", cmd_hot_keys, 1);

    menu_bar.x = 0;
    menu_bar.y = 0;
}
