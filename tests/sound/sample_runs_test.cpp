// The channels' block loop adds the samples between two changes of a channel's level as one run: each
// block it adds must be the channel made sample by sample, and leave the channel where that leaves it.
#include <functional>
#include <string>

#include "sound_fixture.h"

namespace {

using Writes = std::vector<std::pair<uint32_t, uint8_t>>;

// Where a channel is: its timer, its held level, its sequencer and what else it moves on (the noise's
// shift register, the DMC's sample address).
struct Position {
    int32_t phase;
    int32_t output;
    int32_t step;
    int32_t other;
    bool operator==(const Position&) const = default;
};

class SampleRuns : public SoundTest {
protected:
    // Adds blocks of `lengths` samples to a mix through the block loop, each checked against the same
    // block made sample by sample from the same channel; after each block the next writes of `between`
    // are made, in turn.
    template <typename Channel>
    void expect_blocks_match(const std::string& what, Channel& channel, const std::vector<Writes>& between,
                             void (*add)(Channel&, int32_t*, int32_t), int32_t (*sample)(Channel&),
                             int32_t weight, const std::function<Position(const Channel&)>& position) {
        const int32_t lengths[] = {1, 6, 41, 735, 1500, 3, 800};
        size_t block = 0;
        for (const int32_t length : lengths) {
            const Channel before = channel;
            const int32_t shift_before = noise_shift;
            std::vector<int32_t> expected(static_cast<size_t>(length));
            for (int32_t& level : expected) level = weight * sample(channel);
            const Position stepped = position(channel);
            channel = before;
            noise_shift = shift_before;
            std::vector<int32_t> mix(static_cast<size_t>(length), 0);
            add(channel, mix.data(), length);
            EXPECT_EQ(mix, expected) << what << ", block of " << length;
            EXPECT_TRUE(position(channel) == stepped) << what << ", after a block of " << length;
            if (between.empty()) continue;
            for (const auto& [address, value] : between[block++ % between.size()])
                apu_apply_write(address, value);
        }
    }

