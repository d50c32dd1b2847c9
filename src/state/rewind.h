// Rewind: the last ten seconds of play kept in memory as states, one every few frames, so that holding
// the rewind key walks the game back through them, newest first.
#pragma once

#include <cstddef>

// Frames between two kept states, and the play they cover.
constexpr int REWIND_INTERVAL_FRAMES = 3;
constexpr int REWIND_SECONDS = 10;
// The states together never take more than this.
constexpr size_t REWIND_MEMORY_LIMIT = 32u << 20;

// Called once a frame while the game plays forward: keeps a state every REWIND_INTERVAL_FRAMES frames,
// the oldest giving way once REWIND_SECONDS are kept. The memory is taken once, at the first call.
void rewind_record_frame();
// Puts the newest kept state back into the machine and forgets it, unless it is the only one left.
// False when no state is kept.
bool rewind_step_back();
// Forgets every kept state: they belong to the game that was running.
void rewind_forget();
// The number of states kept now, the most that can be kept, and the memory they are kept in.
int rewind_states_kept();
int rewind_capacity();
size_t rewind_memory_size();
