#include "sound/apu.h"

const uint8_t length_counts[32] = {5, 127, 10, 1, 19, 2,  40, 3,  80, 4,  30, 5,  7, 6,  13, 7,
                                   6, 8,   12, 9, 24, 10, 48, 11, 96, 12, 36, 13, 8, 14, 16, 15};
const int32_t sweep_limits[8] = {0x3FF, 0x555, 0x666, 0x71C, 0x787, 0x7C1, 0x7E0, 0x7F0};
const int32_t noise_periods[16] = {4, 8, 16, 32, 64, 96, 128, 160, 202, 254, 380, 508, 762, 1016, 2034, 4068};
const int32_t dmc_periods[16] = {428, 380, 340, 320, 286, 254, 226, 214, 190, 160, 142, 128, 106, 85, 72, 54};
const int32_t duty_thresholds[4] = {2, 4, 8, 12};

int32_t envelope_delays[16];
int32_t length_samples[32];
int32_t linear_samples[128];

void apu_build_tables(int32_t samples_per_frame) {
    for (int i = 0; i < 16; ++i) envelope_delays[i] = samples_per_frame * (i + 1);
    for (int i = 0; i < 32; ++i) length_samples[i] = samples_per_frame * length_counts[i];
    for (int i = 0; i < 128; ++i) linear_samples[i] = samples_per_frame * i / 4;
}
