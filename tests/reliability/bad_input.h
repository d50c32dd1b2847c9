// Runs of the whole program on bad input, in a directory of their own: what it printed, what it left.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

inline const std::string BANNER = "Tarnwick v1.00\nWritten by the Tarnwick developers\n";

// A header and `prg_banks` program banks whose reset vector points at an endless loop at $8000.
inline std::vector<unsigned char> ines_image(uint8_t byte6, uint8_t byte7, int prg_banks = 1,
                                             const std::vector<unsigned char>& tail = {}) {
    std::vector<unsigned char> image(16 + prg_banks * 16384, 0);
    const unsigned char header[8] = {'N', 'E',   'S',  0x1A, static_cast<unsigned char>(prg_banks),
                                     0,   byte6, byte7};
    std::copy(header, header + 8, image.begin());
    std::copy(tail.begin(), tail.end(), image.begin() + 8);
    if (prg_banks > 0) {
        const unsigned char loop[3] = {0x4C, 0x00, 0x80};  // JMP $8000
        std::copy(loop, loop + 3, image.begin() + 16);
        image[image.size() - 4] = 0x00;  // reset vector $8000
        image[image.size() - 3] = 0x80;
    }
    return image;
}

inline std::vector<unsigned char> text_bytes(const std::string& text) { return {text.begin(), text.end()}; }

class BadInput : public ::testing::Test {
protected:
    std::string directory = make_temporary_directory("bad-input");

    std::string file(const std::string& name) const { return directory + "/" + name; }
    void write(const std::string& name, const std::vector<unsigned char>& bytes) const {
        write_binary_file(file(name), bytes);
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(file(name)); }

    // tarnwick-headless for `frames` frames with `image`, and an input script when one is given; `status`
    // is the exit status expected: 0 for a game that ran, 1 for a refusal.
    ProcessResult run(const std::string& image, int frames = 10, const std::string& script = "",
                      int status = 0) const {
        std::string command = std::string("'") + TARNWICK_HEADLESS + "' --frames " + std::to_string(frames);
        if (!script.empty()) {
            write("input.txt", text_bytes(script));
            command += " --script input.txt";
        }
        ProcessResult result = run_process(command + " '" + image + "'", directory);
        EXPECT_EQ(result.exit_status, status) << result.output;
        return result;
    }

    // No temporary file of an interrupted write is left anywhere in the directory.
    void expect_no_partial_files() const {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(directory))
            EXPECT_NE(entry.path().filename().string().rfind(".tarnwick-", 0), 0u) << entry.path();
    }
};
