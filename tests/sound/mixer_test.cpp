#include "sound_fixture.h"

namespace {

// An extension source that plays a scripted list of levels and counts its calls.
struct ScriptedSource {
    std::vector<int32_t> levels;
    size_t next = 0;
    int init_calls = 0;
    int reset_calls = 0;
    int shutdown_calls = 0;
};
ScriptedSource source;

ApuExtension scripted_extension = {
    [] { ++source.init_calls; },
    [] { ++source.shutdown_calls; },
    [] { ++source.reset_calls; },
    []() -> int32_t { return source.next < source.levels.size() ? source.levels[source.next++] : 0; },
};

class Mixer : public SoundTest {
protected:
    // Only the extension is mixed; the channels stand still.
    void mix_only_extension(std::vector<int32_t> levels, int32_t filter_mode, int32_t bits) {
        apu_destroy(apu);
        apu = apu_create(44100, 60, bits);
        ASSERT_NE(apu, nullptr);
        source = ScriptedSource{std::move(levels)};
        apu_set_extension(apu, &scripted_extension);
        for (int channel = 0; channel < 5; ++channel) apu_set_channel_mix(channel, 0);
        apu_set_filter(filter_mode);
        filter_memory = 0;
    }

    void TearDown() override {
        if (apu != nullptr) apu->extension = nullptr;
        SoundTest::TearDown();
    }
};

TEST_F(Mixer, SixteenBitOutputIsDoubledClippedAndLittleEndian) {
    const std::vector<int32_t> levels = {20000, -20000, 1000, -1, 16383, 16384, 0};
    const std::vector<int32_t> expected = {32767, -32768, 2000, -2, 32766, 32767, 0};
    mix_only_extension(levels, 0, 16);
    std::vector<uint8_t> buffer(2 * levels.size());
    apu_process(buffer.data(), static_cast<int32_t>(levels.size()));
    for (size_t index = 0; index < levels.size(); ++index) {
        const int16_t stored = static_cast<int16_t>(buffer[2 * index] | (buffer[2 * index + 1] << 8));
        EXPECT_EQ(stored, expected[index]) << "level " << levels[index];
    }
}

TEST_F(Mixer, EightBitOutputIsUnsignedAroundHex80) {
    const std::vector<int32_t> levels = {0, -1, 127, 128, -128, 20000, -20000};
    const std::vector<uint8_t> expected = {0x80, 0x7F, 0x80, 0x81, 0x7F, 0xFF, 0x00};
    mix_only_extension(levels, 0, 8);
    std::vector<uint8_t> buffer(levels.size());
    apu_process(buffer.data(), static_cast<int32_t>(levels.size()));
    for (size_t index = 0; index < levels.size(); ++index)
        EXPECT_EQ(buffer[index], expected[index]) << "level " << levels[index];
}

TEST_F(Mixer, FilterModesBlendWithThePreviousUnfilteredSum) {
    const struct {
        int32_t mode;
        std::vector<int32_t> expected;  // stored 16-bit values for levels 1000, 3000, -1000
    } cases[] = {
        {0, {2000, 6000, -2000}},
        {1, {1000, 4000, 2000}},  // (s + p) / 2, doubled
        {2, {1500, 5000, 0}},     // (3s + p) / 4, doubled
        {7, {1500, 5000, 0}},
    };
    for (const auto& test_case : cases) {
        mix_only_extension({1000, 3000, -1000}, test_case.mode, 16);
        std::vector<uint8_t> buffer(6);
        apu_process(buffer.data(), 3);
        for (size_t index = 0; index < 3; ++index) {
            const int16_t stored = static_cast<int16_t>(buffer[2 * index] | (buffer[2 * index + 1] << 8));
            EXPECT_EQ(stored, test_case.expected[index]) << "mode " << test_case.mode << " sample " << index;
        }
    }
}

TEST_F(Mixer, ExtensionHooksFollowTheUnitsLifecycle) {
    mix_only_extension({}, 1, 8);
    EXPECT_EQ(source.init_calls, 1);
    apu_reset();
    EXPECT_EQ(source.reset_calls, 1);
    apu_set_channel_mix(5, 0);
    source.levels = {30000};
    std::vector<uint8_t> buffer(1);
    apu_process(buffer.data(), 1);
    EXPECT_EQ(source.next, 0u) << "an unmixed extension is not asked";
    EXPECT_EQ(buffer[0], 0x80);
    apu_destroy(apu);
    apu = nullptr;
    EXPECT_EQ(source.shutdown_calls, 1);
}

TEST_F(Mixer, UnmixedChannelsAreNotStepped) {
    apply({{0x4015, 0x01}, {0x4000, 0x1F}, {0x4002, 0x80}, {0x4003, 0x08}});
    apu_set_channel_mix(0, 0);
    const int32_t length = apu->square[0].length;
    std::vector<uint8_t> buffer(735);
    apu_process(buffer.data(), 735);
    EXPECT_EQ(apu->square[0].length, length);
    apu_set_channel_mix(0, 1);
    apu_process(buffer.data(), 735);
    EXPECT_EQ(apu->square[0].length, length - 735);
}

TEST_F(Mixer, AnEmptyFrameStillRecordsTheBufferAndTheTime) {
    uint8_t untouched = 0x55;
    machine_cycles = 4242;
    apu_process(&untouched, 0);
    EXPECT_EQ(untouched, 0x55);
    uint8_t* buffer = nullptr;
    int32_t samples = 0;
    int32_t bits = 0;
    apu_get_output_info(&buffer, &samples, &bits);
    EXPECT_EQ(buffer, &untouched);
    EXPECT_EQ(samples, 735);
    EXPECT_EQ(bits, 8);
    EXPECT_EQ(apu->frame_start_cycles, 4242u);
}

TEST_F(Mixer, SilenceIsHex80AndAPulseSwingsAroundIt) {
    std::vector<uint8_t> frame = process(735);
    for (int index = 0; index < 735; ++index) ASSERT_EQ(frame[index], 0x80) << index;
    apu_write(0x4015, 0x01);
    apu_write(0x4000, 0xBF);
    apu_write(0x4002, 0xFD);
    apu_write(0x4003, 0x08);
    frame = process(735);
    const auto [low, high] = std::minmax_element(frame.begin(), frame.begin() + 735);
    EXPECT_LT(*low, 0x80);
    EXPECT_GT(*high, 0x80);
}

}  // namespace

