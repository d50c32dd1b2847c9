// The newest rewind state is kept whole and each older one as its difference from the state after it
// (rewind_difference.h), the differences one after another in a byte ring; stepping back applies the
// newest difference to the whole state. The memory is taken once, so that keeping a state every few
// frames takes nothing from the heap while the game runs; the oldest difference gives way to a new one.
#include "state/rewind.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

#include "cart/mapper.h"
#include "machine/machine.h"
#include "state/rewind_difference.h"
#include "state/state.h"

namespace {

constexpr int DIFFERENCES = REWIND_STATES - 1;
// Room for the whole state, and for the difference being made: at worst about the state's own size, when
// every byte changed or a run starts before every other word.
constexpr size_t WHOLE_ROOM = STATE_FILE_LIMIT;
constexpr size_t MAKING_ROOM = 2 * STATE_FILE_LIMIT;

struct Difference {
    size_t offset;  // in the ring
    size_t size;
    size_t state_size;  // of the older state it gives back
};

// What the newest state was taken from, so that the next comparison passes over the memory that has not
// changed since: the program ROM pages that still hold the same offsets (a game that switches banks for
// its music and back holds them again by the next state) and the character RAM while its count stands.
// Valid while the newest state is the machine's state of then, which stepping back ends.
struct TakenFrom {
    bool valid = false;
    const uint8_t* cpu_space = nullptr;
    uint32_t program_pages[PROGRAM_PAGES] = {};
    uint32_t character_ram_changes = 0;
};

struct RewindHistory {
    // Made once; only the state compared with first needs a known content.
    std::unique_ptr<uint8_t[]> whole;   // the newest state
    std::unique_ptr<uint8_t[]> making;  // the difference being made
    std::unique_ptr<uint8_t[]> ring;
    size_t whole_size = 0;
    bool whole_kept = false;
    TakenFrom taken_from;
    std::array<Difference, DIFFERENCES> differences{};
    int oldest = 0;  // in differences
    int count = 0;
    size_t head = 0;  // in the ring, where the newest difference ends
    int frames_since_kept = 0;
};

RewindHistory history;

constexpr size_t RING_ROOM = REWIND_MEMORY_LIMIT - WHOLE_ROOM - MAKING_ROOM - sizeof(RewindHistory);

// A byte written in every page, so that the system gives the memory at once: the program's size then
// stands still from the first kept state on instead of growing as the ring fills.
void take_pages(uint8_t* memory, size_t size) {
    constexpr size_t PAGE_BYTES = 4096;
    for (size_t at = 0; at < size; at += PAGE_BYTES) memory[at] = 0;
}

void make_memory() {
    history.whole.reset(new uint8_t[WHOLE_ROOM]());
    history.making.reset(new uint8_t[MAKING_ROOM]);
    history.ring.reset(new uint8_t[RING_ROOM]);
    take_pages(history.making.get(), MAKING_ROOM);
    take_pages(history.ring.get(), RING_ROOM);
}

Difference& difference_at(int age) {  // 0: the oldest
    return history.differences[(history.oldest + age) % DIFFERENCES];
}

void drop_oldest() {
    history.oldest = (history.oldest + 1) % DIFFERENCES;
    if (--history.count == 0) history.head = 0;
}

// A difference lies in the way of the room [offset, offset + size) when it starts inside it or runs into
// it; an empty one (no state changed in between) counts by where it starts.
bool in_the_way(const Difference& difference, size_t offset, size_t size) {
    bool starts_inside = difference.offset >= offset && difference.offset < offset + size;
    return starts_inside || (difference.offset < offset && difference.offset + difference.size > offset);
}

// Stores the difference just made behind the newest one, dropping the oldest ones in its way. The ring
// wraps at most once: the differences from its start up to the head are newer than those after the head.
void keep_difference(size_t size, size_t older_state_size) {
    if (size > RING_ROOM) {
        history.count = 0;
        history.head = 0;
        return;
    }
    if (history.count == DIFFERENCES) drop_oldest();
    size_t offset = history.head;
    bool wraps = offset + size > RING_ROOM;
    if (wraps) offset = 0;
    while (history.count > 0) {
        const Difference& oldest = difference_at(0);
        if (!in_the_way(oldest, offset, size) && !(wraps && oldest.offset >= history.head)) break;
        drop_oldest();
    }
    std::memcpy(history.ring.get() + offset, history.making.get(), size);
    difference_at(history.count) = {offset, size, older_state_size};
    history.count++;
    history.head = offset + size;
}

void pass_over_unchanged(RewindDifferenceWriter& writer) {
    const TakenFrom& taken = history.taken_from;
    if (!taken.valid) return;
    if (CpuSpace == taken.cpu_space) {
        for (int page = 0; page < PROGRAM_PAGES; page++) {
            uint32_t source = program_page_source(page);
            if (source == PROGRAM_PAGE_NOT_COPIED || source != taken.program_pages[page]) continue;
            writer.pass_over(CpuSpace + 0x8000 + page * PROGRAM_PAGE_SIZE, PROGRAM_PAGE_SIZE);
        }
    }
    if (character_ram_changes() == taken.character_ram_changes)
        writer.pass_over(character_ram, CHARACTER_RAM_SIZE);
}

void note_taken_from() {
    TakenFrom& taken = history.taken_from;
    taken.valid = true;
    taken.cpu_space = CpuSpace;
    for (int page = 0; page < PROGRAM_PAGES; page++) taken.program_pages[page] = program_page_source(page);
    taken.character_ram_changes = character_ram_changes();
}

}  // namespace

void rewind_record_frame() {
    if (++history.frames_since_kept < REWIND_INTERVAL_FRAMES && history.whole_kept) return;
    if (!history.whole) make_memory();
    RewindDifferenceWriter writer(history.whole.get(), WHOLE_ROOM, history.making.get(), MAKING_ROOM);
    pass_over_unchanged(writer);
    if (!state_capture_to(writer)) return;
    history.frames_since_kept = 0;
    if (writer.overflowed()) {
        // Never for the states this program writes; the half-compared state is no state to go back to.
        rewind_forget();
        return;
    }
    note_taken_from();
    if (history.whole_kept) keep_difference(writer.difference_size(), history.whole_size);
    history.whole_size = writer.state_size();
    history.whole_kept = true;
}

bool rewind_step_back() {
    if (!history.whole_kept) return false;
    state_restore(history.whole.get(), history.whole_size);
    // The restored state is forgotten and the one before it becomes the newest, except the oldest: holding
    // the key on keeps the game there rather than letting it run on.
    if (history.count > 0) {
        const Difference& newest = difference_at(history.count - 1);
        rewind_apply_difference(history.whole.get(), history.ring.get() + newest.offset, newest.size);
        history.taken_from.valid = false;
        history.whole_size = newest.state_size;
        history.head = newest.offset;
        history.count--;
    }
    // Play resumes from the restored state: the next state is kept a whole interval later.
    history.frames_since_kept = 0;
    return true;
}

void rewind_forget() {
    history.whole_kept = false;
    history.taken_from.valid = false;
    history.count = 0;
    history.head = 0;
    history.frames_since_kept = 0;
}

int rewind_states_kept() { return history.whole_kept ? history.count + 1 : 0; }

int rewind_capacity() { return REWIND_STATES; }

size_t rewind_memory_size() {
    return sizeof history + (history.whole ? WHOLE_ROOM + MAKING_ROOM + RING_ROOM : 0);
}

size_t rewind_memory_used() {
    if (!history.whole_kept) return 0;
    size_t used = history.whole_size;
    for (int age = 0; age < history.count; age++) used += difference_at(age).size;
    return used;
}
