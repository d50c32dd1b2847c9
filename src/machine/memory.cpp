#include "machine/machine.h"

uint8_t* CpuSpace = nullptr;
uint8_t* PpuSpace = nullptr;
uint8_t* SpriteRam = nullptr;
CpuContext* cpu_context_record = nullptr;
uint8_t* sample_buffer = nullptr;

int LINES_PER_FRAME = 262;
uint32_t machine_cycles = 0;
int quit_requested = 0;
uint8_t menu_visible = 0;

int current_line = 0;
int span_start = 0;
int span_scroll_address = 0;
int span_fine_x = 0;
int skip_counter = 0;
int sprite0_line = 0;
int vertical_blank_nmi_due = 0;
