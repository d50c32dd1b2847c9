// Rewind: the last ten seconds of play kept in memory as states, one every few frames, so that holding
// the rewind key walks the game back through them, newest first.
#pragma once

#include <cstddef>

// Frames between two kept states, and the play they cover.
constexpr int REWIND_INTERVAL_FRAMES = 3;
constexpr int REWIND_SECONDS = 10;
// The most states kept: REWIND_SECONDS of play and the state they start from.
constexpr int REWIND_STATES = REWIND_SECONDS * 60 / REWIND_INTERVAL_FRAMES + 1;
// The memory the states are kept in, taken once: the newest state whole and the older ones as their
// differences from the state after them. A game whose states differ by more than a few kilobytes every
// few frames keeps fewer than REWIND_STATES.
constexpr size_t REWIND_MEMORY_LIMIT = 4u << 20;

// Called once a frame while the game plays forward: keeps a state every REWIND_INTERVAL_FRAMES frames,
// the oldest giving way once REWIND_STATES are kept or their memory is full. The memory is taken once,
// at the first call.
void rewind_record_frame();
// Puts the newest kept state back into the machine and forgets it, unless it is the only one left.
// False when no state is kept.
bool rewind_step_back();
// Forgets every kept state: they belong to the game that was running.
void rewind_forget();
// The number of states kept now, the most that can be kept, the memory they are kept in, and how much of
// it the states kept now take.
int rewind_states_kept();
int rewind_capacity();
size_t rewind_memory_size();
size_t rewind_memory_used();
