// The program's entry point: everything happens in the shell's start-up, main loop and shut-down.
#include "shell/shell.h"

int main(int argc, char** argv) { return tarnwick_main(argc, argv); }
