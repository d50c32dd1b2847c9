// Helpers shared by the test programs.
#pragma once

#include <string>
#include <vector>

// The shared public test material, or "" when it is absent (tests then skip).
std::string testdata_path(const std::string& relative);
// A fresh empty directory under the build tree, removed at process exit.
std::string make_temporary_directory(const std::string& tag);
std::vector<unsigned char> read_binary_file(const std::string& path);
void write_binary_file(const std::string& path, const std::vector<unsigned char>& bytes);
std::string read_text_file(const std::string& path);

struct ProcessResult {
    int exit_status;     // -1 when the process did not exit normally
    std::string output;  // standard output and standard error together
};
// Runs a command line through /bin/sh in `directory`.
ProcessResult run_process(const std::string& command, const std::string& directory);

// Skips the current test when the shared test material is absent.
#define REQUIRE_TESTDATA(relative)                                                     \
    do {                                                                               \
        if (testdata_path(relative).empty()) GTEST_SKIP() << "no test data " relative; \
    } while (0)
