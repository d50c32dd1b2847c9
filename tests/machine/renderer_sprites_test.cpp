// The sprite renderer: the lines a sprite covers, clipping at the edges, flips, tall sprites, pattern
// tables, priorities between sprites and against the background, and eight sprites to a line.
#include <set>
#include <vector>

#include "renderer_fixture.h"

namespace {

constexpr int FRONT = 0x00;
constexpr int BEHIND = 0x20;
constexpr int FLIP_H = 0x40;
constexpr int FLIP_V = 0x80;

}  // namespace

class SpriteTest : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        ppu_set_mirroring(MIRRORING_VERTICAL);
        set_mask(0x14);  // sprites on, in the leftmost eight columns too
        set_control(0x00);
        set_solid_tile(0x0010, 1);  // tile 1: solid colour 1
    }

    std::set<int> lines_drawn() const {
        std::set<int> lines;
        for (int line = 0; line < 240; line++) {
            for (int x = 0; x < 256; x++) {
                if (pixel(x, line) != UNTOUCHED) lines.insert(line);
            }
        }
        return lines;
    }
};

// The console draws a sprite's top row on the line below its Y byte, so line 0 never shows a sprite.
TEST_F(SpriteTest, ASpriteStartsOneLineBelowItsYAndEndsAtLine239) {
    struct Case {
        int y;
        std::set<int> lines;
    } cases[] = {
        {0, {1, 2, 3, 4, 5, 6, 7, 8}},
        {231, {232, 233, 234, 235, 236, 237, 238, 239}},
        {235, {236, 237, 238, 239}},
        {238, {239}},
        {239, {}},
        {240, {}},
        {255, {}},
    };
    for (const Case& c : cases) {
        fill_frame(UNTOUCHED);
        set_sprite(7, c.y, 1, FRONT, 40);
        render_sprites(0, 240, 0);
        EXPECT_EQ(lines_drawn(), c.lines) << "Y " << c.y;
    }
}

TEST_F(SpriteTest, OnlyTheLinesOfTheBandAreDrawn) {
    set_sprite(0, 20, 1, FRONT, 40);
    render_sprites(22, 25, 0);
    EXPECT_EQ(lines_drawn(), (std::set<int>{22, 23, 24}));
}

TEST_F(SpriteTest, ASpriteAtX250ShowsItsLeftSixColumns) {
    set_sprite(0, 99, 1, FRONT, 250);
    render_sprites(0, 240, 0);
    for (int line = 100; line < 108; line++) {
        EXPECT_EQ(pixel(249, line), UNTOUCHED);
        for (int x = 250; x < 256; x++) EXPECT_EQ(pixel(x, line), 17) << x << ", " << line;
        // The columns that fall past the edge do not reach the start of the next line.
        EXPECT_EQ(pixel(0, line + 1), UNTOUCHED);
        EXPECT_EQ(pixel(1, line + 1), UNTOUCHED);
    }
}

TEST_F(SpriteTest, FlipsMoveTheCornerPixel) {
    const int corner[8] = {3, 0, 0, 0, 0, 0, 0, 0};
    set_pattern_row(0x0020, 0, corner);  // tile 2: one pixel at its top left
    struct Case {
        int attributes;
        int x, y;
    } cases[] = {{0, 0, 0}, {FLIP_H, 7, 0}, {FLIP_V, 0, 7}, {FLIP_H | FLIP_V, 7, 7}};
    for (const Case& c : cases) {
        fill_frame(UNTOUCHED);
        set_sprite(0, 49, 2, c.attributes | 2, 60);
        render_sprites(0, 240, 0);
        for (int y = 0; y < 8; y++) {
            for (int x = 0; x < 8; x++) {
                int expected = (x == c.x && y == c.y) ? 16 + 2 * 4 + 3 : UNTOUCHED;
                EXPECT_EQ(pixel(60 + x, 50 + y), expected)
                    << "attributes " << c.attributes << " at " << x << ", " << y;
            }
        }
    }
}

