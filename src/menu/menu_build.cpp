// The program's menus and their entries.
#include <array>
#include <utility>

#include "menu/commands.h"
#include "menu/menu.h"

namespace {

template <int player, size_t... rows>
constexpr std::array<MenuCommand, sizeof...(rows)> commands_for_rows(std::index_sequence<rows...>) {
    return {cmd_set_key_for<rows, player>...};
}

// One command per row of the Keys and the Player 2 menu, each opening the dialog of the button on its row.
template <int player>
constexpr auto key_commands = commands_for_rows<player>(std::make_index_sequence<JOYPAD_BUTTON_COUNT>());

void add_key_entries(Menu* menu, const std::array<MenuCommand, JOYPAD_BUTTON_COUNT>& commands) {
    for (int row = 0; row < JOYPAD_BUTTON_COUNT; row++) {
        menu_add_item(menu, joypad_button_on_menu_row(row).menu_label, commands[row], 1);
    }
}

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
    add_key_entries(&menu_bar.menus[2], key_commands<1>);

    menubar_add_menu("Help");
    menu_add_item(&menu_bar.menus[3], "About", cmd_about, 1);
    menu_add_item(&menu_bar.menus[3], "Hot keys", cmd_hot_keys, 1);

    // After Help, so that the four menus the program always had keep their places.
    menubar_add_menu("Player 2");
    add_key_entries(&menu_bar.menus[4], key_commands<2>);

    menu_bar.x = 0;
    menu_bar.y = 0;
}
