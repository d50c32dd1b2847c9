// The background renderer: scrolling in both directions and across nametables, fine scroll, planes,
// attributes and palettes, the pattern table, and the columns the mask lets through.
#include <vector>

#include "machine/scroll_address.h"
#include "renderer_fixture.h"

namespace {

// Each test tile says who it is: pixels 0-4 spell the tile number and pixels 5-7 the pattern row, bit by
// bit, as colour 1 (bit clear) or 2 (bit set). No pixel is colour 0, so every pixel is drawn.
int coded_colour(int tile, int pattern_row, int pixel) {
    int bit = pixel < 5 ? (tile >> pixel) & 1 : (pattern_row >> (pixel - 5)) & 1;
    return 1 + bit;
}

// The scroll address of a nametable and a scroll position in it (tile column, fine X apart).
int scroll_address(int nametable, int scroll_x, int scroll_y) {
    return (scroll_y & 7) << 12 | nametable << 10 | (scroll_y >> 3) << 5 | scroll_x >> 3;
}

struct Decoded {
    int nametable;  // told apart by palette: nametable k uses palette k everywhere
    int tile;
    int pattern_row;
};

}  // namespace

class BackgroundTest : public RendererTest {
protected:
    enum Layout { TILE_IS_ROW, TILE_IS_COLUMN };

    void SetUp() override {
        RendererTest::SetUp();
        for (int tile = 0; tile < 32; tile++) {
            for (int row = 0; row < 8; row++) {
                int colours[8];
                for (int p = 0; p < 8; p++) colours[p] = coded_colour(tile, row, p);
                set_pattern_row(tile * 16, row, colours);
            }
        }
        ppu_set_mirroring(MIRRORING_FOUR_SCREEN);
        set_mask(0x0A);  // the background on, in the leftmost eight columns too
    }

    void fill_nametables(Layout layout) {
        for (int table = 0; table < 4; table++) {
            uint8_t* memory = nametable_slots[table];
            for (int index = 0; index < 960; index++) {
                memory[index] = static_cast<uint8_t>(layout == TILE_IS_ROW ? index / 32 : index % 32);
            }
            std::fill(memory + 960, memory + 1024, static_cast<uint8_t>(0x55 * table));
        }
    }

    // Reads back the tile drawn at columns x .. x + 7 of a line (scroll X a multiple of 8).
    Decoded decode(int x, int line) {
        Decoded result{pixel(x, line) >> 2, 0, 0};
        for (int p = 0; p < 8; p++) {
            int value = pixel(x + p, line);
            EXPECT_EQ(value >> 2, result.nametable) << "mixed palettes at " << x + p << ", " << line;
            int bit = (value & 3) - 1;
            if (p < 5) {
                result.tile |= bit << p;
            } else {
                result.pattern_row |= bit << (p - 5);
            }
        }
        return result;
    }
};

TEST_F(BackgroundTest, VerticalScrollGoesDownTheRowsAsTheConsoleDoes) {
    fill_nametables(TILE_IS_ROW);
    struct Case {
        int selected, scroll_y, first, line;
        int nametable, tile_row, pattern_row;
    } cases[] = {
        {0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 239, 0, 29, 7},
        {0, 5, 0, 0, 0, 0, 5},
        {0, 5, 0, 2, 0, 0, 7},
        {0, 5, 0, 3, 0, 1, 0},
        {0, 0, 100, 100, 0, 12, 4},
        {0, 0, 100, 104, 0, 13, 0},
        {0, 16, 0, 223, 0, 29, 7},
        {0, 16, 0, 224, 2, 0, 0},
        {1, 16, 0, 224, 3, 0, 0},
        {2, 16, 0, 224, 0, 0, 0},
        {3, 16, 0, 239, 1, 1, 7},
        // Rows 30 and 31 hold the attribute bytes, here 0: drawn as tile 0. After row 31 the picture goes
        // on at row 0 of the same nametable.
        {0, 248, 0, 0, 0, 0, 0},
        {0, 248, 0, 7, 0, 0, 7},
        {0, 248, 0, 8, 0, 0, 0},
        {0, 248, 0, 16, 0, 1, 0},
        {0, 248, 0, 239, 0, 28, 7},
        {0, 240, 0, 16, 0, 0, 0},
        {1, 240, 0, 23, 1, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "nametable " << c.selected << ", scroll Y " << c.scroll_y
                                        << ", from line " << c.first << ", line " << c.line);
        fill_frame(UNTOUCHED);
        // The address of the band's first line, as the console's address reaches it.
        int address = scroll_address(c.selected, 0, c.scroll_y);
        for (int line = 0; line < c.first; line++)
            address = next_line_address(static_cast<uint16_t>(address));
        render_background(c.first, 240, address, 0);
        for (int x = 0; x < 256; x += 8) {
            Decoded tile = decode(x, c.line);
            ASSERT_EQ(tile.nametable, c.nametable) << "column " << x;
            ASSERT_EQ(tile.tile, c.tile_row) << "column " << x;
            ASSERT_EQ(tile.pattern_row, c.pattern_row) << "column " << x;
        }
        if (c.first > 0) {
            EXPECT_EQ(pixel(0, c.first - 1), UNTOUCHED);
        }
    }
}

