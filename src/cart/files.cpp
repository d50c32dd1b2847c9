// The small file and path helpers the cartridge, the shell and the save states share: whether a file is
// there, a file replaced whole, and a path's base name and extension.
#include <sys/stat.h>

#include "platform/platform.h"

#include "cart/cart.h"

// Looked up without opening it: opening a FIFO that has no writer would wait for one.
int file_exists(const std::string& path) {
    struct stat status;
    // A directory is still not a file the program could load.
    return stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode) ? 1 : 0;
}

int write_file(const void* data, size_t size, const std::string& path) {
    return file_replace(data, size, path.c_str());
}

// Both separators count, so that names written on either kind of system split the same way.
static size_t file_name_start(const std::string& path) {
    size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? 0 : separator + 1;
}

int base_name(std::string& destination, const std::string& source) {
    destination = source.substr(file_name_start(source));
    return 1;
}

int replace_extension(std::string& destination, const std::string& source, const std::string& extension,
                      size_t length) {
    // Only the file name is searched for its dot: a dot in a directory name ("/home/me/.games/GAME") is
    // not an extension, and a name without one gets the extension appended.
    const size_t name_start = file_name_start(source);
    size_t dot = source.rfind('.');
    if (dot == std::string::npos || dot < name_start) dot = source.size();
    destination = source.substr(0, dot) + "." + extension.substr(0, length);
    return 1;
}
