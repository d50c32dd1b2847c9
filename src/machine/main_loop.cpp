// The main loop: one CPU slice of a scanline's cycles, then one scheduler step, until the program ends.
#include "input/hotkeys.h"
#include "machine/machine.h"
#include "platform/platform.h"

namespace {

bool should_stop() { return quit_requested != 0 || platform_quit_requested(); }

// Emulation and sound stand still while Esc is held; the menu appears or goes on release.
void toggle_menu_on_escape() {
    if (!key_down(KEY_ESC)) {
        return;
    }
    while (key_down(KEY_ESC)) {
        if (platform_quit_requested()) {
            return;
        }
        platform_rest(10);
    }
    menu_visible = menu_visible ? 0 : 1;
}

}  // namespace

void machine_run() {
    for (;;) {
        cpu_exec(CYCLES_PER_LINE);
        machine_cycles += CYCLES_PER_LINE;
        scanline_step();
        hotkeys_poll();
        if (should_stop()) {
            return;
        }
        toggle_menu_on_escape();
    }
}
