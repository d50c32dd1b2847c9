// The machine as a whole: its memories, power-on, the main loop and the scanline scheduler.
#pragma once

#include <cstdint>

#include "cpu/cpu.h"

constexpr int CYCLES_PER_LINE = 113;
extern int LINES_PER_FRAME;  // 262; established by config_load before the machine runs
constexpr int SAMPLE_RATE = 44100;
constexpr int SAMPLES_PER_FRAME = 735;
constexpr int SAMPLE_BITS = 16;  // signed 16-bit samples
// The line whose step ends the visible picture: the last band is drawn and the frame shown.
constexpr int LAST_VISIBLE_LINE = 239;
// The line whose step starts vertical blank: the frame's sound, the joypads and the NMI.
constexpr int VERTICAL_BLANK_LINE = 243;

constexpr int CPU_SPACE_SIZE = 0x10000;
constexpr int PPU_SPACE_SIZE = 0x4000;
constexpr int SPRITE_RAM_SIZE = 256;

// The machine's memories, allocated by machine_alloc (null before).
extern uint8_t* CpuSpace;   // the CPU's address space $0000-$FFFF
extern uint8_t* PpuSpace;   // the PPU's address space $0000-$3FFF
extern uint8_t* SpriteRam;  // 64 sprites of 4 bytes
extern CpuContext* cpu_context_record;
extern uint8_t* sample_buffer;  // SAMPLES_PER_FRAME * 8 bytes: room for a frame of 16-bit samples

extern uint32_t machine_cycles;  // CPU cycles since power-on
extern int quit_requested;
extern uint8_t menu_visible;

// Scheduler state.
extern int current_line;
extern int span_start;
extern int span_scroll_address;  // the scroll address (scroll_address.h) of line span_start
extern int span_fine_x;
extern int skip_counter;
extern int sprite0_line;  // the line of sprite 0's top row, taken at line 0
// Set by the step that starts vertical blank: the next slice takes the NMI a few cycles in.
extern int vertical_blank_nmi_due;

int machine_alloc();
int machine_power_on();
void machine_reset();
void machine_run();
// The CPU's slice of one line. It is cut where the picture unit acts between two instructions: the
// vertical-blank NMI, an NMI raised by a $2000 write, the cycles sprite DMA takes.
void machine_run_slice();
// Called by register writes during the slice: the NMI is taken before the CPU's next instruction.
void slice_raise_nmi();
// Called by register writes during the slice: the CPU loses these cycles, from this slice and the next.
void slice_take_cycles(uint32_t cycles);
// Drops what the slices still owe to a machine that powers on or is reset, and forgets a reported stop of
// the CPU.
void slice_requests_clear();
// The CPU cycle now: machine_cycles and what the running slice has spent so far (from a register
// handler, up to the instruction making the access).
uint32_t machine_cycle_now();
void scanline_step();
void machine_shutdown();