    void start(const Writes& writes) {
        apu_reset();
        noise_shift = 0x4000;
        for (const auto& [address, value] : writes) apu_apply_write(address, value);
    }
};

Position square_position(const ApuSquare& square) { return {square.phase, square.output, square.step, 0}; }

TEST_F(SampleRuns, PulsesAtEveryDutyAndTimerAsSampleBySample) {
    const struct {
        const char* what;
        Writes start;
        std::vector<Writes> between;
    } cases[] = {
        {"440 Hz, duty 1/8", {{0x4015, 0x01}, {0x4000, 0x3F}, {0x4002, 0xFD}, {0x4003, 0x09}}, {}},
        // A timer a little longer than a sample, and an envelope that lowers the volume after each block
        // while a level is held.
        {"timer $40, duty 3/4, decaying",
         {{0x4015, 0x01}, {0x4000, 0xC1}, {0x4002, 0x40}, {0x4003, 0x08}},
         {{{0x4017, 0x80}}}},
        // A timer shorter than a sample, moved past one after the first block and back after the next.
        {"timer $20 and $300, duty 1/2",
         {{0x4015, 0x01}, {0x4000, 0xBF}, {0x4002, 0x20}, {0x4003, 0x08}},
         {{{0x4002, 0x00}, {0x4003, 0x0B}}, {{0x4002, 0x20}, {0x4003, 0x08}}}},
        {"duty 1/4, constant volume changed between blocks",
         {{0x4015, 0x01}, {0x4000, 0x7F}, {0x4002, 0x80}, {0x4003, 0x09}},
         {{{0x4000, 0x75}}, {{0x4000, 0x7A}}}},
    };
    for (const auto& test_case : cases) {
        start(test_case.start);
        expect_blocks_match<ApuSquare>(test_case.what, apu->square[0], test_case.between, apu_square_add,
                                       apu_square_sample, 1, square_position);
    }
}

TEST_F(SampleRuns, TriangleNoiseAndDmcAsSampleBySample) {
    for (int index = 0; index < 17; ++index) memory[0xC000 + index] = static_cast<uint8_t>(0x3C + 37 * index);
    const struct {
        const char* what;
        Writes start;
        std::vector<Writes> between;
    } cases[] = {
        {"triangle timer $100", {{0x4015, 0x04}, {0x4008, 0xFF}, {0x400A, 0x00}, {0x400B, 0x09}}, {}},
        // Timers of one to four samples step at most once a sample; a shorter one several times.
        {"triangle timer $28", {{0x4015, 0x04}, {0x4008, 0xFF}, {0x400A, 0x28}, {0x400B, 0x08}}, {}},
        {"triangle timer $60", {{0x4015, 0x04}, {0x4008, 0xFF}, {0x400A, 0x60}, {0x400B, 0x08}}, {}},
        {"triangle timer $10", {{0x4015, 0x04}, {0x4008, 0xFF}, {0x400A, 0x10}, {0x400B, 0x08}}, {}},
        {"noise period 4", {{0x4015, 0x08}, {0x400C, 0x3F}, {0x400E, 0x04}, {0x400F, 0x08}}, {}},
        {"noise period 12, short", {{0x4015, 0x08}, {0x400C, 0x3F}, {0x400E, 0x8C}, {0x400F, 0x08}}, {}},
        {"noise of 96 cycles a step", {{0x4015, 0x08}, {0x400C, 0x3F}, {0x400E, 0x05}, {0x400F, 0x08}}, {}},
        {"noise of 8 cycles a step", {{0x4015, 0x08}, {0x400C, 0x3F}, {0x400E, 0x01}, {0x400F, 0x08}}, {}},
        // A period shortened below a sample while the phase left is longer than the new period, and
        // lengthened again.
        {"noise of 160 and 4 cycles a step, short",
         {{0x4015, 0x08}, {0x400C, 0x3F}, {0x400E, 0x87}, {0x400F, 0x08}},
         {{{0x400E, 0x80}}, {{0x400E, 0x87}}}},
        {"DMC rate 0, looping", {{0x4010, 0x40}, {0x4012, 0x00}, {0x4013, 0x01}, {0x4015, 0x10}}, {}},
        {"DMC rate 9, looping", {{0x4010, 0x49}, {0x4012, 0x00}, {0x4013, 0x01}, {0x4015, 0x10}}, {}},
        {"DMC rate 15, looping", {{0x4010, 0x4F}, {0x4012, 0x00}, {0x4013, 0x01}, {0x4015, 0x10}}, {}},
    };
    // At half the program's rate the shorter timers step several times a sample.
    for (const int32_t sample_rate : {44100, 22050})
        for (const auto& test_case : cases) {
            if (apu->sample_rate != sample_rate) {
                apu_destroy(apu);
                apu = apu_create(sample_rate, 60, 8);
                ASSERT_NE(apu, nullptr);
            }
            start(test_case.start);
            const std::string what =
                std::string(test_case.what) + " at " + std::to_string(sample_rate) + " Hz";
            if (what.starts_with("triangle"))
                expect_blocks_match<ApuTriangle>(
                    what, apu->triangle, test_case.between, apu_triangle_add, apu_triangle_sample,
                    TRIANGLE_WEIGHT, [](const ApuTriangle& triangle) {
                        return Position{triangle.phase, triangle.output, triangle.step, 0};
                    });
            else if (what.starts_with("noise"))
                expect_blocks_match<ApuNoise>(what, apu->noise, test_case.between, apu_noise_add,
                                              apu_noise_sample, NOISE_WEIGHT, [](const ApuNoise& noise) {
                                                  return Position{noise.phase, noise.output, 0, noise_shift};
                                              });
            else
                expect_blocks_match<ApuDmc>(
                    what, apu->dmc, test_case.between, apu_dmc_add, apu_dmc_sample, DMC_WEIGHT,
                    [](const ApuDmc& dmc) {
                        return Position{dmc.phase, dmc.regs[1], dmc.bits_remaining, dmc.address};
                    });
        }
}

// The runs are counted with multiplications instead of divisions: for the sample clock at every rate the
// program can be set to, and the lowest and highest, and for the pulses' shortest and longest periods,
// each dividend a run can hold gives the quotient.
TEST(ApuDivider, GivesTheQuotientOfEveryDividendBelow2To31) {
    std::vector<uint32_t> divisors = {9 * 65536, 0x800 * 65536, 1, 2, 3};
    for (const int32_t sample_rate : {60, 8000, 11025, 22050, 32000, 44100, 48000, 96000, 192000, 1789772}) {
        Apu* apu = apu_create(sample_rate, 60, 16);
        ASSERT_NE(apu, nullptr) << sample_rate;
        divisors.push_back(static_cast<uint32_t>(apu->cycle_rate));
        apu_destroy(apu);
    }
    for (const uint32_t divisor : divisors) {
        const ApuDivider divider(divisor);
        std::vector<uint32_t> dividends = {0, 1, divisor - 1, divisor, divisor + 1, 0x7FFFFFFFu};
        for (uint32_t multiple = 2; multiple < 0x7FFFFFFFu / divisor; multiple = multiple * 3 + 1)
            dividends.insert(dividends.end(),
                             {multiple * divisor - 1, multiple * divisor, multiple * divisor + 1});
        for (uint32_t dividend = 12345; dividend < 0x7F000000u; dividend += 0x00FEDCBAu)
            dividends.push_back(dividend);
        for (const uint32_t dividend : dividends)
            ASSERT_EQ(divider.quotient(dividend), dividend / divisor) << dividend << " / " << divisor;
    }
}

}  // namespace
