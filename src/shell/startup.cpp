#include <cstdio>

#include "shell/shell.h"

std::string start_dir;
std::string cfg_path;
std::string rom_path;

static const char* const VERSION = "1.00";

int tarnwick_main(int argc, char** argv) {
    (void)argv;
    std::printf("Tarnwick v%s\n", VERSION);
    if (argc <= 1) {
        std::printf("use: Tarnwick rom.nes\n");
        return 0;
    }
    return 0;
}
