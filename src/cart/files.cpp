#include <cerrno>
#include <cstdio>
#include <fcntl.h>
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

// Every byte of `size`, taking the partial writes and interruptions a write may return with.
static bool write_all(int descriptor, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t count = write(descriptor, data, size);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        data += count;
        size -= static_cast<size_t>(count);
    }
    return true;
}

int write_file_through(const void* data, size_t size, const char* path, const char* temporary) {
    // The bytes go to a neighbour first and replace the old file only once they are all on disk, so a
    // crash or a full disk halfway through leaves the previous save intact.
    int descriptor = open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor < 0) return 0;
    bool written = write_all(descriptor, static_cast<const uint8_t*>(data), size);
    written = fsync(descriptor) == 0 && written;
    written = close(descriptor) == 0 && written;
    if (written && std::rename(temporary, path) == 0) return 1;
    unlink(temporary);
    return 0;
}

int write_file(const void* data, size_t size, const std::string& path) {
    const std::string temporary = path + ".tmp";
    return write_file_through(data, size, path.c_str(), temporary.c_str());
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
