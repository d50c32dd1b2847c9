// The difference between two encoded states, as rewind keeps it: the XOR of their bytes, written as runs
// of changed bytes between stretches that did not change. Between two states a few frames apart most of
// a state (program and character memory, the nametables) stays as it was, so a difference is small.
//
// A difference is a sequence of runs, each
//   1-3 bytes  the unchanged bytes before the run, 7 bits a byte, low bits first, the top bit set when
//              another byte follows
//   2 bytes    the run's length L, little-endian
//   L bytes    the XOR of the two states' bytes there
// the first run counted from the start of the state, each further one from the end of the run before it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "state/state_layout.h"

// Takes a new state from the encoder, compares it with the state in `kept` and writes their difference
// to `difference`, leaving the new state in `kept`: the older state is then `kept` with the difference
// applied. Nothing is allocated; a state longer than `kept` or a difference longer than its room is
// refused (overflowed()).
class RewindDifferenceWriter final : public StateByteSink {
public:
    RewindDifferenceWriter(uint8_t* kept, size_t kept_room, uint8_t* difference, size_t difference_room);
    // Says that the `size` bytes at `memory` are as they were when the state in `kept` was taken, and
    // that the encoder hands them at the same place as then (the fields of a state come in one order):
    // the stretches that lie within them are passed over. At most PASSED_RANGES ranges; adjoining ones
    // count as one.
    static constexpr int PASSED_RANGES = 9;
    void pass_over(const uint8_t* memory, size_t size);
    void take(const uint8_t* bytes, size_t size) override;
    size_t state_size() const { return position_; }
    size_t difference_size() const { return written_; }
    bool overflowed() const { return overflowed_; }

private:
    bool passed_over(const uint8_t* bytes, size_t size) const;
    void compare_words(const uint8_t* fresh, size_t at, size_t size);
    void append_changed(size_t at, const uint8_t* changed, size_t size);

    uint8_t* kept_;
    size_t kept_room_;
    uint8_t* difference_;
    size_t difference_room_;
    struct Range {
        uintptr_t start;
        uintptr_t end;
    };
    Range passed_[PASSED_RANGES] = {};
    int passed_count_ = 0;
    size_t position_ = 0;  // in the state, of the next byte taken
    size_t written_ = 0;   // of the difference
    size_t run_end_ = 0;   // in the state, where the last run ended
    size_t run_length_at_ = 0;
    size_t run_length_ = 0;
    bool run_open_ = false;
    bool overflowed_ = false;
};

// Applies a difference of `size` bytes to the state in `state`: XORs its runs back in.
void rewind_apply_difference(uint8_t* state, const uint8_t* difference, size_t size);
