#include "shell/shell.h"

int main(int argc, char** argv) { return tarnwick_main(argc, argv); }
