#include <cstdio>
#include <unistd.h>

#include "platform/host_common.h"

bool replace_file(const std::string& path, const std::string& bytes) {
    std::string temporary = path + ".tmp";
    FILE* stream = std::fopen(temporary.c_str(), "wb");
    if (stream == nullptr) return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
    written = std::fflush(stream) == 0 && written;
    written = fsync(fileno(stream)) == 0 && written;
    written = std::fclose(stream) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
