// The configuration file: INI text read through SimpleIni and rewritten line by line. Only values the
// program sets are changed; sections, keys, comments and any other text it does not know are kept as they
// were.
// Bytes are kept as they are: the file holds plain ASCII settings.
#define SI_NO_CONVERSION
// The Debian header keeps its template bodies behind this switch; this is the one file that uses them.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/host_common.h"

namespace {

// The values are read through SimpleIni; the file is rewritten from its own text, so that every line the
// program does not set stays as the player wrote it.
struct ConfigurationFile {
    std::string path;
    CSimpleIniA values{false, false, false};
    std::string text;                    // as read, or as last written
    std::vector<SettingChange> pending;  // set since then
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

// The rewrite changes the file line by line as it reads it; where the settings reader reads the text
// otherwise (a section header without its ']' makes it take the next line into the section's name), a
// rewrite could move a value, so such a file is read but never rewritten.
bool both_readings_agree(const CSimpleIniA& values, const std::string& text) {
    SettingValues read;
    CSimpleIniA::TNamesDepend sections;
    values.GetAllSections(sections);
    for (const auto& section : sections) {
        CSimpleIniA::TNamesDepend keys;
        values.GetAllKeys(section.pItem, keys);
        for (const auto& key : keys)
            read[{settings_folded(section.pItem), settings_folded(key.pItem)}] =
                values.GetValue(section.pItem, key.pItem, "");
    }
    return read == settings_text_values(text);
}

// Whether the settings reader would read `text` as the rewrite means it: a rewrite that puts a setting
// beside text the reader takes otherwise (a stray '[' line just above the keys added to a section) must
// not reach the file.
bool reads_as_written(const std::string& text) {
    CSimpleIniA values{false, false, false};
    return values.LoadData(text) >= 0 && both_readings_agree(values, text);
}

void report_unreadable(const std::string& path, const std::string& reason) {
    std::fflush(stdout);
    std::fprintf(stderr, "Error: %s %s, it will not be changed\n", path.c_str(), reason.c_str());
}

void load(ConfigurationFile& file, const std::string& path) {
    file.path = path;
    file.values.Reset();
    file.text.clear();
    file.pending.clear();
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
    file.text = text;
    // SimpleIni stops at a NUL byte: what comes before it is read, but rewriting the file would drop
    // everything after it.
    size_t end_of_text = text.find('\0');
    bool loaded = file.values.LoadData(text.substr(0, end_of_text)) >= 0;
    if (end_of_text != std::string::npos || !loaded || !both_readings_agree(file.values, text)) {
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
    auto same_key = [&](const SettingChange& change) {
        return change.section == section && change.key == key;
    };
    auto earlier = std::find_if(file.pending.begin(), file.pending.end(), same_key);
    if (earlier != file.pending.end())
        earlier->value = value;
    else
        file.pending.push_back({section, key, value});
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
    const std::string text = settings_text_with(file.text, file.pending);
    if (!reads_as_written(text)) {
        report_unreadable(file.path, "is not a readable settings file");
        file.writable = false;
        return 0;
    }
    if (!file_replace(text.data(), text.size(), file.path.c_str())) {
        if (!file.failure_reported) {
            std::fflush(stdout);
            std::fprintf(stderr, "Error: cannot write %s (%s), the settings are not saved\n",
                         file.path.c_str(), std::strerror(errno));
        }
        file.failure_reported = true;
        return 0;
    }
    file.text = text;
    file.pending.clear();
    file.changed = false;
    return 1;
}
