// The sound unit: two pulse channels, triangle, noise and the delta-modulation sample channel. Register
// writes are queued with their CPU cycle time and applied by the sample generator when its clock reaches
// them.
//
// Fixed point throughout: periods and phases are CPU cycles x 65536 (16.16) in signed 32-bit integers;
// one volume step of an output level is 256; the hardware's 60, 120 and 240 Hz timers are counted in
// output samples through the derived tables below.
#pragma once

#include <cstdint>

constexpr int APU_QUEUE_SIZE = 4096;
constexpr int APU_CHANNEL_SOURCES = 6;  // square 0, square 1, triangle, noise, DMC, extension

struct ApuSquare {
    uint8_t regs[4];       // last values written to the channel's four registers
    uint8_t enabled;       // set and cleared through $4015
    int32_t phase;         // 16.16
    int32_t period;        // (timer + 1) x 65536
    int32_t output;        // current output level
    uint8_t fixed_volume;  // 1 = constant volume, 0 = envelope
    uint8_t hold;          // 1 = length counter halted and envelope looping
    uint8_t volume;        // constant volume 0-15
    int32_t sweep_phase;   // countdown, lowered by 2 per sample
    int32_t sweep_delay;   // added to sweep_phase on each sweep step
    uint8_t sweep_on;
    uint8_t sweep_shift;   // 0-7
    uint8_t sweep_negate;  // 1 = the sweep shortens the period
    int32_t period_limit;  // largest period (16.16) that still sounds while sweep_negate is 0
    int32_t env_phase;     // countdown, lowered by 4 per sample
    int32_t env_delay;     // added to env_phase on each envelope step
    uint8_t env_count;     // 0-15, counts up; the envelope level is 15 - env_count
    int32_t length;        // remaining length in samples; 0 silences the channel
    uint8_t step;          // duty sequencer position 0-15
    int32_t duty;          // sequencer steps below it are high
};

struct ApuTriangle {
    uint8_t regs[3];  // values written to $4008, $400A, $400B
    uint8_t enabled;
    int32_t period;  // (timer + 1) x 65536
    int32_t phase;
    int32_t output;           // a running level
    uint8_t step;             // 0-31
    uint8_t hold;             // bit 7 of $4008: the control flag
    uint8_t counter_started;  // counting has begun since the last $400B write
    int32_t write_latency;    // samples still to wait after a $400B write before counting begins
    int32_t length;           // samples
    int32_t linear;           // linear counter in samples
};

struct ApuNoise {
    uint8_t regs[3];  // $400C, $400E, $400F
    uint8_t enabled;
    int32_t period;  // 16.16
    int32_t phase;
    int32_t output;
    int32_t env_phase;
    int32_t env_delay;
    uint8_t env_count;
    uint8_t fixed_volume;
    uint8_t hold;
    uint8_t volume;
    int32_t length;  // samples
    uint8_t tap;     // feedback tap mask: 0x02 normally, 0x40 in short mode
};

struct ApuDmc {
    uint8_t regs[4];  // $4010-$4013; regs[1] is also the 7-bit delta counter
    uint8_t enabled;  // status bit 4
    int32_t period;   // CPU cycles per bit x 65536
    int32_t phase;
    int32_t output;
    int32_t address;  // CPU address of the next sample byte
    int32_t start_address;
    int32_t bits_left;  // sample bits still to play; 0 = idle
    int32_t start_bits;
    uint8_t current_byte;
    uint8_t looping;
    uint8_t irq_enabled;
    uint8_t irq_flag;  // status bit 7
};

struct ApuWriteEvent {
    uint32_t time;     // machine_cycles when the write was made
    uint32_t address;  // CPU address
    uint8_t value;
};

// An extra sound source (the boards of some cartridges carry one).
struct ApuExtension {
    void (*init)();        // called by apu_set_extension
    void (*shutdown)();    // called by apu_destroy
    void (*reset)();       // called at the end of apu_reset
    int32_t (*process)();  // one output sample's level, added to the channels' sum
};

