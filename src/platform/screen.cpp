// The screen bitmap and the palette it is shown with, kept here for both implementations: each one's
// screen_present shows or records them.
#include <algorithm>
#include <cstring>

#include "platform/host_common.h"

namespace {

Palette shown_palette;

}  // namespace

Bitmap* screen_bitmap() {
    static Bitmap screen{SCREEN_WIDTH, SCREEN_HEIGHT,
                         std::vector<uint8_t>(static_cast<size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT, 0)};
    return &screen;
}

const PaletteColour* current_palette() { return shown_palette; }

void screen_present() { screen_present_bitmap(screen_bitmap()); }

uint8_t expand_component(uint8_t value) {
    value = std::min<uint8_t>(value, 63);
    return static_cast<uint8_t>((value << 2) | (value >> 4));
}

void palette_set_all(const Palette palette) {
    if (palette != nullptr) std::memcpy(shown_palette, palette, sizeof shown_palette);
}

void palette_set_one(int index, PaletteColour colour) {
    if (index >= 0 && index < 256) shown_palette[index] = colour;
}
