#include "machine/machine.h"

uint8_t* CpuSpace = nullptr;
uint8_t* PpuSpace = nullptr;
uint8_t* SpriteRam = nullptr;
CpuContext* cpu_context_record = nullptr;
uint8_t* sample_buffer = nullptr;
