// The scroll through a frame as the console's addresses give it: what $2000, $2005 and $2006 writes,
// $2001 writes, a character-bank switch and a mirroring change do when they come during vertical blank
// or during the picture. Each line is read back from the frame: every pattern row spells its tile row
// and fine Y, and every nametable draws in a palette of its own.
#include <algorithm>
#include <functional>

#include "machine/scroll_address.h"
#include "scheduled_machine.h"

namespace {

// What one drawn line shows at its left edge.
struct Seen {
    int nametable;  // -1: the line is blank
    int tile_row;
    int fine_y;
    int scroll_x;  // 0-255, told by the column where the next nametable begins
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& seen) {
    return out << "{nametable " << seen.nametable << ", tile row " << seen.tile_row << ", fine Y "
               << seen.fine_y << ", scroll X " << seen.scroll_x << "}";
}

constexpr Seen BLANK{-1, 0, 0, 0};

class Scroll : public ScheduledMachine {
protected:
    std::vector<uint8_t> character_rom = std::vector<uint8_t>(0x2000, 0xFF);

    void SetUp() override {
        ScheduledMachine::SetUp();
        ppu_set_mirroring(MIRRORING_FOUR_SCREEN);
        // Tile t's pattern row r has plane 0 = t * 8 + r and plane 1 = 0: its pixels spell the code in
        // colours 0 and 1. Nametable n holds tile r in every column of row r, in palette n.
        for (int tile = 0; tile < 32; tile++) {
            for (int row = 0; row < 8; row++)
                PpuSpace[tile * 16 + row] = static_cast<uint8_t>(tile * 8 + row);
        }
        for (int table = 0; table < 4; table++) {
            uint8_t* memory = nametable_slots[table];
            for (int index = 0; index < 960; index++) memory[index] = static_cast<uint8_t>(index / 32);
            std::fill(memory + 960, memory + 1024, static_cast<uint8_t>(0x55 * table));
        }
        ChrRom = character_rom.data();
        chr_rom_size = character_rom.size();
        chr_mask = 0x1FFF;
        CpuSpace[0x2001] = 0x0A;  // the background on, in the leftmost columns too
        current_line = 0;
    }

    void TearDown() override {
        ChrRom = nullptr;
        chr_rom_size = 0;
        ScheduledMachine::TearDown();
    }

    static Seen seen(int line) {
        int nametable = pixel(0, line) >> 2;
        bool blank = true;
        for (int x = 0; x < 256; x++) blank = blank && pixel(x, line) == 0;
        if (blank) return BLANK;
        int scroll_x = 0;
        for (int x = 1; x < 256; x++) {
            if (pixel(x, line) >> 2 != nametable) {
                scroll_x = 256 - x;
                break;
            }
        }
        // The first whole tile starts where the fine scroll lets it.
        int start = (8 - (scroll_x & 7)) & 7;
        int code = 0;
        for (int p = 0; p < 8; p++) code |= (pixel(start + p, line) & 1) << (7 - p);
        return {nametable, code >> 3, code & 7, scroll_x};
    }

    // Runs a frame from vertical blank to line 239, doing each action in the slice after its step. Writes
    // made there outside the CPU count as made at the start of the line, while it is being drawn.
    static void run_frame(const std::vector<std::pair<int, std::function<void()>>>& actions) {
        current_line = 250;
        for (;;) {
            for (const auto& [line, action] : actions) {
                if (line == current_line) action();
            }
            if (current_line == 239) return;
            scanline_step();
        }
    }

    // One slice of the CPU that runs `before`, then writes $2A48 to $2006 and waits.
    static void run_slice_of(std::vector<uint8_t> before) {
        const uint8_t pair[] = {0xA9, 0x2A, 0x8D, 0x06, 0x20, 0xA9, 0x48, 0x8D, 0x06, 0x20};
        before.insert(before.end(), std::begin(pair), std::end(pair));
        uint16_t wait = static_cast<uint16_t>(0x8000 + before.size());
        before.insert(before.end(), {0x4C, static_cast<uint8_t>(wait), static_cast<uint8_t>(wait >> 8)});
        start_cpu(before, 0x8000);
        machine_run_slice();
    }
};

std::function<void()> writes(std::vector<std::pair<uint16_t, uint8_t>> list) {
    return [list] {
        for (auto [address, value] : list) cpu_bus_write(address, value, nullptr);
    };
}

}  // namespace