struct Apu {
    ApuSquare square[2];                  // $4000-$4003 and $4004-$4007
    ApuTriangle triangle;                 // $4008-$400B
    ApuNoise noise;                       // $400C-$400F
    ApuDmc dmc;                           // $4010-$4013
    ApuWriteEvent queue[APU_QUEUE_SIZE];  // ring of pending register writes
    int32_t queue_head;                   // where the next write is stored
    int32_t queue_tail;                   // the oldest write not yet applied; empty when equal to queue_head
    uint32_t frame_start_cycles;          // machine_cycles of the first sample of the next frame
    uint8_t* last_buffer;                 // the sample buffer most recently passed to apu_process
    int32_t samples_per_frame;
    uint8_t channel_mix[APU_CHANNEL_SOURCES];  // 1 = the source is mixed
    int32_t filter_mode;                       // 0 none, 1 two-tap average, anything else weighted average
    int32_t cycle_rate;                        // CPU cycles per output sample, 16.16
    int32_t sample_rate;
    int32_t sample_bits;   // 16: signed 16-bit output; anything else: unsigned 8-bit
    int32_t refresh_rate;  // video frames per second
    ApuExtension* extension;
};

// ---- Tables -----------------------------------------------------------------------------------------------
// In 1/60 s, indexed by the written value >> 3 (entry 4 is 19, as the hardware's table has it).
extern const uint8_t length_counts[32];
extern const int32_t sweep_limits[8];     // indexed by sweep shift, in timer units
extern const int32_t noise_periods[16];   // CPU cycles
extern const int32_t dmc_periods[16];     // CPU cycles per bit
extern const int32_t duty_thresholds[4];  // high steps out of 16

// Rebuilt by every apu_create from its samples_per_frame, shared by the whole sound unit.
extern int32_t envelope_delays[16];  // samples_per_frame x (i + 1)
extern int32_t length_samples[32];   // samples_per_frame x length_counts[i]
extern int32_t linear_samples[128];  // samples_per_frame x i / 4

// The noise shift register and the previous unfiltered mix: they live for the whole program and survive
// every reset.
extern int32_t noise_shift;
extern int32_t filter_memory;

// ---- Operations (on the current Apu, except apu_destroy and apu_set_extension) --------------------------
// Returns null when the record cannot be allocated or the rates give no whole sample per frame.
Apu* apu_create(int32_t sample_rate, int32_t refresh_rate, int32_t sample_bits);
void apu_destroy(Apu* apu);
void apu_reset();
uint8_t apu_read(uint32_t address);
void apu_write(uint32_t address, uint8_t value);
void apu_apply_write(uint32_t address, uint8_t value);
// Fills `count` samples of one frame into `buffer`, applying the queued writes as their time comes.
void apu_process(uint8_t* buffer, int32_t count);

void apu_set_filter(int32_t mode);
void apu_set_channel_mix(int32_t channel, uint8_t on);
void apu_set_extension(Apu* apu, ApuExtension* extension);
int32_t apu_get_cycle_rate();
Apu* apu_get_current();
void apu_set_current(Apu* apu);
void apu_get_output_info(uint8_t** buffer, int32_t* samples, int32_t* bits);

// One output sample of each channel.
int32_t apu_square_sample(ApuSquare& square);
int32_t apu_triangle_sample(ApuTriangle& triangle);
int32_t apu_noise_sample(ApuNoise& noise);
int32_t apu_dmc_sample(ApuDmc& dmc);

// The next `count` samples of each channel, added into mix[0] to mix[count - 1].
void apu_square_add(ApuSquare& square, int32_t* mix, int32_t count);
void apu_triangle_add(ApuTriangle& triangle, int32_t* mix, int32_t count);
void apu_noise_add(ApuNoise& noise, int32_t* mix, int32_t count);
void apu_dmc_add(ApuDmc& dmc, int32_t* mix, int32_t count);