TEST_F(SpriteTest, TallSpritesTakeTheirHalvesFromTheTablePickedByTileBit0) {
    set_solid_tile(0x0020, 3);  // the halves of tile $02
    set_solid_tile(0x0030, 2);
    set_solid_tile(0x1020, 1);  // the halves of tile $03
    set_solid_tile(0x1030, 2);
    set_control(0x20);
    struct Case {
        int tile, attributes, top, bottom;
    } cases[] = {
        {0x03, 0, 1, 2},
        {0x03, FLIP_V, 2, 1},
        {0x02, 0, 3, 2},
        {0x03, 1, 4 + 1, 4 + 2},
    };
    for (const Case& c : cases) {
        fill_frame(UNTOUCHED);
        set_sprite(0, 29, c.tile, c.attributes, 10);
        render_sprites(0, 240, 0);
        for (int row = 0; row < 16; row++) {
            EXPECT_EQ(pixel(13, 30 + row), 16 + (row < 8 ? c.top : c.bottom))
                << "tile " << c.tile << ", attributes " << c.attributes << ", row " << row;
        }
        EXPECT_EQ(pixel(13, 46), UNTOUCHED);
    }
}

TEST_F(SpriteTest, ControlBit3ChoosesThePatternTableOfSmallSprites) {
    set_solid_tile(0x1010, 2);
    for (int control : {0x00, 0x08}) {
        set_control(static_cast<uint8_t>(control));
        set_sprite(0, 10, 1, FRONT, 10);
        render_sprites(0, 240, 0);
        EXPECT_EQ(pixel(12, 12), control ? 18 : 17) << "control " << control;
    }
}

TEST_F(SpriteTest, TheLowerNumberedSpriteIsOnTop) {
    set_sprite(5, 19, 1, FRONT | 3, 24);
    set_sprite(1, 19, 1, FRONT | 1, 20);
    render_sprites(0, 240, 0);
    EXPECT_EQ(pixel(20, 20), 16 + 4 + 1);
    EXPECT_EQ(pixel(27, 20), 16 + 4 + 1);  // overlap: sprite 1 wins
    EXPECT_EQ(pixel(28, 20), 16 + 12 + 1);
}

TEST_F(SpriteTest, TransparentSpritePixelsLeaveWhatIsBelow) {
    const int stripes[8] = {1, 0, 1, 0, 1, 0, 1, 0};
    for (int row = 0; row < 8; row++) set_pattern_row(0x0040, row, stripes);  // tile 4
    set_sprite(2, 20, 1, FRONT | 2, 20);
    set_sprite(0, 20, 4, FRONT, 20);
    render_sprites(0, 240, 0);
    EXPECT_EQ(pixel(20, 23), 17);
    EXPECT_EQ(pixel(21, 23), 16 + 8 + 1);
}

// The three passes of a span: behind-sprites, background, front sprites.
class SpanTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        // Background tile 0: transparent columns 0-3, colour 2 in columns 4-7, over the whole screen.
        const int half[8] = {0, 0, 0, 0, 2, 2, 2, 2};
        for (int row = 0; row < 8; row++) set_pattern_row(0x0000, row, half);
        set_mask(0x1E);
    }
};

TEST_F(SpanTest, BehindSpritesShowOnlyWhereTheBackgroundIsTransparent) {
    set_sprite(0, 39, 1, BEHIND | 1, 8);
    render_span(0, 239, 0, 0);
    for (int x = 8; x < 12; x++) EXPECT_EQ(pixel(x, 40), 16 + 4 + 1) << x;
    for (int x = 12; x < 16; x++) EXPECT_EQ(pixel(x, 40), 2) << x;
    EXPECT_EQ(pixel(0, 40), 0);  // backdrop
}

TEST_F(SpanTest, ColourZeroOfAnotherBackgroundPaletteCoversBehindSprites) {
    uint8_t* table = nametable_slots[0];
    std::fill(table + 960, table + 1024, 0x55);  // palette 1 everywhere
    set_sprite(0, 39, 1, BEHIND, 8);
    render_span(0, 239, 0, 0);
    EXPECT_EQ(pixel(8, 40), 4);
    EXPECT_EQ(pixel(12, 40), 6);
}