TEST_F(Scroll, WritesLandWhereTheConsoleTakesThem) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::function<void()>>> actions;
        std::vector<std::pair<int, Seen>> lines;
    } cases[] = {
        {"vertical blank: $2000, then both $2005 writes",
         {{250, writes({{0x2000, 0x01}, {0x2005, 0x10}, {0x2005, 0x23}})}},
         {{0, {1, 4, 3, 16}}, {100, {1, 16, 7, 16}}}},
        {"vertical blank: scrolled past the last tile row into the nametable below",
         {{250, writes({{0x2005, 0x00}, {0x2005, 0xE8}})}},
         {{0, {0, 29, 0, 0}}, {7, {0, 29, 7, 0}}, {8, {2, 0, 0, 0}}, {239, {2, 28, 7, 0}}}},
        {"vertical blank: the address pair is the scroll of the frame too",
         {{250, writes({{0x2006, 0x0C}, {0x2006, 0x83}})}},
         {{0, {3, 4, 0, 24}}}},
        {"picture: a $2005 pair changes the horizontal scroll only",
         {{99, writes({{0x2005, 0x0B}, {0x2005, 0x50}})}},
         {{99, {0, 12, 3, 0}}, {100, {0, 12, 4, 11}}, {239, {0, 29, 7, 11}}}},
        {"picture: a $2006 pair written while the line is drawn lands a line further down",
         {{99, [] { run_slice_of({}); }}},
         {{99, {0, 12, 3, 0}}, {100, {2, 18, 3, 64}}, {101, {2, 18, 4, 64}}}},
        {"picture: a $2006 pair written after the line is drawn lands where it says",
         {{99, [] { run_slice_of(std::vector<uint8_t>(44, 0xEA)); }}},  // 44 NOP first: 88 cycles
         {{99, {0, 12, 3, 0}},
          {100, {2, 18, 2, 64}},
          {101, {2, 18, 3, 64}},
          {193, {2, 29, 7, 64}},
          {194, {0, 0, 0, 64}}}},
        {"picture: the fine scroll goes with the first $2005 write",
         {{99, writes({{0x2005, 0x0B}, {0x2005, 0x00}})}, {149, writes({{0x2006, 0x00}, {0x2006, 0x00}})}},
         {{100, {0, 12, 4, 11}}, {150, {0, 0, 1, 3}}}},
        {"picture: $2000 changes the horizontal nametable from the next line, the vertical one next frame",
         {{99, writes({{0x2000, 0x03}})}},
         {{99, {0, 12, 3, 0}}, {100, {1, 12, 4, 0}}}},
        {"picture: turning the background off closes the band first",
         {{99, writes({{0x2001, 0x00}})}},
         {{99, {0, 12, 3, 0}}, {100, BLANK}, {239, BLANK}}},
        {"picture: a nametable write after a write of the same mask reaches only the lines after it",
         {{250, writes({{0x2006, 0x21}, {0x2006, 0x80}, {0x2000, 0x00}, {0x2005, 0x00}, {0x2005, 0x00}})},
          {99, writes({{0x2001, 0x0A}, {0x2007, 0x1F}})}},
         {{99, {0, 12, 3, 0}}, {100, {0, 31, 4, 0}}, {104, {0, 13, 0, 0}}}},
        {"picture: a board's character-bank switch closes the band first",
         {{99, [] { chr8k_0000(0); }}},
         {{99, {0, 12, 3, 0}}, {100, {0, 31, 7, 0}}}},
        {"picture: a board's choice of nametable pages closes the band first",
         {{250, writes({{0x2000, 0x01}})},
          {99,
           [] {
               const int pages[4] = {0, 0, 1, 1};
               mirror_pages(pages);
           }}},
         {{99, {1, 12, 3, 0}}, {100, {0, 12, 4, 0}}}},
        {"picture: a mirroring change closes the band first",
         {{250, writes({{0x2000, 0x01}})}, {99, [] { mirror_horizontal(); }}},
         {{99, {1, 12, 3, 0}}, {100, {0, 12, 4, 0}}}},
    };
    for (const Case& c : cases) {
        TearDown();  // each case on a machine of its own
        SetUp();
        run_frame(c.actions);
        for (const auto& [line, expected] : c.lines)
            EXPECT_EQ(seen(line), expected) << c.name << ", line " << line;
    }
}

// A split that sets the scroll on every line, as a game does with a $2006, $2005, $2005, $2006 sequence
// in each line's blank: where the scroll it sets is where the picture goes on anyway, the band stays open
// and the lines look as when each line was a band of its own; a different scroll closes the band there.
TEST_F(Scroll, TheSameScrollOnEveryLineKeepsOneBand) {
    constexpr int JUMP_LINE = 120;  // the line whose writes move the picture up
    constexpr int JUMP = 80;        // by so many lines
    auto shown_y = [](int line) { return line <= JUMP_LINE ? line : line - JUMP; };
    std::vector<int> band_starts(240);
    std::vector<std::pair<int, std::function<void()>>> actions;
    for (int line = 0; line < 239; line++) {
        actions.emplace_back(line, [line, &band_starts, shown_y] {
            // Written while the line is drawn, the address lands a line further down: it names this line.
            int y = shown_y(line + 1) - 1;
            writes({{0x2006, 0x00},
                    {0x2005, static_cast<uint8_t>(y)},
                    {0x2005, 0x00},
                    {0x2006, static_cast<uint8_t>((y & 0xF8) << 2)}})();
            band_starts[line] = span_start;
        });
    }
    run_frame(actions);
    for (int line = 0; line < 240; line++) {
        int y = shown_y(line);
        // Tile 0's first pattern row spells 0: a blank line.
        EXPECT_EQ(seen(line), (y == 0 ? BLANK : Seen{0, y >> 3, y & 7, 0})) << "line " << line;
    }
    for (int line = 0; line < 239; line++)
        EXPECT_EQ(band_starts[line], line < JUMP_LINE ? 0 : JUMP_LINE + 1)
            << "after the writes of line " << line;
}

// The address that many lines down, counted at once, is the one that moving down line by line reaches,
// from every vertical position (tile rows 30 and 31 included) and through both nametables.
TEST(ScrollAddress, LinesCountedAtOnceMatchLineByLine) {
    constexpr uint16_t HORIZONTAL_PARTS[] = {0x0000, SCROLL_HORIZONTAL, 0x0415};
    for (uint16_t horizontal : HORIZONTAL_PARTS) {
        for (int vertical = 0; vertical < 0x8000; vertical += 0x20) {
            if ((vertical & SCROLL_VERTICAL) != vertical) continue;
            uint16_t start = static_cast<uint16_t>(vertical | horizontal);
            uint16_t stepped = start;
            for (int lines = 0; lines <= 2 * 480 + 16; lines++) {
                ASSERT_EQ(address_after_lines(start, lines), stepped)
                    << "from " << start << ", " << lines << " lines";
                stepped = next_line_address(stepped);
            }
        }
    }
}
