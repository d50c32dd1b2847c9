// The renderer's cost per frame: a whole picture drawn as one span, as the 30 one-tile bands a game that
// changes its scroll on every tile row would cause, and as the 240 one-line bands of a game that sets its
// scroll on every line (a racing game's road).
#include <benchmark/benchmark.h>

#include <vector>

#include "machine/machine.h"
#include "machine/ppu.h"
#include "machine/renderer.h"

namespace {

struct BusyPicture {
    std::vector<uint8_t> cpu = std::vector<uint8_t>(CPU_SPACE_SIZE);
    std::vector<uint8_t> ppu = std::vector<uint8_t>(PPU_SPACE_SIZE);
    std::vector<uint8_t> sprites = std::vector<uint8_t>(SPRITE_RAM_SIZE);
    FrameBuffer frame{};

    explicit BusyPicture(bool tall_sprites) {
        PpuSpace = ppu.data();
        renderer_bind(&frame, cpu.data(), ppu.data(), sprites.data());
        for (int index = 0; index < 0x2000; index++) ppu[index] = static_cast<uint8_t>(index * 37 >> 3);
        for (int index = 0x2000; index < 0x3000; index++) ppu[index] = static_cast<uint8_t>(index * 13);
        for (int number = 0; number < 64; number++) {
            sprites[number * 4 + 0] = static_cast<uint8_t>(number * 3);
            sprites[number * 4 + 1] = static_cast<uint8_t>(number);
            sprites[number * 4 + 2] = static_cast<uint8_t>(number & 0xE3);
            sprites[number * 4 + 3] = static_cast<uint8_t>(number * 4);
        }
        cpu[0x2000] = tall_sprites ? 0x30 : 0x10;
        cpu[0x2001] = 0x18;
    }
    ~BusyPicture() {
        renderer_unbind();
        PpuSpace = nullptr;
    }
};

void whole_frame(benchmark::State& state) {
    BusyPicture picture(state.range(0) != 0);
    for (auto _ : state) {
        render_span(0, 239, 5 << 12, 3);  // fine Y 5, fine X 3
        benchmark::DoNotOptimize(picture.frame.pixels[0]);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(whole_frame)->Arg(0)->Arg(1)->ArgName("tall_sprites");

void band_per_tile_row(benchmark::State& state) {
    BusyPicture picture(false);
    for (auto _ : state) {
        // Each band scrolled further to the right, starting at its own tile row.
        for (int line = 0; line < 240; line += 8)
            render_span(line, line + 7, line << 2 | line >> 3, line & 7);
        benchmark::DoNotOptimize(picture.frame.pixels[0]);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(band_per_tile_row);

void band_per_line(benchmark::State& state) {
    BusyPicture picture(false);
    for (auto _ : state) {
        // Each line scrolled by its own amount, from the tile row and fine Y the line falls on.
        for (int line = 0; line < 240; line++) {
            int scroll_x = line * 5 & 255;
            render_span(line, line, (line & 7) << 12 | (line >> 3) << 5 | scroll_x >> 3, scroll_x & 7);
        }
        benchmark::DoNotOptimize(picture.frame.pixels[0]);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(band_per_line);

}  // namespace
