// The input script of headless runs.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "platform/platform.h"

namespace {

// Turns the text of an input script into events sorted by frame. Each line loses its comment,
// gives up its frame and action words, and goes to parse_arguments, which fills in the event
// according to the action. Errors travel as text: a non-empty message means the line is bad, and
// the first bad line discards all events and ends the parse.
std::string without_comment(const std::string& line) {
    for (size_t index = 0; index < line.size(); ++index)
        if (line[index] == '#' && (index == 0 || std::isspace(static_cast<unsigned char>(line[index - 1]))))
            return line.substr(0, index);
    return line;
}

std::string trimmed(const std::string& text) {
    // The "\r" keeps a script with CRLF line ends from adding a carriage return to typed text or a
    // path.
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return std::string();
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool parse_number(const std::string& token, long long lowest, long long highest, long long& value) {
    if (token.empty()) return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtoll(token.c_str(), &end, 10);
    // *end rejects trailing characters such as "12x", and errno rejects what a long long cannot
    // hold. `value` is written even when the result is false, so callers use it only on success.
    return errno == 0 && *end == '\0' && value >= lowest && value <= highest;
}

// The point of a mouse move or a stick push: two whole numbers from `lowest` to `highest`.
bool parse_point(const std::string& x_text, const std::string& y_text, long long lowest, long long highest,
                 ScriptEvent& event) {
    // Locals first, so the event changes only when both numbers are valid.
    long long x = 0, y = 0;
    if (!parse_number(x_text, lowest, highest, x) || !parse_number(y_text, lowest, highest, y)) return false;
    event.x = static_cast<int>(x);
    event.y = static_cast<int>(y);
    return true;
}

// Reads the words after the action; `error` says what is wrong with them.
bool parse_arguments(std::istringstream& words, const std::string& action, const std::string& rest,
                     ScriptEvent& event, std::string& error) {
    std::string first, second, extra;
    // A word that is not there leaves its string empty, which is how the count below works. A
    // result of 3 stands for three or more.
    words >> first >> second >> extra;
    auto expect_words = [&](int count) {
        int given = first.empty() ? 0 : second.empty() ? 1 : extra.empty() ? 2 : 3;
        if (given != count) error = action + " takes " + std::to_string(count) + " argument(s)";
        return given == count;
    };
    if (action == "press" || action == "release") {
        event.action = action == "press" ? ScriptAction::press : ScriptAction::release;
        if (!expect_words(1)) return false;
        event.key = key_from_name(first);
        if (event.key == 0) error = "unknown key \"" + first + "\"";
        return event.key != 0;
    }
    if (action == "type" || action == "drop") {
        event.action = action == "type" ? ScriptAction::type : ScriptAction::drop;
        // Taken from the raw rest of the line and not from the words, so inner spaces survive: "10
        // type a  b # note" types "a  b" with both spaces.
        event.text = trimmed(rest);
        if (event.text.empty())
            error = action == "type" ? "type needs the text to type" : "drop needs a path";
        return !event.text.empty();
    }
    if (action == "mouse") {
        event.action = ScriptAction::mouse;
        if (!expect_words(2)) return false;
        if (!parse_point(first, second, -1000000, 1000000, event)) {
            error = "mouse takes two whole numbers";
            return false;
        }
        return true;
    }
    if (action == "button") {
        event.action = ScriptAction::button;
        if (!expect_words(2)) return false;
        event.button_bit = first == "left" ? 1 : first == "right" ? 2 : 0;
        event.down = second == "down";
        if (event.button_bit == 0 || (second != "down" && second != "up")) {
            error = "button takes left or right, then down or up";
            return false;
        }
        return true;
    }
    if (action == "pad") {
        long long number = 0;
        if (!parse_number(first, 1, PAD_COUNT, number)) {
            error = "pad takes the pad's number, 1 or 2, first";
            return false;
        }
        // Scripts count pads from 1, the event from 0: "pad 2" becomes 1.
        event.pad = static_cast<int>(number - 1);
        std::string fourth;
        // For a pad, `first` is its number and `second` the verb, so `extra` is the button or X,
        // and `fourth` is Y or a word too many.
        words >> fourth;
        if (second == "press" || second == "release") {
            event.action = second == "press" ? ScriptAction::pad_press : ScriptAction::pad_release;
            event.key = pad_button_from_name(extra);
            if (event.key < 0 || !fourth.empty()) error = "unknown pad button \"" + extra + "\"";
            // Relies on `error` being empty on entry; the caller passes a fresh string for each
            // line.
            return error.empty();
        }
        event.action = ScriptAction::pad_stick;
        if (second != "stick" || !parse_point(extra, fourth, -32768, 32767, event)) {
            error = "pad N takes press BUTTON, release BUTTON or stick X Y";
            return false;
        }
        return true;
    }
    if (action == "quit") {
        event.action = ScriptAction::quit;
        return expect_words(0);
    }
    error = "unknown action \"" + action + "\"";
    return false;
}

}  // namespace

int headless_parse_script(const std::string& text, std::vector<ScriptEvent>& events, std::string& error) {
    events.clear();
    std::istringstream lines(text);
    std::string line;
    for (int line_number = 1; std::getline(lines, line); ++line_number) {
        line = without_comment(line);
        std::istringstream words(line);
        std::string frame_word, action;
        if (!(words >> frame_word)) continue;  // blank or comment only
        ScriptEvent event;
        long long frame = 0;
        std::string problem;
        // The upper bound also keeps a frame from equalling UINT64_MAX, which the run uses for no
        // further event.
        if (!parse_number(frame_word, 0, 1LL << 40, frame)) {
            problem = "the frame \"" + frame_word + "\" is not a whole number of frames";
        } else if (!(words >> action)) {
            problem = "no action after the frame";
        } else {
            event.frame = static_cast<uint64_t>(frame);
            // When the action ends the line, as in "120 quit", tellg returns -1. Cast to size_t
            // that is the largest value, so min picks the line's length and `rest` is empty, where
            // substr would otherwise throw.
            std::string rest = line.substr(std::min(line.size(), static_cast<size_t>(words.tellg())));
            // The result is ignored because `problem` tells the same, so every failing path in
            // parse_arguments has to set a message.
            parse_arguments(words, action, rest, event, problem);
        }
        if (!problem.empty()) {
            error = "line " + std::to_string(line_number) + ": " + problem;
            events.clear();
            return 0;
        }
        events.push_back(event);
    }
    // fire_due_events stops at the first event that is not due, so an unsorted list would hold
    // back later entries. Stability matters for a press and a release in the same frame: swapped,
    // the key would stay down.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return 1;
}
