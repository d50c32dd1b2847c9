// The console's fixed tables.
#include "sound/apu.h"

const uint8_t length_counts[32] = {10, 254, 20, 2,  40, 4,  80, 6,  160, 8,  60, 10, 14, 12, 26, 14,
                                   12, 16,  24, 18, 48, 20, 96, 22, 192, 24, 72, 26, 16, 28, 32, 30};
// Multiplied by 65536 on use, so entries must stay below 4096 to keep periods under the 2^28
// add_channel relies on.
const int32_t noise_periods[16] = {4, 8, 16, 32, 64, 96, 128, 160, 202, 254, 380, 508, 762, 1016, 2034, 4068};
const int32_t dmc_periods[16] = {428, 380, 340, 320, 286, 254, 226, 214, 190, 160, 142, 128, 106, 84, 72, 54};
// High steps out of 16, so 4 gives a 25% duty cycle.
const int32_t duty_thresholds[4] = {2, 4, 8, 12};