namespace {

// A channel that falls silent inside a block goes on fading there: the block adds exactly what the
// channel's samples give one by one, whether it stops sounding on the way or was silent from the start.
template <typename Channel>
void expect_block_equals_samples(const char* name, const Channel& start,
                                 void (*add)(Channel&, int32_t*, int32_t), int32_t (*sample)(Channel&)) {
    constexpr int32_t count = 700;
    const int32_t shift_before = noise_shift;
    Channel in_block = start;
    std::vector<int32_t> mix(count, 5);
    add(in_block, mix.data(), count);
    const int32_t shift_after_block = noise_shift;
    noise_shift = shift_before;
    Channel one_by_one = start;
    for (int32_t index = 0; index < count; ++index) {
        ASSERT_EQ(mix[index], 5 + sample(one_by_one)) << name << ", sample " << index;
    }
    EXPECT_EQ(in_block.output, one_by_one.output) << name;
    EXPECT_EQ(shift_after_block, noise_shift) << name;
}

}  // namespace

TEST_F(Mixer, AChannelFallingSilentInABlockFadesAsItsSamplesDo) {
    // Every channel sounding: pulse 1 with a constant volume, triangle, noise, and a looping DMC sample.
    apply({{0x4015, 0x1F},
           {0x4000, 0x3F},
           {0x4002, 0x40},
           {0x4003, 0x08},
           {0x4008, 0xFF},
           {0x400A, 0x80},
           {0x400B, 0x08},
           {0x400C, 0x3F},
           {0x400E, 0x02},
           {0x400F, 0x08},
           {0x4010, 0x4F},
           {0x4012, 0x00},
           {0x4013, 0x04}});
    std::fill(memory.begin() + 0xC000, memory.begin() + 0xC100, 0xF0);
    std::vector<uint8_t> buffer(2000);
    apu_process(buffer.data(), 300);  // into the sound, with the triangle's counters started

    ApuSquare square = apu->square[0];
    ASSERT_GT(square.length, 0);
    for (int32_t length : {square.length, 1, 350}) {
        square.length = length;
        expect_block_equals_samples("pulse", square, apu_square_add, apu_square_sample);
    }
    square.enabled = 0;
    for (int32_t output : {0, 90, 127, 128, 3000, -1, -3000}) {
        square.output = output;
        expect_block_equals_samples("silent pulse", square, apu_square_add, apu_square_sample);
    }

    ApuTriangle triangle = apu->triangle;
    ASSERT_GT(triangle.length, 0);
    for (int32_t length : {1, 350}) {
        triangle.length = length;
        expect_block_equals_samples("triangle", triangle, apu_triangle_add, apu_triangle_sample);
    }
    ApuNoise noise = apu->noise;
    ASSERT_GT(noise.length, 0);
    for (int32_t length : {1, 350}) {
        noise.length = length;
        expect_block_equals_samples("noise", noise, apu_noise_add, apu_noise_sample);
    }
    noise.enabled = 0;
    noise.output = -2500;
    expect_block_equals_samples("silent noise", noise, apu_noise_add, apu_noise_sample);

    ApuDmc dmc = apu->dmc;
    ASSERT_GT(dmc.bits_left, 0);
    dmc.looping = 0;
    dmc.irq_enabled = 0;
    dmc.bits_left = 50;
    expect_block_equals_samples("DMC to its end", dmc, apu_dmc_add, apu_dmc_sample);
    dmc.bits_left = 0;
    dmc.output = 4000;
    expect_block_equals_samples("idle DMC", dmc, apu_dmc_add, apu_dmc_sample);
}
