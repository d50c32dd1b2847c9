// Putting an image into the machine and taking it out; the Load Rom command does the same two steps.
#include "cart/cart.h"
#include "machine/machine.h"
#include "shell/shell.h"

int machine_load(const std::string& path) {
    // A refused image is never powered on.
    return cart_load(path) && machine_power_on() ? 1 : 0;
}

void machine_unload() { cart_unload(); }
