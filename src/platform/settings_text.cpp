// Rewriting a settings file line by line: only the lines of the values the program sets change, so
// comments, blank lines, stray text and keys it does not know stay exactly as the player wrote them.
#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

#include "platform/host_common.h"

namespace {

std::string trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Section and key names match whatever their case, as the settings reader matches them.
std::string folded(const std::string& text) {
    std::string result = text;
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char character) { return static_cast<char>(std::tolower(character)); });
    return result;
}

struct Line {
    std::string text;
    std::string section;  // folded name of the section the line is in ("" before the first header)
    std::string key;      // folded key of a "key = value" line, "" for every other line
    std::string value;
    bool header = false;
};

std::vector<Line> parse(const std::string& text) {
    std::vector<Line> lines;
    std::string section;
    std::istringstream stream(text);
    for (std::string raw; std::getline(stream, raw);) {
        Line line{raw, section, "", "", false};
        std::string content = trimmed(raw);
        size_t close = content.find(']');
        if (!content.empty() && content[0] == '[' && close != std::string::npos) {
            section = folded(trimmed(content.substr(1, close - 1)));
            line.section = section;
            line.header = true;
        } else if (!content.empty() && content[0] != ';' && content[0] != '#') {
            size_t equals = content.find('=');
            if (equals != std::string::npos) {
                line.key = folded(trimmed(content.substr(0, equals)));
                line.value = trimmed(content.substr(equals + 1));
            }
        }
        lines.push_back(line);
    }
    return lines;
}

// The reader takes the last of a key given twice in a section: the earlier ones are dropped.
void drop_repeated_keys(std::vector<Line>& lines) {
    std::map<std::pair<std::string, std::string>, size_t> last;
    for (size_t index = 0; index < lines.size(); index++)
        if (!lines[index].key.empty()) last[{lines[index].section, lines[index].key}] = index;
    std::vector<Line> kept;
    for (size_t index = 0; index < lines.size(); index++) {
        const Line& line = lines[index];
        if (line.key.empty() || last[{line.section, line.key}] == index) kept.push_back(line);
    }
    lines.swap(kept);
}

void set_value(std::vector<Line>& lines, const SettingChange& change) {
    const std::string section = folded(change.section), key = folded(change.key);
    const std::string text = change.key + " = " + change.value;
    for (Line& line : lines)
        if (line.section == section && line.key == key) {
            line.text = text;
            return;
        }
    // After the section's last setting (or its header), or a new section at the end.
    size_t insert_at = lines.size();
    bool section_found = false;
    for (size_t index = 0; index < lines.size(); index++)
        if (lines[index].section == section &&
            (lines[index].header || !lines[index].key.empty() || section.empty())) {
            section_found = true;
            insert_at = index + 1;
        }
    if (!section_found) {
        if (!lines.empty() && !trimmed(lines.back().text).empty())
            lines.push_back(Line{"", "", "", "", false});
        lines.push_back(Line{"[" + change.section + "]", section, "", "", true});
        insert_at = lines.size();
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insert_at),
                 Line{text, section, key, change.value, false});
}

}  // namespace

SettingValues settings_text_values(const std::string& text) {
    SettingValues values;
    for (const Line& line : parse(text))
        if (!line.key.empty()) values[{line.section, line.key}] = line.value;
    return values;
}

std::string settings_folded(const std::string& name) { return folded(name); }

std::string settings_text_with(const std::string& text, const std::vector<SettingChange>& changes) {
    std::vector<Line> lines = parse(text);
    drop_repeated_keys(lines);
    for (const SettingChange& change : changes) set_value(lines, change);
    std::string result;
    for (const Line& line : lines) result += line.text + "\n";
    return result;
}
