// Running cartridges through tarnwick-headless and fingerprinting the screenshots it writes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "test_support.h"

struct HeadlessShot {
    int exit_status = -1;
    std::string output;
    std::string screenshot;  // path of the BMP written at the end of the run
};

// Runs `image` for `frames` frames in a fresh directory, with an optional input script ("" for none).
inline HeadlessShot run_headless(const std::string& image, int frames, const std::string& script,
                                 const std::string& tag) {
    HeadlessShot shot;
    std::string directory = make_temporary_directory(tag);
    shot.screenshot = directory + "/screen.bmp";
    std::string command = std::string("'") + TARNWICK_HEADLESS + "' --frames " + std::to_string(frames) +
                          " --screenshot '" + shot.screenshot + "'";
    if (!script.empty()) {
        write_binary_file(directory + "/input.txt", std::vector<unsigned char>(script.begin(), script.end()));
        command += " --script input.txt";
    }
    ProcessResult result = run_process(command + " '" + image + "'", directory);
    shot.exit_status = result.exit_status;
    shot.output = result.output;
    return shot;
}

// FNV-1a over the whole BMP file: palette and pixels both count.
inline uint64_t file_fingerprint(const std::string& path) {
    uint64_t hash = 0xCBF29CE484222325ull;
    for (unsigned char byte : read_binary_file(path)) {
        hash = (hash ^ byte) * 0x100000001B3ull;
    }
    return hash;
}

inline std::string cartridge_path(const std::string& name) {
    return std::string(TARNWICK_BUILD_DIR) + "/cartridges/" + name + ".nes";
}