TEST_F(SpanTest, AFrontSpriteCoversABehindSpriteWhateverTheirNumbers) {
    set_sprite(0, 39, 1, BEHIND | 1, 8);
    set_sprite(9, 39, 1, FRONT | 3, 8);
    render_span(0, 239, 0, 0);
    for (int x = 8; x < 16; x++) EXPECT_EQ(pixel(x, 40), 16 + 12 + 1) << x;
}

// What each mask bit shows: bit 1 the background and bit 2 the sprites in the leftmost eight columns, bit
// 3 the background and bit 4 the sprites (with the background off, the sprites behind it show over the
// backdrop), and bit 0 every colour in grey (its pixels move to the entries 32 up).
TEST_F(SpanTest, TheMaskBitsChooseWhatShows) {
    set_sprite(0, 39, 1, BEHIND | 1, 0);  // lines 40-47, columns 0-7
    set_sprite(1, 59, 1, FRONT | 2, 0);   // lines 60-67, columns 0-7
    set_sprite(2, 79, 1, FRONT | 3, 16);  // lines 80-87, columns 16-23
    constexpr int BEHIND_SPRITE = 16 + 4 + 1, FRONT_SPRITE = 16 + 8 + 1, RIGHT_SPRITE = 16 + 12 + 1, TILE = 2;
    struct Probe {
        int x, line;
    } probes[] = {
        {1, 40},    // behind sprite, transparent background
        {5, 40},    // behind sprite, background colour 2
        {5, 60},    // front sprite over the background, left columns
        {5, 100},   // background, left columns
        {12, 100},  // background
        {20, 80},   // front sprite past the left columns
    };
    struct Case {
        uint8_t mask;
        int values[6];  // at each probe
    } cases[] = {
        {0x1E, {BEHIND_SPRITE, TILE, FRONT_SPRITE, TILE, TILE, RIGHT_SPRITE}},
        {0x18, {0, 0, 0, 0, TILE, RIGHT_SPRITE}},
        {0x1A, {0, TILE, TILE, TILE, TILE, RIGHT_SPRITE}},
        {0x1C, {BEHIND_SPRITE, BEHIND_SPRITE, FRONT_SPRITE, 0, TILE, RIGHT_SPRITE}},
        {0x14, {BEHIND_SPRITE, BEHIND_SPRITE, FRONT_SPRITE, 0, 0, RIGHT_SPRITE}},
        {0x10, {0, 0, 0, 0, 0, RIGHT_SPRITE}},
        {0x0A, {0, TILE, TILE, TILE, TILE, TILE}},
        {0x00, {0, 0, 0, 0, 0, 0}},
        {0x1F, {32 + BEHIND_SPRITE, 32 + TILE, 32 + FRONT_SPRITE, 32 + TILE, 32 + TILE, 32 + RIGHT_SPRITE}},
        {0x01, {32, 32, 32, 32, 32, 32}},
    };
    for (const Case& c : cases) {
        fill_frame(UNTOUCHED);
        set_mask(c.mask);
        render_span(0, 239, 0, 0);
        for (int probe = 0; probe < 6; probe++) {
            EXPECT_EQ(pixel(probes[probe].x, probes[probe].line), c.values[probe])
                << "mask " << int(c.mask) << " at " << probes[probe].x << ", " << probes[probe].line;
        }
    }
    set_mask(0x0E);
    fill_frame(UNTOUCHED);
    render_sprites(0, 240, 0);
    render_sprites(0, 240, 1);
    EXPECT_TRUE(lines_drawn().empty());
}

