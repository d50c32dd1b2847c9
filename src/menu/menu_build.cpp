// The program's four menus and their entries.
#include "menu/commands.h"
#include "menu/menu.h"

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
    menu_add_item(keys, "A button", cmd_set_key_for<&KeyBindings::a_button>, 1);
    menu_add_item(keys, "B button", cmd_set_key_for<&KeyBindings::b_button>, 1);
    menu_add_item(keys, "Start", cmd_set_key_for<&KeyBindings::start>, 1);
    menu_add_item(keys, "Select", cmd_set_key_for<&KeyBindings::select>, 1);
    menu_add_item(keys, "Left", cmd_set_key_for<&KeyBindings::left>, 1);
    menu_add_item(keys, "Down", cmd_set_key_for<&KeyBindings::down>, 1);
    menu_add_item(keys, "Up", cmd_set_key_for<&KeyBindings::up>, 1);
    menu_add_item(keys, "Right", cmd_set_key_for<&KeyBindings::right>, 1);

    menubar_add_menu("Help");
    menu_add_item(&menu_bar.menus[3], "About", cmd_about, 1);

    menu_bar.x = 0;
    menu_bar.y = 0;
}
