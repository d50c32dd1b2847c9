// The data accesses that go through the handler lists.
#include <cstdint>

#include "cpu/cpu.h"
#include "cpu/memory_access.h"
#include "cpu/state.h"

namespace {

// The first entry whose range holds the address, or null when the terminator comes first.
template <typename Entry>
const Entry* claiming_entry(const Entry* entry, uint16_t address) {
    for (; static_cast<uint16_t>(entry->low) != 0xFFFF; ++entry) {
        if (static_cast<uint16_t>(entry->low) <= address && address <= static_cast<uint16_t>(entry->high)) {
            return entry;
        }
    }
    return nullptr;
}

}  // namespace

namespace cpu {

namespace {

// Counts the cycles the running cpu_exec has charged so far, for a handler to see.
void count_cycles() {
    elapsed_cycles += static_cast<uint32_t>(cycles_left_when_counted - cycles_left);
    cycles_left_when_counted = cycles_left;
}

}  // namespace

// An address that no entry claims is plain memory.
[[gnu::noinline]] uint8_t read_through_lists(uint16_t address) {
    const ReadHandlerEntry* entry = claiming_entry(context.read_handlers, address);
    if (entry == nullptr) return context.memory[address];
    read_left_no_trace = false;
    count_cycles();
    handler_call_in_progress = true;
    uint8_t value = static_cast<uint8_t>(entry->handler(address, entry));
    handler_call_in_progress = false;
    // What the handler left of the budget (it may have released the timeslice) is counted from here.
    cycles_left_when_counted = cycles_left;
    if (!read_left_no_trace) lasting_effects++;
    return value;
}

[[gnu::noinline]] void write_through_lists(uint16_t address, uint8_t value) {
    const WriteHandlerEntry* entry = claiming_entry(context.write_handlers, address);
    if (entry == nullptr) {
        context.memory[address] = value;
        return;
    }
    count_cycles();
    handler_call_in_progress = true;
    entry->handler(address, value, entry);
    handler_call_in_progress = false;
    cycles_left_when_counted = cycles_left;
}

}  // namespace cpu