TEST_F(BackgroundTest, HorizontalScrollWrapsIntoTheAdjacentNametable) {
    fill_nametables(TILE_IS_COLUMN);
    struct Case {
        int selected, scroll_x;
    } cases[] = {{0, 0}, {0, 3}, {1, 3}, {1, 8}, {2, 255}, {3, 128}, {0, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "nametable " << c.selected << ", scroll X " << c.scroll_x);
        fill_frame(UNTOUCHED);
        render_background(0, 1, scroll_address(c.selected, c.scroll_x, 0), c.scroll_x & 7);
        for (int x = 0; x < 256; x++) {
            int position = x + c.scroll_x;  // in the 512 pixels of two tables side by side
            int table = position < 256 ? c.selected : c.selected ^ 1;
            int expected = table * 4 + coded_colour((position >> 3) & 31, 0, position & 7);
            ASSERT_EQ(pixel(x, 0), expected) << "column " << x;
        }
        for (int x = 0; x < 256; x++) ASSERT_EQ(pixel(x, 1), UNTOUCHED) << "the next line, column " << x;
    }
}

TEST_F(BackgroundTest, FineScrollXShowsPartsOfTheFirstAndThe33rdTile) {
    fill_nametables(TILE_IS_COLUMN);
    render_background(0, 1, scroll_address(0, 3, 0), 3);
    EXPECT_EQ(pixel(0, 0), coded_colour(0, 0, 3));  // pixel 3 of tile column 0
    for (int p = 0; p < 3; p++) {
        // Columns 253-255: pixels 0-2 of the 33rd tile, tile column 0 of nametable 1 (palette 1).
        EXPECT_EQ(pixel(253 + p, 0), 4 + coded_colour(0, 0, p));
    }
}

TEST_F(BackgroundTest, PlanesAndPalettesMakeThePixelValues) {
    const int colours[8] = {1, 2, 3, 1, 0, 2, 3, 0};
    set_pattern_row(0x10 * 40, 0, colours);
    uint8_t* table = nametable_slots[0];
    std::fill(table, table + 960, 40);
    struct Case {
        uint8_t attribute;
        int expected[8];  // -1: not written
    } cases[] = {
        // Palette 0 colour 0 is transparent; colour 0 of the other palettes is drawn.
        {0x00, {1, 2, 3, 1, -1, 2, 3, -1}},
        {0x01, {5, 6, 7, 5, 4, 6, 7, 4}},
        {0x02, {9, 10, 11, 9, 8, 10, 11, 8}},
        {0x03, {13, 14, 15, 13, 12, 14, 15, 12}},
    };
    for (const Case& c : cases) {
        fill_frame(UNTOUCHED);
        table[960] = c.attribute;
        render_background(0, 1, 0, 0);
        for (int p = 0; p < 8; p++) {
            int expected = c.expected[p] < 0 ? UNTOUCHED : c.expected[p];
            EXPECT_EQ(pixel(p, 0), expected) << "attribute " << int(c.attribute) << ", pixel " << p;
        }
    }
}

