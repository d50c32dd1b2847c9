#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "cart/cart.h"

int file_exists(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return 0;
    // Linux opens a directory for reading too; it is still not a file the program could load.
    struct stat status;
    bool is_directory = fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode);
    std::fclose(file);
    return is_directory ? 0 : 1;
}

void print_message(const std::string& text, const std::string& title) {
    std::printf("%s: %s\n", title.c_str(), text.c_str());
    std::fflush(stdout);
}

int write_file(const void* data, size_t size, const std::string& path) {
    // The bytes go to a neighbour first and replace the old file only once they are all on disk, so a
    // crash or a full disk halfway through leaves the previous save intact.
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) return 0;
    bool written = std::fwrite(data, 1, size, file) == size;
    written = std::fflush(file) == 0 && written;
    written = fsync(fileno(file)) == 0 && written;
    written = std::fclose(file) == 0 && written;
    if (written && std::rename(temporary.c_str(), path.c_str()) == 0) return 1;
    std::remove(temporary.c_str());
    return 0;
}

long read_file(std::vector<uint8_t>& bytes, size_t size, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return -1;
    bytes.resize(size);
    size_t count = std::fread(bytes.data(), 1, size, file);
    std::fclose(file);
    return static_cast<long>(count);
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
