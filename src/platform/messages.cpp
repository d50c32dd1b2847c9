// The one-line messages of the program: errors and warnings for the user, and the notes of what it did.
#include <cstdio>

#include "platform/platform.h"

// Errors and warnings go to standard error, where a shell or a launcher looks for them, and everything
// else to standard output; standard output is flushed first so that the lines keep their order in a
// shared log.
void print_message(const std::string& text, const std::string& title) {
    std::fflush(stdout);
    std::FILE* stream = title == "Error" || title == "Warning" ? stderr : stdout;
    std::fprintf(stream, "%s: %s\n", title.c_str(), text.c_str());
    std::fflush(stream);
}
