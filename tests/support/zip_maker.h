// Zip archives made in a test with libzip, to be read back by the program.
#pragma once

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdio>
#include <string>
#include <vector>

#include "test_support.h"

struct ZipEntry {
    std::string name;  // ending in '/' for a folder
    std::vector<unsigned char> bytes;
};

// The bytes of an archive of `entries`, made in `directory`.
inline std::vector<unsigned char> make_zip(const std::string& directory,
                                           const std::vector<ZipEntry>& entries) {
    // libzip writes no file for an archive without entries: such an archive is its end record alone.
    if (entries.empty()) {
        std::vector<unsigned char> end_record(22, 0);
        end_record[0] = 'P', end_record[1] = 'K', end_record[2] = 5, end_record[3] = 6;
        return end_record;
    }
    std::string path = directory + "/made.zip";
    std::remove(path.c_str());
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(archive, nullptr);
    for (const ZipEntry& entry : entries) {
        if (entry.name.back() == '/') {
            zip_dir_add(archive, entry.name.c_str(), 0);
            continue;
        }
        zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        EXPECT_GE(zip_file_add(archive, entry.name.c_str(), source, 0), 0) << entry.name;
    }
    EXPECT_EQ(zip_close(archive), 0);
    std::vector<unsigned char> bytes = read_binary_file(path);
    std::remove(path.c_str());
    return bytes;
}