TEST_F(SpanTest, ASpanRedrawsItsOwnLinesOnly) {
    set_mask(0x00);
    render_span(10, 20, 0, 0);
    EXPECT_EQ(lines_drawn(), (std::set<int>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
    for (int x = 0; x < 256; x++) EXPECT_EQ(pixel(x, 15), 0);
    fill_frame(UNTOUCHED);
    render_span(240, 239, 0, 0);  // first past last: the line-239 span after a scroll write
    render_span(21, 20, 0, 0);
    EXPECT_TRUE(lines_drawn().empty());
}

// The console has room for eight sprites a line: it keeps the lowest-numbered ones whose rows cover the
// line, whatever their priority, and leaves the others out of that line only.
TEST_F(SpriteTest, ALineShowsTheEightLowestNumberedSpritesOnIt) {
    struct Placed {
        int number, y, attributes;
    };
    struct Case {
        const char* name;
        int control;
        std::vector<Placed> placed;
        int line;
        std::set<int> shown;
    };
    auto row = [](int first_number, int count, int y) {
        std::vector<Placed> placed;
        for (int number = first_number; number < first_number + count; number++)
            placed.push_back({number, y, FRONT});
        return placed;
    };
    auto with = [](std::vector<Placed> placed, Placed more) {
        placed.push_back(more);
        return placed;
    };
    const std::set<int> first_eight = {0, 1, 2, 3, 4, 5, 6, 7};
    const Case cases[] = {
        {"eight fit", 0x00, row(0, 8, 50), 51, first_eight},
        {"the ninth is left out", 0x00, row(0, 9, 50), 51, first_eight},
        {"the lowest numbers present win", 0x00, row(3, 12, 50), 58, {3, 4, 5, 6, 7, 8, 9, 10}},
        {"a ninth on the shared lines only", 0x00, with(row(0, 8, 50), {8, 54, FRONT}), 55, first_eight},
        {"below the others it shows", 0x00, with(row(0, 8, 50), {8, 54, FRONT}), 59, {8}},
        {"tall sprites share more lines", 0x20, with(row(0, 8, 50), {8, 60, FRONT}), 61, first_eight},
        {"a sprite behind the background takes a place", 0x00, with(row(1, 8, 50), {0, 50, BEHIND}), 51,
         first_eight},
    };
    for (const Case& c : cases) {
        for (int number = 0; number < 64; number++) set_sprite(number, 0xF8, 1, FRONT, 0);
        set_control(static_cast<uint8_t>(c.control));
        set_solid_tile(0x1000, 1);  // the halves of tall tile 1
        set_solid_tile(0x1010, 1);
        for (const Placed& placed : c.placed)
            set_sprite(placed.number, placed.y, 1, placed.attributes, 8 * placed.number);
        fill_frame(UNTOUCHED);
        render_sprites(0, 240, 1);
        render_sprites(0, 240, 0);
        std::set<int> shown;
        for (int number = 0; number < 32; number++) {
            if (pixel(8 * number + 3, c.line) != UNTOUCHED) shown.insert(number);
        }
        EXPECT_EQ(shown, c.shown) << c.name;
    }
}

// A game that splits its picture into bands may move its sprites or change their height between two
// bands, with nothing else said to the renderer: each band shows the sprites as the memory and the
// control register hold them when it is drawn.
TEST_F(SpriteTest, EachBandShowsTheSpritesAsTheyAreWhenItIsDrawn) {
    set_solid_tile(0x0020, 2);  // tile 2, and the halves of tall tile 2
    set_solid_tile(0x0030, 2);
    struct Step {
        int first, end, y, control, rows;
    } steps[] = {
        {0, 100, 39, 0x00, 8},      // lines 40-47
        {100, 180, 149, 0x00, 8},   // moved: lines 150-157
        {100, 180, 149, 0x20, 16},  // the same memory, tall: lines 150-165
        {0, 40, 19, 0x20, 16},      // lines 20-35
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message()
                     << "lines " << step.first << "-" << step.end - 1 << ", control " << step.control);
        fill_frame(UNTOUCHED);
        set_control(static_cast<uint8_t>(step.control));
        set_sprite(5, step.y, 2, FRONT, 60);
        render_sprites(step.first, step.end, 0);
        std::set<int> lines, expected;
        for (int line = step.first; line < step.end; line++) {
            if (pixel(63, line) != UNTOUCHED) lines.insert(line);
        }
        for (int row = 0; row < step.rows; row++) expected.insert(step.y + 1 + row);
        EXPECT_EQ(lines, expected);
    }
}
