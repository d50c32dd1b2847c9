// Reading the files the player names or the program keeps (image, battery RAM, save states, cfg.ini): only
// what is a file is read, so that a directory, a FIFO without a writer or a device in its place is
// refused at once with a reason instead of hanging the program or feeding it endless bytes.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"

namespace {

FileRead refused(const std::string& reason) {
    FileRead result;
    result.outcome = FileRead::refused;
    result.refusal = reason;
    return result;
}

FileRead unreadable(int error_number) {
    return refused(std::string("cannot be read (") + std::strerror(error_number) + ")");
}

// A pipe without a name, as a shell's <(command) hands over; a FIFO on disk shows its own path here.
bool is_anonymous_pipe(int descriptor) {
    char link[64];
    std::string self = "/proc/self/fd/" + std::to_string(descriptor);
    ssize_t length = readlink(self.c_str(), link, sizeof link - 1);
    return length > 5 && std::memcmp(link, "pipe:", 5) == 0;
}

// Reads until the end or one byte past `limit`, taking the partial reads and interruptions a pipe gives.
bool read_up_to(int descriptor, size_t limit, std::vector<uint8_t>& bytes, bool& longer) {
    bytes.clear();
    uint8_t block[65536];
    while (true) {
        ssize_t count = read(descriptor, block, sizeof block);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return false;
        if (count == 0) return true;
        size_t room = limit - bytes.size();
        bytes.insert(bytes.end(), block, block + std::min(room, static_cast<size_t>(count)));
        if (static_cast<size_t>(count) > room) {
            longer = true;
            return true;
        }
    }
}

}  // namespace

FileRead file_read(const std::string& path, size_t limit, std::vector<uint8_t>& bytes, bool pipe_allowed) {
    bytes.clear();
    // Non-blocking, so that opening a FIFO without a writer returns at once; a regular file reads the
    // same either way.
    int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        if (errno == ENOENT) return FileRead{};
        if (errno == ENXIO) return refused("is not a regular file");  // a socket
        return unreadable(errno);
    }
    struct stat status;
    FileRead result;
    bool pipe = false;
    if (fstat(descriptor, &status) != 0) {
        result = unreadable(errno);
    } else if (S_ISDIR(status.st_mode)) {
        result = refused("is a directory");
    } else if (S_ISFIFO(status.st_mode) && pipe_allowed && is_anonymous_pipe(descriptor)) {
        pipe = true;
    } else if (!S_ISREG(status.st_mode)) {
        result = refused("is not a regular file");
    }
    if (result.outcome == FileRead::missing) {
        // A pipe is waited for: its writer is the command the player started for it.
        if (pipe) fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
        if (read_up_to(descriptor, limit, bytes, result.longer)) {
            result.outcome = FileRead::read;
        } else {
            result = unreadable(errno);
            bytes.clear();
        }
    }
    close(descriptor);
    return result;
}
