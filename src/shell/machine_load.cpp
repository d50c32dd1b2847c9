// Putting an image into the machine and taking it out; the Load Rom command does the same two steps.
#include "cart/cart.h"
#include "machine/machine.h"
#include "shell/shell.h"

int machine_load(const std::string& path) {
    // A refused image is never powered on.
    if (!cart_load(path)) return 0;
    if (machine_power_on()) return 1;
    // The power-on fails only when no board takes the image's mapper; without this line the program
    // would end with nothing said.
    print_message("mapper " + std::to_string(cartridge_info.mapper) + " is not supported", "Error");
    return 0;
}

void machine_unload() { cart_unload(); }
