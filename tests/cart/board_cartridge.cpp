// Running the board test cartridges headless and reading back what they found, their pictures and their
// state files.
#include "board_cartridge.h"

#include "menu/screen_message.h"

namespace {

constexpr size_t STATE_REGISTER_BYTES = 8;  // P, X, Y, S, A, the pending interrupt, PC: then CpuSpace
constexpr size_t RESULTS = 0x0300;
constexpr size_t RESULTS_DONE = 0x02FF;
constexpr int DONE_MARK = 0xD0;

std::string image_path(const std::string& board) {
    return std::string(TARNWICK_BUILD_DIR) + "/cartridges/" + board + ".nes";
}

}  // namespace

BoardResults run_board_cartridge_in(const std::string& board, size_t result_count, const std::string& script,
                                    int frames, const std::string& directory) {
    BoardResults results;
    write_binary_file(directory + "/keys.txt", std::vector<unsigned char>(script.begin(), script.end()));
    ProcessResult run = run_process(std::string(TARNWICK_HEADLESS) + " --frames " + std::to_string(frames) +
                                        " --script keys.txt '" + image_path(board) + "'",
                                    directory);
    results.output = run.output;
    std::vector<unsigned char> state = read_binary_file(directory + "/" + board + ".sq0");
    if (state.size() < STATE_REGISTER_BYTES + RESULTS + result_count) {
        return results;
    }
    const unsigned char* cpu_space = state.data() + STATE_REGISTER_BYTES;
    results.done = cpu_space[RESULTS_DONE] == DONE_MARK;
    results.bytes.assign(cpu_space + RESULTS, cpu_space + RESULTS + result_count);
    return results;
}

BoardResults run_board_cartridge_script(const std::string& board, size_t result_count,
                                        const std::string& script, int frames) {
    return run_board_cartridge_in(board, result_count, script, frames,
                                  make_temporary_directory("board-" + board));
}

BoardResults run_board_cartridge(const std::string& board, size_t result_count) {
    return run_board_cartridge_script(board, result_count, "10 press F5\n11 release F5\n", 14);
}

void expect_board_checks(const std::string& board, const std::vector<BoardCheck>& checks) {
    size_t count = 0;
    for (const BoardCheck& check : checks) count += check.bytes.size();
    BoardResults results = run_board_cartridge(board, count);
    ASSERT_TRUE(results.done) << board << " did not finish its checks\n" << results.output;
    size_t position = 0;
    for (const BoardCheck& check : checks) {
        std::vector<int> found(results.bytes.begin() + position,
                               results.bytes.begin() + position + check.bytes.size());
        EXPECT_EQ(found, check.bytes) << board << ": " << check.name;
        position += check.bytes.size();
    }
}

std::string board_cartridge_screenshot(const std::string& board, int frames) {
    std::string directory = make_temporary_directory("board-picture-" + board);
    ProcessResult run = run_process(std::string(TARNWICK_HEADLESS) + " --frames " + std::to_string(frames) +
                                        " --screenshot screen.bmp '" + image_path(board) + "'",
                                    directory);
    EXPECT_EQ(run.exit_status, 0) << run.output;
    return directory + "/screen.bmp";
}

StateRoundTrip board_state_round_trip(const std::string& board) {
    std::string directory = make_temporary_directory("board-state-" + board);
    auto run = [&](const std::string& script, int frames, const std::string& picture) {
        write_binary_file(directory + "/keys.txt", std::vector<unsigned char>(script.begin(), script.end()));
        ProcessResult result =
            run_process(std::string(TARNWICK_HEADLESS) + " --frames " + std::to_string(frames) +
                            " --script keys.txt --screenshot " + picture + " '" + image_path(board) + "'",
                        directory);
        EXPECT_EQ(result.exit_status, 0) << result.output;
        return read_binary_file(directory + "/" + picture);
    };
    StateRoundTrip trip;
    // Taken once the message that the hot key shows over the picture has gone.
    trip.at_save = run("10 press F5\n11 release F5\n", 10 + SCREEN_MESSAGE_FRAMES + 10, "saved.bmp");
    trip.after_load = run("3 press F8\n4 release F8\n", 3 + SCREEN_MESSAGE_FRAMES + 10, "loaded.bmp");
    return trip;
}
