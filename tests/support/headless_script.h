// Scripted input for tests that drive the program's code on the headless platform directly.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "test_support.h"

// Starts the headless time again at frame 0 with `text` as the script: lines of "FRAME ACTION ...", as
// tarnwick-headless reads them. The script file is written into `directory`.
inline void run_headless_script(const std::string& directory, const std::string& text) {
    HeadlessOptions options;
    options.script_path = directory + "/input.txt";
    write_binary_file(options.script_path, std::vector<unsigned char>(text.begin(), text.end()));
    ASSERT_EQ(headless_configure(options), 1);
    platform_pump_events();
}
