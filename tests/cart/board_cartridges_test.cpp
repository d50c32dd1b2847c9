// The board test cartridges: each board's registers written by a game's code and read back through
// the CPU's windows, the pattern tables and the nametables.
#include "board_cartridge.h"

namespace {

constexpr int A = 0xAA;  // first byte of the lower page of nametable memory
constexpr int B = 0xBB;  // and of the upper page

}  // namespace

TEST(BoardCartridges, Mmc1) {
    expect_board_checks("mmc1", {
                                    {"power-on: $8000 switched, the last bank at $C000", {0, 7}},
                                    {"prg 5", {5, 7}},
                                    {"first bank fixed at $8000", {0, 5}},
                                    {"first bank fixed, prg 2", {0, 2}},
                                    {"32 KB", {2, 3}},
                                    {"32 KB ignores the low bit of prg 3", {2, 3}},
                                    {"32 KB through control bit 2, prg 5", {4, 5}},
                                    {"a reset write drops two collected bits", {1, 7}},
                                    {"4 KB character banks 5 and 2", {5, 2}},
                                    {"8 KB character bank ignores the low bit of 5", {4, 5}},
                                    {"8 KB character bank 6", {6, 7}},
                                    {"one screen, lower page", {A, A, A, A}},
                                    {"one screen, upper page", {B, B, B, B}},
                                    {"vertical", {A, B, A, B}},
                                    {"horizontal", {A, A, B, B}},
                                });
}
