// cfg.ini as a person or a broken disk may leave it: every value the program cannot use falls back to
// its default or its range, and a file it cannot read faithfully is never rewritten.
#include <sys/stat.h>

#include <functional>

#include "bad_input.h"

namespace {

struct SettingsCase {
    const char* what;
    std::string text;
    const char* message;                 // the line after the banner, "" for none
    std::vector<std::string> written;    // lines the file holds after the run
    std::vector<std::string> gone = {};  // lines it no longer holds
};

}  // namespace

TEST_F(BadInput, SettingsFileWithValuesTheProgramCannotUse) {
    write("game.nes", ines_image(0x00, 0x00));
    const SettingsCase cases[] = {
        {"non-numbers",
         "[cfg]\nframeskip = two\nsoundenabled = on\n[keys]\nup = Up\n",
         "",
         {"frameskip = 0", "soundenabled = 0", "up = 84"}},
        {"negative values",
         "[cfg]\nframeskip = -3\nsoundenabled = -1\n[keys]\nleft = -82\n",
         "Error: frameskip -3 in cfg.ini is out of range 0-59, 0 is used\n",
         {"frameskip = 0", "soundenabled = -1", "left = 82"}},
        {"huge values",
         "[cfg]\nframeskip = 99999999999\n[keys]\nright = 4294967379\n",
         "Error: frameskip 2147483647 in cfg.ini is out of range 0-59, 59 is used\n",
         {"frameskip = 59", "right = 83"}},
        {"duplicate keys: the last one counts",
         "[keys]\nstart = 1\nstart = 2\n[cfg]\nframeskip = 1\nframeskip = 3\n",
         "",
         {"frameskip = 3", "start = 2"},
         {"frameskip = 1", "start = 1"}},
        {"no sections",
         "frameskip = 5\na_button = 1\n",
         "",
         {"frameskip = 5", "a_button = 1", "[cfg]", "frameskip = 0", "a_button = 100"}},
        {"high bytes without a NUL",
         "[cfg]\nframeskip = 2\n\xff\xfe\x80 = \x01\n",
         "",
         {"frameskip = 2", "\xff\xfe\x80 = \x01"}},
        {"text the reader has no place for: stray lines, repeated ones, comments at the end",
         "; mine\nnotes before any section\n[cfg]\njust words\nframeskip = 1\n  indented = kept\n[keys]\n"
         "again\nagain\n; the end",
         "",
         {"; mine\nnotes before any section\n[cfg]\njust words\nframeskip = 1\n  indented = kept",
          "again\nagain\n; the end"}},
    };
    for (const SettingsCase& c : cases) {
        write("cfg.ini", text_bytes(c.text));
        EXPECT_EQ(run("game.nes").output, BANNER + c.message) << c.what;
        const std::string after = read_text_file(file("cfg.ini"));
        for (const std::string& line : c.written)
            EXPECT_NE(after.find(line + "\n"), std::string::npos) << c.what << ": no '" << line << "' in\n"
                                                                  << after;
        for (const std::string& line : c.gone)
            EXPECT_EQ(after.find(line + "\n"), std::string::npos) << c.what << ": '" << line << "' in\n"
                                                                  << after;
        expect_no_partial_files();
    }
}

// Files the settings reader cannot read as the rewrite would mean them are read and never rewritten, so
// nothing is lost: a NUL byte ends what the reader sees; a lone '[' line, above where the keys the
// program adds to [keys] would go (the key below it the same as above, so both readings agree on the file
// as it is), makes the reader take them into a section of its own.
TEST_F(BadInput, SettingsFileOfBinaryJunk) {
    write("game.nes", ines_image(0x00, 0x00));
    const std::string cases[] = {
        std::string("[cfg]\nframeskip = 2\n\0\x01\x02\xff[keys]\nup = 1\n", 37),
        "[cfg]\nframeskip = 2\n[keys]\nup = 75\n[\nup = 75\n[other]\nname = kept\n",
    };
    for (const std::string& junk : cases) {
        write("cfg.ini", text_bytes(junk));
        EXPECT_EQ(run("game.nes").output, BANNER + "Error: " + file("cfg.ini") +
                                              " is not a readable settings file, it will not be changed\n")
            << junk;
        EXPECT_EQ(read_text_file(file("cfg.ini")), junk);
        expect_no_partial_files();
    }
}

// Only a regular file is read as cfg.ini, and none larger than 1 MB: a FIFO, a directory or a device in
// its place is refused at once, without waiting on it, and left as it is.
TEST_F(BadInput, SettingsFileThatIsNotAFile) {
    write("game.nes", ines_image(0x00, 0x00));
    const std::string large = "[cfg]\nframeskip = 2\n" + std::string(1024 * 1024, ';') + "\n";
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* reason;
    } cases[] = {
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
         "is not a regular file"},
        {"a directory", [](const std::string& path) { std::filesystem::create_directory(path); },
         "is a directory"},
        {"a device", [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
         "is not a regular file"},
        {"larger than 1 MB", [&](const std::string& path) { write_binary_file(path, text_bytes(large)); },
         "is larger than 1 MB"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(file("cfg.ini"));
        c.make(file("cfg.ini"));
        const auto type_before = std::filesystem::symlink_status(file("cfg.ini")).type();
        EXPECT_EQ(run("game.nes").output,
                  BANNER + "Error: " + file("cfg.ini") + " " + c.reason + ", it will not be changed\n")
            << c.what;
        EXPECT_EQ(std::filesystem::symlink_status(file("cfg.ini")).type(), type_before) << c.what;
        expect_no_partial_files();
    }
    EXPECT_EQ(read_text_file(file("cfg.ini")), large);
}