TEST_F(BackgroundTest, AttributeQuartersChooseThePalette) {
    fill_nametables(TILE_IS_ROW);
    uint8_t* table = nametable_slots[0];
    std::fill(table + 960, table + 1024, 0);
    table[960 + 8 + 1] = 0b11'10'01'00;  // tile rows 4-7, columns 4-7: the four 2 x 2 quarters
    set_control(0);
    render_background(0, 240, 0, 0);
    struct Case {
        int tile_column, tile_row, palette;
    } cases[] = {{4, 4, 0}, {5, 5, 0}, {6, 4, 1}, {7, 5, 1}, {4, 6, 2}, {5, 7, 2},
                 {6, 6, 3}, {7, 7, 3}, {3, 4, 0}, {8, 7, 0}, {6, 3, 0}, {6, 8, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(decode(c.tile_column * 8, c.tile_row * 8).nametable, c.palette)
            << "tile column " << c.tile_column << ", row " << c.tile_row;
    }
}

TEST_F(BackgroundTest, ControlBit4ChoosesThePatternTableAt1000) {
    set_solid_tile(0x0000, 1);
    set_solid_tile(0x1000, 2);
    for (int control : {0x00, 0x10}) {
        set_control(static_cast<uint8_t>(control));
        render_background(0, 8, 0, 0);
        EXPECT_EQ(pixel(17, 5), control ? 2 : 1) << "control " << control;
    }
}

// Bit 1 of the mask shows the background in the leftmost eight columns; with it clear the pass writes
// nothing there, whatever the fine scroll, and with bit 3 clear it writes nothing at all (the lines keep
// the backdrop and the sprites behind the background that the span put there before).
TEST_F(BackgroundTest, TheMaskChoosesTheColumnsThePassWrites) {
    fill_nametables(TILE_IS_COLUMN);
    uint8_t* table = nametable_slots[0];
    struct Case {
        uint8_t mask, attribute;
        int scroll_x;
        int first_written;  // 256: none
    } cases[] = {
        {0x0A, 0x00, 0, 0}, {0x0A, 0x00, 3, 0},   {0x08, 0x00, 0, 8},   {0x08, 0x00, 3, 8},
        {0x08, 0x55, 5, 8}, {0x00, 0x00, 0, 256}, {0x02, 0x55, 0, 256},
    };
    for (const Case& c : cases) {
        fill_frame(UNTOUCHED);
        std::fill(table + 960, table + 1024, c.attribute);
        set_mask(c.mask);
        set_control(0);
        render_background(50, 60, c.scroll_x, 0);
        int first_written = 256;
        for (int x = 255; x >= 0; x--) {
            if (pixel(x, 55) != UNTOUCHED) first_written = x;
        }
        EXPECT_EQ(first_written, c.first_written)
            << "mask " << int(c.mask) << ", attribute " << int(c.attribute) << ", scroll X " << c.scroll_x;
        for (int x = c.first_written; x < 256; x++) ASSERT_NE(pixel(x, 59), UNTOUCHED) << x;
        for (int line : {49, 60}) EXPECT_EQ(pixel(100, line), UNTOUCHED) << line;
    }
}

// A span draws the background covering its lines (transparent and hidden pixels as 0) instead of over a
// backdrop filled first: the picture must be the same, for every fine scroll, for a start in either
// nametable and near its right edge, with and without the leftmost columns, and for bands of every height.
TEST_F(BackgroundTest, ASpanCoversItsLinesAsTheBackgroundOverTheBackdropWould) {
    // Patterns with transparent pixels in every tile, and every palette in the attribute bytes.
    for (int address = 0; address < 0x1000; address++) {
        ppu_space[address] = static_cast<uint8_t>((address * 37 >> 3) & (address & 8 ? 0xF6 : 0x5F));
    }
    for (int table = 0; table < 4; table++) {
        uint8_t* memory = nametable_slots[table];
        for (int index = 0; index < 1024; index++)
            memory[index] = static_cast<uint8_t>(index * 13 + table * 71);
    }
    struct Case {
        int nametable, scroll_x, scroll_y, first, last;
        uint8_t mask;
    } cases[] = {
        {0, 0, 0, 0, 239, 0x0A},     {0, 3, 0, 0, 239, 0x0A},     {1, 7, 5, 0, 239, 0x08},
        {0, 8, 2, 17, 17, 0x0A},     {0, 13, 6, 30, 31, 0x08},    {1, 240, 7, 40, 42, 0x0A},
        {2, 248, 1, 50, 53, 0x08},   {3, 251, 3, 60, 64, 0x0A},   {0, 255, 4, 70, 75, 0x08},
        {1, 128, 0, 80, 86, 0x0A},   {2, 100, 0, 90, 97, 0x0A},   {3, 6, 0, 100, 108, 0x08},
        {0, 232, 7, 230, 239, 0x0A}, {1, 249, 0, 200, 203, 0x08},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "nametable " << c.nametable << ", scroll " << c.scroll_x << ", " << c.scroll_y
                     << ", lines " << c.first << "-" << c.last << ", mask " << int(c.mask));
        set_mask(c.mask);
        int address = scroll_address(c.nametable, c.scroll_x, c.scroll_y);
        fill_frame(0);
        render_background(c.first, c.last + 1, address, c.scroll_x & 7);
        std::vector<uint8_t> over_backdrop(frame.pixels, frame.pixels + FRAME_BUFFER_SIZE);
        fill_frame(UNTOUCHED);
        render_span(c.first, c.last, address, c.scroll_x & 7);
        for (int line = 0; line < 240; line++) {
            for (int x = 0; x < 256; x++) {
                bool in_span = line >= c.first && line <= c.last;
                int expected = in_span ? over_backdrop[line * 256 + x] : UNTOUCHED;
                ASSERT_EQ(pixel(x, line), expected) << "column " << x << ", line " << line;
            }
        }
    }
}
