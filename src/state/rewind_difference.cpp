// The difference of two states (rewind_difference.h), made while the encoder walks the newer one, so that
// no copy of it is built: each stretch is first compared whole, which the C library does many bytes an
// instruction, and only a stretch that changed is gone through a machine word at a time. The memory its
// caller knows to be unchanged (the program ROM pages and the character RAM, mostly) is not compared.
#include "state/rewind_difference.h"

#include <algorithm>
#include <cstring>

namespace {

// Compared at once; a changed stretch is compared again in pieces of PIECE_BYTES, and a changed piece a
// word at a time.
constexpr size_t STRETCH_BYTES = 4096;
constexpr size_t PIECE_BYTES = 256;
constexpr size_t WORD_BYTES = sizeof(uint64_t);
constexpr size_t LONGEST_RUN = 0xFFFF;
// The most bytes a run's start takes: the unchanged count (up to 21 bits) and the length.
constexpr size_t RUN_HEADER_MOST = 3 + 2;

}  // namespace

RewindDifferenceWriter::RewindDifferenceWriter(uint8_t* kept, size_t kept_room, uint8_t* difference,
                                               size_t difference_room)
    : kept_(kept), kept_room_(kept_room), difference_(difference), difference_room_(difference_room) {}

void RewindDifferenceWriter::pass_over(const uint8_t* memory, size_t size) {
    auto start = reinterpret_cast<uintptr_t>(memory);
    if (passed_count_ > 0 && passed_[passed_count_ - 1].end == start) {
        passed_[passed_count_ - 1].end = start + size;
    } else if (passed_count_ < PASSED_RANGES) {
        passed_[passed_count_++] = {start, start + size};
    }
}

bool RewindDifferenceWriter::passed_over(const uint8_t* bytes, size_t size) const {
    auto start = reinterpret_cast<uintptr_t>(bytes);
    for (int range = 0; range < passed_count_; range++) {
        if (start >= passed_[range].start && start + size <= passed_[range].end) return true;
    }
    return false;
}

void RewindDifferenceWriter::take(const uint8_t* bytes, size_t size) {
    if (overflowed_ || size > kept_room_ - position_) {
        overflowed_ = true;
        return;
    }
    for (size_t done = 0; done < size; done += STRETCH_BYTES) {
        size_t stretch = std::min(STRETCH_BYTES, size - done);
        if (passed_over(bytes + done, stretch)) continue;
        if (std::memcmp(bytes + done, kept_ + position_ + done, stretch) == 0) continue;
        for (size_t piece_at = done; piece_at < done + stretch; piece_at += PIECE_BYTES) {
            size_t piece = std::min(PIECE_BYTES, done + stretch - piece_at);
            if (std::memcmp(bytes + piece_at, kept_ + position_ + piece_at, piece) != 0) {
                compare_words(bytes + piece_at, position_ + piece_at, piece);
            }
        }
    }
    position_ += size;
}

void RewindDifferenceWriter::compare_words(const uint8_t* fresh, size_t at, size_t size) {
    uint8_t* kept = kept_ + at;
    for (size_t offset = 0; offset < size; offset += WORD_BYTES) {
        size_t length = std::min(WORD_BYTES, size - offset);
        uint64_t new_word = 0;
        uint64_t old_word = 0;
        if (length == WORD_BYTES) {
            std::memcpy(&new_word, fresh + offset, WORD_BYTES);
            std::memcpy(&old_word, kept + offset, WORD_BYTES);
        } else {
            std::memcpy(&new_word, fresh + offset, length);
            std::memcpy(&old_word, kept + offset, length);
        }
        uint64_t changed = new_word ^ old_word;
        if (changed == 0) continue;
        // Byte for byte in memory, whatever the host's byte order: the XOR of the bytes at each place.
        uint8_t changed_bytes[WORD_BYTES];
        std::memcpy(changed_bytes, &changed, WORD_BYTES);
        std::memcpy(kept + offset, fresh + offset, length);
        append_changed(at + offset, changed_bytes, length);
        if (overflowed_) return;
    }
}

void RewindDifferenceWriter::append_changed(size_t at, const uint8_t* changed, size_t size) {
    bool continues = run_open_ && run_end_ == at && run_length_ + size <= LONGEST_RUN;
    if (difference_room_ - written_ < RUN_HEADER_MOST + size) {
        overflowed_ = true;
        return;
    }
    if (!continues) {
        for (size_t unchanged = at - run_end_;; unchanged >>= 7) {
            uint8_t low = static_cast<uint8_t>(unchanged & 0x7F);
            if (unchanged < 0x80) {
                difference_[written_++] = low;
                break;
            }
            difference_[written_++] = low | 0x80;
        }
        run_length_at_ = written_;
        written_ += 2;
        run_length_ = 0;
        run_open_ = true;
    }
    std::memcpy(difference_ + written_, changed, size);
    written_ += size;
    run_length_ += size;
    difference_[run_length_at_] = static_cast<uint8_t>(run_length_);
    difference_[run_length_at_ + 1] = static_cast<uint8_t>(run_length_ >> 8);
    run_end_ = at + size;
}

void rewind_apply_difference(uint8_t* state, const uint8_t* difference, size_t size) {
    size_t at = 0;
    size_t read = 0;
    while (read < size) {
        size_t unchanged = 0;
        for (int shift = 0;; shift += 7) {
            uint8_t byte = difference[read++];
            unchanged |= static_cast<size_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) break;
        }
        at += unchanged;
        size_t length = difference[read] | static_cast<size_t>(difference[read + 1]) << 8;
        read += 2;
        for (size_t byte = 0; byte < length; byte++) state[at + byte] ^= difference[read + byte];
        read += length;
        at += length;
    }
}
