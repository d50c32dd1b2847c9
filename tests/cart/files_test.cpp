// The file and path helpers: base names and extensions, the message printer, files that exist, files read
// only when they are regular, and files replaced whole or not at all.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "cart/cart.h"
#include "platform/platform.h"
#include "test_support.h"

// The later of the two separators ends the directory part, whichever kind it is: in "X/Y\Z.NES"
// that is the backslash, leaving "Z.NES". A source that ends in a separator, or is empty, gives an
// empty name and still returns 1.
TEST(PathHelpers, BaseNameSplitsAtEitherSeparator) {
    struct Case {
        const char* source;
        const char* expected;
    } cases[] = {
        {"MARIO.NES", "MARIO.NES"},
        {"X/Y\\Z.NES", "Z.NES"},
        {"X\\Y/Z.NES", "Z.NES"},
        {"C:GAME.NES", "C:GAME.NES"},  // a drive colon is not a separator
        {"roms/", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        // Starts filled so that the "roms/" and "" cases pass only when base_name overwrites the
        // destination, instead of leaving it alone or appending to it.
        std::string destination = "stale";
        EXPECT_EQ(base_name(destination, c.source), 1);
        EXPECT_EQ(destination, c.expected) << c.source;
    }
}

// A dot counts only after the last separator. In "/home/me/.games/GAME" the only dot belongs to a
// directory, so ".sav" is appended, while "GAME." already ends in its dot and gains just "sav".
TEST(PathHelpers, ReplaceExtensionChangesOnlyTheLastDotOfTheFileName) {
    struct Case {
        const char* source;
        const char* extension;
        // How many characters of the extension are used: "savefile" with 3 gives "sav".
        size_t length;
        const char* expected;
    } cases[] = {
        {"MY.GAME.NES", "sav", 3, "MY.GAME.sav"},
        {"/emu/MARIO.NES", "sq0", 3, "/emu/MARIO.sq0"},
        {"GAME", "sav", 3, "GAME.sav"},
        {"/home/me/.games/GAME", "sav", 3, "/home/me/.games/GAME.sav"},
        {"a.b\\GAME", "sav", 3, "a.b\\GAME.sav"},
        {"GAME.NES", "savefile", 3, "GAME.sav"},
        {"GAME.", "sav", 3, "GAME.sav"},
    };
    for (const Case& c : cases) {
        std::string destination;
        EXPECT_EQ(replace_extension(destination, c.source, c.extension, c.length), 1);
        EXPECT_EQ(destination, c.expected) << c.source;
    }
}

// The source is 600 + 1 + 404 = 1005 characters long, so a fixed buffer of a few hundred bytes in
// either helper would cut the result.
TEST(PathHelpers, LongPathsAreKeptWhole) {
    std::string directory(600, 'd');
    std::string name;
    base_name(name, directory + "/" + std::string(400, 'n') + ".nes");
    EXPECT_EQ(name.size(), 404u);
    std::string replaced;
    replace_extension(replaced, directory + "/" + name, "sav", 3);
    EXPECT_EQ(replaced, directory + "/" + std::string(400, 'n') + ".sav");
}

TEST(FileHelpers, PrintMessageIsTitleColonText) {
    // Errors go to standard error, other messages to standard output.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The text comes first and the title second, the reverse of the printed order. Since both
    // streams are compared whole, a message that also reached the other stream would fail the
    // test.
    print_message("cannot find rom image game.nes", "Error");
    print_message("written to nes.bmp", "Screenshot");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: cannot find rom image game.nes\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Screenshot: written to nes.bmp\n");
}

TEST(FileHelpers, FileExistsOnlyForReadableFiles) {
    std::string directory = make_temporary_directory("files");
    write_binary_file(directory + "/present", {1});
    EXPECT_EQ(file_exists(directory + "/present"), 1);
    EXPECT_EQ(file_exists(directory + "/absent"), 0);
    EXPECT_EQ(file_exists(""), 0);
    // On Linux fopen can open a directory for reading, so an open that succeeds is not enough to
    // answer 1.
    EXPECT_EQ(file_exists(directory), 0);
}

TEST(FileHelpers, FileReadTakesOnlyFilesAndTellsWhatArrived) {
    std::string directory = make_temporary_directory("files");
    const std::vector<uint8_t> contents = {1, 2, 3};
    write_binary_file(directory + "/three", contents);
    ASSERT_EQ(mkfifo((directory + "/fifo").c_str(), 0600), 0);
    struct Case {
        std::string path;
        // With a limit of 2 the three-byte file yields {1, 2}. The count alone would look the same
        // for a file of exactly two bytes, which is why longer is reported separately.
        size_t limit;
        FileRead::Outcome outcome;
        size_t count;  // bytes that arrived
        bool longer;   // the file holds more than the limit
        const char* refusal;
    } cases[] = {
        {directory + "/three", 2, FileRead::read, 2, true, ""},   // only the first bytes are asked for
        {directory + "/three", 5, FileRead::read, 3, false, ""},  // a short file says how short
        {directory + "/absent", 5, FileRead::missing, 0, false, ""},
        {directory, 5, FileRead::refused, 0, false, "is a directory"},
        // Neither waits: a FIFO without a writer, a device that never ends.
        {directory + "/fifo", 5, FileRead::refused, 0, false, "is not a regular file"},
        {"/dev/zero", 5, FileRead::refused, 0, false, "is not a regular file"},
    };
    for (const Case& c : cases) {
        // Two leftover bytes show that file_read replaces the vector's contents: a missing or
        // refused path has to leave it empty, not holding {9, 9}.
        std::vector<uint8_t> bytes = {9, 9};
        FileRead read = file_read(c.path, c.limit, bytes);
        EXPECT_EQ(read.outcome, c.outcome) << c.path;
        EXPECT_EQ(read.refusal, c.refusal) << c.path;
        EXPECT_EQ(read.longer, c.longer) << c.path;
        EXPECT_EQ(bytes, std::vector<uint8_t>(contents.begin(), contents.begin() + c.count)) << c.path;
    }
}

TEST(FileHelpers, WriteFileReplacesTheOldContentsAndLeavesNoTemporary) {
    std::string directory = make_temporary_directory("files");
    std::string path = directory + "/out.bin";
    // The old file is longer than the new one, so writing over it in place without truncating
    // would leave 97 bytes of 0xAA after the three new ones.
    write_binary_file(path, std::vector<unsigned char>(100, 0xAA));
    const unsigned char data[] = {1, 2, 3};
    EXPECT_EQ(write_file(data, sizeof data, path), 1);
    EXPECT_EQ(read_binary_file(path), (std::vector<unsigned char>{1, 2, 3}));
    // Each existing entry adds one, so a total of 1 means out.bin stands alone in the directory.
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) entries += entry.exists();
    EXPECT_EQ(entries, 1u);
}

TEST(FileHelpers, FailedWriteKeepsThePreviousFile) {
    std::string directory = make_temporary_directory("files");
    std::string path = directory + "/GAME.sav";
    write_binary_file(path, {7, 7, 7});
    // A file the player made read-only is not replaced, also when root runs the program.
    std::filesystem::permissions(path,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    // Under POSIX, renaming a file over another needs write permission on the directory, not on
    // the file replaced. The read-only mode therefore has to be looked at for itself to get a 0
    // here.
    const unsigned char data[] = {1};
    EXPECT_EQ(write_file(data, sizeof data, path), 0);
    EXPECT_EQ(read_binary_file(path), (std::vector<unsigned char>{7, 7, 7}));
    // A parent directory that does not exist makes the write fail; it is not created on the way,
    // as that would add a second entry to the count below.
    EXPECT_EQ(write_file(data, sizeof data, directory + "/missing/GAME.sav"), 0);
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) entries += entry.exists();
    EXPECT_EQ(entries, 1u) << "a temporary was left behind";
}
