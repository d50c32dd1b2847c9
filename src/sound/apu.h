// The sound unit: two pulse channels, triangle, noise and the delta-modulation sample channel. Register
// writes are queued with their CPU cycle time and applied by the sample generator when its clock reaches
// them.
#pragma once

#include <cstdint>

struct Apu;  // defined with its channel records by the sound unit

Apu* apu_create(int32_t sample_rate, int32_t refresh_rate, int32_t sample_bits);
void apu_destroy(Apu* apu);
void apu_reset();
uint8_t apu_read(uint32_t address);
void apu_write(uint32_t address, uint8_t value);
void apu_apply_write(uint32_t address, uint8_t value);
// Fills `count` samples of one frame into `buffer`, applying the queued writes as their time comes.
void apu_process(uint8_t* buffer, int32_t count);
