#include <gtest/gtest.h>

#include <filesystem>

#include "cart/cart.h"
#include "test_support.h"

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
        std::string destination = "stale";
        EXPECT_EQ(base_name(destination, c.source), 1);
        EXPECT_EQ(destination, c.expected) << c.source;
    }
}

TEST(PathHelpers, ReplaceExtensionChangesOnlyTheLastDotOfTheFileName) {
    struct Case {
        const char* source;
        const char* extension;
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
    testing::internal::CaptureStdout();
    print_message("cannot find rom image", "Error");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error: cannot find rom image\n");
}

TEST(FileHelpers, FileExistsOnlyForReadableFiles) {
    std::string directory = make_temporary_directory("files");
    write_binary_file(directory + "/present", {1});
    EXPECT_EQ(file_exists(directory + "/present"), 1);
    EXPECT_EQ(file_exists(directory + "/absent"), 0);
    EXPECT_EQ(file_exists(""), 0);
    EXPECT_EQ(file_exists(directory), 0);
}

TEST(FileHelpers, ReadFileTellsHowManyBytesArrived) {
    std::string directory = make_temporary_directory("files");
    const std::vector<uint8_t> contents = {1, 2, 3};
    write_binary_file(directory + "/three", contents);
    struct Case {
        const char* name;
        size_t size;
        long count;
    } cases[] = {
        {"three", 2, 2},    // only the first bytes are asked for
        {"three", 5, 3},    // a short file says how short
        {"absent", 5, -1},  // a file that cannot be opened
        {"", 5, 0},         // a directory opens on Linux but yields nothing
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        std::string path = directory + (*c.name ? "/" : "") + c.name;
        long count = read_file(bytes, c.size, path);
        EXPECT_EQ(count, c.count) << c.name << " " << c.size;
        if (count > 0) {
            EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + count),
                      std::vector<uint8_t>(contents.begin(), contents.begin() + count));
        }
    }
}

TEST(FileHelpers, WriteFileReplacesTheOldContentsAndLeavesNoTemporary) {
    std::string directory = make_temporary_directory("files");
    std::string path = directory + "/out.bin";
    write_binary_file(path, std::vector<unsigned char>(100, 0xAA));
    const unsigned char data[] = {1, 2, 3};
    EXPECT_EQ(write_file(data, sizeof data, path), 1);
    EXPECT_EQ(read_binary_file(path), (std::vector<unsigned char>{1, 2, 3}));
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) entries += entry.exists();
    EXPECT_EQ(entries, 1u);
}

TEST(FileHelpers, FailedWriteKeepsThePreviousFile) {
    std::string directory = make_temporary_directory("files");
    std::string path = directory + "/GAME.sav";
    write_binary_file(path, {7, 7, 7});
    // A directory where the temporary file would go makes the write fail before anything is replaced.
    std::filesystem::create_directory(path + ".tmp");
    const unsigned char data[] = {1};
    EXPECT_EQ(write_file(data, sizeof data, path), 0);
    EXPECT_EQ(read_binary_file(path), (std::vector<unsigned char>{7, 7, 7}));
    EXPECT_EQ(write_file(data, sizeof data, directory + "/missing/GAME.sav"), 0);
}
