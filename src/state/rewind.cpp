// The rewind states live in a ring of buffers made once, each with room for a whole state file, so that
// keeping a state every few frames takes nothing from the heap while the game runs.
#include "state/rewind.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "state/state.h"

namespace {

constexpr int WANTED_STATES = REWIND_SECONDS * 60 / REWIND_INTERVAL_FRAMES + 1;
// Room beyond the first state's size for extension fields that grow later in the run.
constexpr size_t SLOT_SLACK = 4096;

struct RewindRing {
    std::vector<std::vector<uint8_t>> slots;
    int newest = -1;  // the slot of the newest state
    int kept = 0;
    int frames_since_kept = 0;
};

RewindRing ring;

bool make_ring() {
    std::vector<uint8_t> first;
    if (!state_capture(first)) return false;
    size_t room = first.size() + SLOT_SLACK;
    int count = static_cast<int>(std::min<size_t>(WANTED_STATES, REWIND_MEMORY_LIMIT / room - 1));
    ring.slots.resize(count);
    for (std::vector<uint8_t>& slot : ring.slots) slot.reserve(room);
    return true;
}

}  // namespace

void rewind_record_frame() {
    if (++ring.frames_since_kept < REWIND_INTERVAL_FRAMES && ring.kept > 0) return;
    if (ring.slots.empty() && !make_ring()) return;
    int slot = (ring.newest + 1) % static_cast<int>(ring.slots.size());
    if (!state_capture(ring.slots[slot])) return;
    ring.newest = slot;
    ring.kept = std::min(ring.kept + 1, static_cast<int>(ring.slots.size()));
    ring.frames_since_kept = 0;
}

bool rewind_step_back() {
    if (ring.kept == 0) return false;
    const std::vector<uint8_t>& state = ring.slots[ring.newest];
    state_restore(state.data(), state.size());
    // The oldest state stays: holding the key on keeps the game there rather than letting it run on.
    if (ring.kept > 1) {
        int count = static_cast<int>(ring.slots.size());
        ring.newest = (ring.newest + count - 1) % count;
        ring.kept--;
    }
    // Play resumes from the restored state: the next state is kept a whole interval later.
    ring.frames_since_kept = 0;
    return true;
}

void rewind_forget() {
    ring.newest = -1;
    ring.kept = 0;
    ring.frames_since_kept = 0;
}

int rewind_states_kept() { return ring.kept; }

int rewind_capacity() { return static_cast<int>(ring.slots.size()); }

size_t rewind_memory_size() {
    size_t size = 0;
    for (const std::vector<uint8_t>& slot : ring.slots) size += slot.capacity();
    return size;
}
