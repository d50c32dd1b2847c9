// The configuration file: integers, hex values and strings read, and a rewrite that keeps every line the
// program does not set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

#include "platform/platform.h"
#include "test_support.h"

namespace {

// Only creates the file, in a temporary directory of its own; the caller still has to select it.
// The text is written as bytes with its full length, so a null byte inside it is kept.
std::string settings_file(const std::string& tag, const std::string& text) {
    std::string path = make_temporary_directory(tag) + "/cfg.ini";
    write_binary_file(path, std::vector<unsigned char>(text.begin(), text.end()));
    return path;
}

// The inode number tells a file that was replaced from one written in place: a rename over the
// path brings a new inode, while writing into the file keeps the old one.
ino_t inode_of(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

TEST(ConfigFile, IntegersAreReadInBaseZeroWithDefaultsForMissingOrEmptyKeys) {
    config_select_file(settings_file("config-int",
                                     "[numbers]\n"
                                     "decimal = 42\nhex = 0x1F\noctal = 010\nnegative = -7\n"
                                     "padded =   12\nword = abc\ntrailing = 9z\nempty =\n"));
    // A key with a value never falls back to the default: "abc" gives 0 and "9z" gives 9, the
    // digits before the first character that does not fit. Only an empty or missing key gives -1.
    // Base zero takes the base from the prefix, so 010 is 8.
    struct Case {
        const char* key;
        int expected;
    } cases[] = {
        {"decimal", 42}, {"hex", 31},     {"octal", 8},  {"negative", -7}, {"padded", 12},
        {"word", 0},     {"trailing", 9}, {"empty", -1}, {"missing", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(config_read_int("numbers", c.key, -1), c.expected) << c.key;
    // The key exists in [numbers], so this shows that the section is part of the lookup.
    EXPECT_EQ(config_read_int("no such section", "decimal", 5), 5);
}

TEST(ConfigFile, OutOfRangeIntegersAreClampedToTheIntRange) {
    // Both values need more than 32 bits. Cutting the first down to its low 32 bits would give
    // 1215752191, a plausible but wrong number, instead of the limit.
    config_select_file(settings_file("config-range", "[n]\nbig = 99999999999\nsmall = -99999999999\n"));
    EXPECT_EQ(config_read_int("n", "big", 0), INT_MAX);
    EXPECT_EQ(config_read_int("n", "small", 0), INT_MIN);
}

TEST(ConfigFile, HexValuesAreReadWithOrWithoutPrefixAndWrittenBack) {
    config_select_file(settings_file("config-hex", "[h]\nplain = 1f\nprefixed = 0XFF\nempty =\n"));
    EXPECT_EQ(config_read_hex("h", "plain", 0), 0x1F);
    EXPECT_EQ(config_read_hex("h", "prefixed", 0), 0xFF);
    EXPECT_EQ(config_read_hex("h", "empty", 0x33), 0x33);
    EXPECT_EQ(config_read_hex("h", "missing", 0x44), 0x44);
    // The sign has to survive the round trip, so -1 and INT_MIN are included. The default 12345 is
    // none of the values and would reveal one that could not be read back.
    for (int value : {0, 0x2A, 0x7FFFFFFF, -1, INT_MIN}) {
        config_write_hex("h", "round", value);
        EXPECT_EQ(config_read_hex("h", "round", 12345), value);
    }
    config_write_hex("h", "shown", 0xBEEF);
    // Reading the same key as a string shows the stored form: upper-case digits without a prefix.
    EXPECT_EQ(config_read_string("h", "shown", ""), "BEEF");
}

TEST(ConfigFile, StringsUseTheDefaultOnlyWhenTheKeyIsMissing) {
    config_select_file(settings_file("config-string", "[s]\nname = Tarnwick\nempty =\n"));
    EXPECT_EQ(config_read_string("s", "name", "x"), "Tarnwick");
    // Unlike the integer and hex readers, the string reader treats an empty value as a real one
    // and does not use the default.
    EXPECT_EQ(config_read_string("s", "empty", "x"), "");
    EXPECT_EQ(config_read_string("s", "missing", "x"), "x");
    EXPECT_EQ(config_read_string("s", "missing", nullptr), "");
}

TEST(ConfigFile, UnknownSectionsKeysAndCommentsSurviveARewrite) {
    std::string path = settings_file("config-keep",
                                     "; written by hand\n"
                                     "[cfg]\n"
                                     "# how many frames to skip\n"
                                     "frameskip = 0\n"
                                     "colour = blue\n"
                                     "[someone else]\n"
                                     "answer = 42\n");
    config_select_file(path);
    config_write_int("cfg", "frameskip", 3);
    // This section is not in the file yet, so the rewrite has to add it as well as change an
    // existing key.
    config_write_int("keys", "up", KEY_UP);
    ASSERT_EQ(config_flush(), 1);

    std::string text = read_text_file(path);
    for (const char* kept : {"; written by hand", "# how many frames to skip", "colour", "blue",
                             "[someone else]", "answer", "42"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept << " lost from\n" << text;
    // Selecting another file and then returning makes the reads below check what reached the disk,
    // not values still held from the writes.
    config_select_file(settings_file("config-keep-other", ""));
    config_select_file(path);
    EXPECT_EQ(config_read_int("cfg", "frameskip", -1), 3);
    EXPECT_EQ(config_read_int("keys", "up", -1), KEY_UP);
    EXPECT_EQ(config_read_string("cfg", "colour", ""), "blue");
}

TEST(ConfigFile, ChangesAreWrittenWhenAnotherFileIsSelected) {
    std::string directory = make_temporary_directory("config-select");
    std::string first = directory + "/first.ini";
    config_select_file(first);
    config_write_string("a", "b", "c");
    // A write only changes the settings in memory; the file appears when they are flushed, here by
    // selecting another file.
    EXPECT_FALSE(std::filesystem::exists(first));
    config_select_file(directory + "/second.ini");
    EXPECT_NE(read_text_file(first).find("c"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(directory + "/second.ini")) << "nothing changed, nothing written";
}

TEST(ConfigFile, ChangesAreWrittenAtExit) {
    // Not one of the registered temporary directories: the exiting child would remove those on its way out.
    char pattern[] = TARNWICK_BUILD_DIR "/tmp-config-exit-XXXXXX";
    // mkdtemp replaces the X characters in place, which is why the pattern is a writable array.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string directory = pattern;
    std::string path = directory + "/cfg.ini";
    // The statement runs in a child process, so its pending change is not in this process's memory
    // and can only arrive through the file. std::exit runs the exit handlers and static
    // destructors, and no flush is called explicitly.
    EXPECT_EXIT(
        {
            config_select_file(path);
            config_write_int("cfg", "frameskip", 2);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    config_select_file(path);
    EXPECT_EQ(config_read_int("cfg", "frameskip", -1), 2);
    std::filesystem::remove_all(directory);
}

TEST(ConfigFile, TheFileIsReplacedThroughARenameOnlyWhenSomethingChanged) {
    std::string path = settings_file("config-rename", "[cfg]\nframeskip = 1\n");
    std::string old_copy = path + ".old";
    // The hard link is a second name for the original inode. It would show any write made into the
    // old file, and it keeps that inode in use, so the replacement cannot be given the same
    // number.
    std::filesystem::create_hard_link(path, old_copy);
    ino_t original = inode_of(path);

    config_select_file(path);
    config_write_int("cfg", "frameskip", 1);
    // A flush with nothing to write still counts as a success.
    ASSERT_EQ(config_flush(), 1);
    EXPECT_EQ(inode_of(path), original) << "an unchanged value does not rewrite the file";

    config_write_int("cfg", "frameskip", 4);
    ASSERT_EQ(config_flush(), 1);
    EXPECT_NE(inode_of(path), original);
    EXPECT_EQ(read_text_file(old_copy), "[cfg]\nframeskip = 1\n") << "the old file was never written into";
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(ConfigFile, AFailedWriteKeepsTheOldFileAndThePendingChange) {
    std::string path = settings_file("config-fail", "[cfg]\nframeskip = 1\n");
    config_select_file(path);
    config_write_int("cfg", "frameskip", 5);
    // A read-only file is not replaced; the failure is said once, however often it is tried.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    testing::internal::CaptureStderr();
    // On POSIX systems a rename needs write permission on the directory, not on the file it
    // replaces, so the file's read-only mode has to be respected by the flush itself.
    EXPECT_EQ(config_flush(), 0);
    EXPECT_EQ(config_flush(), 0);
    // The capture spans both flushes, and the exact comparison fails if the second one repeats the
    // message.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: cannot write " + path + " (Permission denied), the settings are not saved\n");
    EXPECT_EQ(read_text_file(path), "[cfg]\nframeskip = 1\n");

    std::filesystem::permissions(path,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    config_select_file(path);  // same file again: the change is still pending and is written now
    EXPECT_NE(read_text_file(path).find("frameskip = 5"), std::string::npos);
}

TEST(ConfigFile, AFileWithBytesTheReaderCannotKeepIsNeverRewritten) {
    // The explicit length carries the string past the null byte at offset 20, where a plain C
    // string would end.
    std::string garbled("[cfg]\nframeskip = 2\n\0[keys]\nup = 84\n", 35);
    std::string path = settings_file("config-garbled", garbled);
    testing::internal::CaptureStderr();
    config_select_file(path);
    std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("Error"), std::string::npos);
    // The settings before the null byte can still be read; only writing is refused.
    EXPECT_EQ(config_read_int("cfg", "frameskip", -1), 2);
    config_write_int("cfg", "frameskip", 6);
    // The flush reports failure, and the file keeps its exact bytes, including the part after the
    // null byte that a rewrite would lose.
    EXPECT_EQ(config_flush(), 0);
    EXPECT_EQ(read_text_file(path), garbled);
}

}  // namespace
