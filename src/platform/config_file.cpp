// The configuration file: INI text read and written through SimpleIni. Only values the program sets are
// changed; sections, keys and comments it does not know are kept as they were.
// Bytes are kept as they are: the file holds plain ASCII settings.
#define SI_NO_CONVERSION
// The Debian header keeps its template bodies behind this switch; this is the one file that uses them.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/platform.h"

namespace {

struct ConfigurationFile {
    std::string path;
    CSimpleIniA values{false, false, false};
    bool changed = false;
    // A file that exists but could not be read faithfully is never rewritten, so that what the program
    // does not understand is not lost.
    bool writable = true;
    // A write that fails is said once, not again at each later try (the exit handler tries once more).
    bool failure_reported = false;
};

ConfigurationFile& current_file() {
    static ConfigurationFile file;
    return file;
}

void flush_at_exit() { config_flush(); }

// Settings are a few hundred bytes; anything far larger is not a settings file the program wrote.
constexpr size_t SETTINGS_LIMIT = 1024 * 1024;

void report_unreadable(const std::string& path, const std::string& reason) {
    std::fflush(stdout);
    std::fprintf(stderr, "Error: %s %s, it will not be changed\n", path.c_str(), reason.c_str());
}

void load(ConfigurationFile& file, const std::string& path) {
    file.path = path;
    file.values.Reset();
    file.changed = false;
    file.writable = true;
    file.failure_reported = false;
    std::vector<uint8_t> bytes;
    FileRead read = file_read(path, SETTINGS_LIMIT, bytes);
    if (read.outcome == FileRead::missing) return;
    if (read.outcome == FileRead::refused || read.longer) {
        report_unreadable(path, read.longer ? "is larger than 1 MB" : read.refusal);
        file.writable = false;
        return;
    }
    std::string text(bytes.begin(), bytes.end());
    // SimpleIni stops at a NUL byte: what comes before it is read, but rewriting the file would drop
    // everything after it.
    size_t end_of_text = text.find('\0');
    bool loaded = file.values.LoadData(text.substr(0, end_of_text)) >= 0;
    if (end_of_text != std::string::npos || !loaded) {
        report_unreadable(path, "is not a readable settings file");
        file.writable = false;
    }
}

// The value of a key, or nullptr when the key is missing or its value is empty.
const char* present_value(const char* section, const char* key) {
    const char* value = current_file().values.GetValue(section, key, nullptr);
    return (value == nullptr || *value == '\0') ? nullptr : value;
}

int parse_integer(const char* text, int base) {
    long value = std::strtol(text, nullptr, base);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

void store(const char* section, const char* key, const std::string& value) {
    ConfigurationFile& file = current_file();
    const char* old_value = file.values.GetValue(section, key, nullptr);
    if (old_value != nullptr && value == old_value) return;
    file.values.SetValue(section, key, value.c_str());
    file.changed = true;
}

}  // namespace

void config_select_file(const std::string& path) {
    static bool exit_handler_registered = false;
    if (!exit_handler_registered) {
        // Registered after the file object exists, so it runs before that object is destroyed.
        current_file();
        std::atexit(flush_at_exit);
        exit_handler_registered = true;
    }
    ConfigurationFile& file = current_file();
    if (!file.path.empty()) config_flush();
    // Selecting the same file again keeps unsaved changes that a failed write left in memory.
    if (path == file.path) return;
    load(file, path);
}

int config_read_int(const char* section, const char* key, int fallback) {
    const char* value = present_value(section, key);
    return value == nullptr ? fallback : parse_integer(value, 0);
}

int config_read_hex(const char* section, const char* key, int fallback) {
    const char* value = present_value(section, key);
    return value == nullptr ? fallback : parse_integer(value, 16);
}

std::string config_read_string(const char* section, const char* key, const char* fallback) {
    const char* value = current_file().values.GetValue(section, key, nullptr);
    if (value != nullptr) return value;
    return fallback != nullptr ? fallback : "";
}

void config_write_int(const char* section, const char* key, int value) {
    store(section, key, std::to_string(value));
}

void config_write_hex(const char* section, const char* key, int value) {
    char text[16];
    if (value < 0)
        std::snprintf(text, sizeof text, "-%X", 0u - static_cast<unsigned>(value));
    else
        std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(value));
    store(section, key, text);
}

void config_write_string(const char* section, const char* key, const char* value) {
    store(section, key, value);
}

int config_flush() {
    ConfigurationFile& file = current_file();
    if (!file.changed) return 1;
    if (file.path.empty() || !file.writable) return 0;
    std::string text;
    if (file.values.Save(text) < 0) return 0;
    if (!file_replace(text.data(), text.size(), file.path.c_str())) {
        if (!file.failure_reported) {
            std::fflush(stdout);
            std::fprintf(stderr, "Error: cannot write %s (%s), the settings are not saved\n",
                         file.path.c_str(), std::strerror(errno));
        }
        file.failure_reported = true;
        return 0;
    }
    file.changed = false;
    return 1;
}
