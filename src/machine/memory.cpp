// The machine's memories: the CPU's and the PPU's address spaces, sprite memory, the CPU's context and the
// sample buffer, allocated by machine_alloc.
#include "machine/machine.h"

uint8_t* CpuSpace = nullptr;
uint8_t* PpuSpace = nullptr;
uint8_t* SpriteRam = nullptr;
CpuContext* cpu_context_record = nullptr;
uint8_t* sample_buffer = nullptr;
