// The public single-instruction vectors: each case runs one instruction on a flat RAM and compares the
// registers, memory, writes and cost with the real processor's, adjusted where this machine differs by
// design.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "expected_costs.h"
#include "flat_bus.h"
#include "test_support.h"

namespace {

constexpr uint8_t BREAK_AND_INTERRUPT = 0x14;
constexpr uint8_t BIT5 = 0x20;
constexpr uint8_t DECIMAL = 0x08;

struct VectorState : RegisterSnapshot {
    std::vector<std::pair<uint16_t, uint8_t>> ram;
};

struct BusCycle {
    uint16_t address;
    uint8_t value;
    char kind;
};

struct Vector {
    std::string name;
    VectorState initial, final;
    std::vector<BusCycle> cycles;
};

// Reads the records of one XX.bin file (big-endian words); false when the file is cut short.
class VectorReader {
public:
    explicit VectorReader(const std::vector<unsigned char>& bytes) : bytes_(bytes) {}
    bool at_end() const { return position_ >= bytes_.size(); }

    bool next(Vector& vector) {
        if (position_ + 10 > bytes_.size()) return false;
        vector.name.assign(reinterpret_cast<const char*>(&bytes_[position_]), 10);
        vector.name.resize(vector.name.find('\0') == std::string::npos ? 10 : vector.name.find('\0'));
        position_ += 10;
        if (!state(vector.initial) || !state(vector.final)) return false;
        int count = byte();
        vector.cycles.clear();
        for (int index = 0; index < count; index++) {
            BusCycle cycle;
            cycle.address = word();
            cycle.value = byte();
            cycle.kind = static_cast<char>(byte());
            vector.cycles.push_back(cycle);
        }
        return !overrun_;
    }

private:
    uint8_t byte() {
        if (position_ >= bytes_.size()) {
            overrun_ = true;
            return 0;
        }
        return bytes_[position_++];
    }
    uint16_t word() {
        uint8_t high = byte();
        return static_cast<uint16_t>(high << 8 | byte());
    }
    bool state(VectorState& state) {
        state.pc = word();
        state.s = byte();
        state.a = byte();
        state.x = byte();
        state.y = byte();
        state.p = byte();
        int count = byte();
        state.ram.clear();
        for (int index = 0; index < count; index++) {
            uint16_t address = word();
            state.ram.emplace_back(address, byte());
        }
        return !overrun_;
    }

    const std::vector<unsigned char>& bytes_;
    size_t position_ = 0;
    bool overrun_ = false;
};

uint8_t initial_byte(const Vector& vector, uint16_t address) {
    for (const auto& [where, value] : vector.initial.ram) {
        if (where == address) return value;
    }
    return 0;
}

uint16_t stack_address(uint8_t s, int offset) {
    return static_cast<uint16_t>(0x0100 + static_cast<uint8_t>(s + offset));
}

// Cases this machine runs differently on purpose; the reason is returned, or null to run the case.
const char* reason_to_skip(uint8_t opcode, const Vector& vector) {
    const VectorState& initial = vector.initial;
    uint8_t operand = initial_byte(vector, static_cast<uint16_t>(initial.pc + 1));
    // The odd opcodes of $60-$7F and $E0-$FF add or subtract: ADC, SBC, RRA, ISC, ARR and $EB SBC.
    bool adds_or_subtracts = (opcode & 0xE1) == 0x61 || (opcode & 0xE1) == 0xE1;
    if (adds_or_subtracts && (initial.p & DECIMAL)) return "no decimal arithmetic";
    if (opcode == 0x6C && operand == 0xFF) return "JMP ($xxFF) takes its high byte from the next page";
    // Columns 1 and 3 of the even rows are (indirect,X), of the odd rows (indirect),Y.
    if ((opcode & 0x1D) == 0x01 && static_cast<uint8_t>(operand + initial.x) == 0xFF) {
        return "(indirect,X) with the pointer at $FF takes its high byte from $0100";
    }
    if ((opcode & 0x1D) == 0x11 && operand == 0xFF) {
        return "(indirect),Y with the pointer at $FF takes its high byte from $0100";
    }
    if (opcode == 0x20) {
        for (int offset : {0, -1}) {
            uint16_t pushed = stack_address(initial.s, offset);
            if (pushed == static_cast<uint16_t>(initial.pc + 1) ||
                pushed == static_cast<uint16_t>(initial.pc + 2)) {
                return "JSR fetches both operand bytes before its pushes can overwrite them";
            }
        }
    }
    return nullptr;
}

// The status bits that this machine keeps as plain stored bits where the processor forces them.
void adjust_for_stored_break_and_bit5(uint8_t opcode, Vector& vector) {
    const VectorState& initial = vector.initial;
    auto set_final_ram = [&vector](uint16_t address, uint8_t value) {
        for (auto& [where, stored] : vector.final.ram) {
            if (where == address) stored = value;
        }
    };
    switch (opcode) {
        case 0x08:  // PHP pushes P unchanged
            set_final_ram(stack_address(initial.s, 0), initial.p);
            break;
        case 0x28:  // PLP takes all eight bits
            vector.final.p = initial_byte(vector, stack_address(initial.s, 1));
            break;
        case 0x00:  // BRK sets B and I before it pushes P, and keeps them
            set_final_ram(stack_address(initial.s, -2), initial.p | BREAK_AND_INTERRUPT);
            vector.final.p = initial.p | BREAK_AND_INTERRUPT;
            break;
        case 0x40:  // RTI takes the pulled byte with bit 5 set
            vector.final.p = initial_byte(vector, stack_address(initial.s, 1)) | BIT5;
            break;
        default:
            break;
    }
}

// BRK, PHP, JSR and PHA write to the stack, which the processor's vectors list among its writes.
bool pushes(uint8_t opcode) { return opcode == 0x00 || opcode == 0x08 || opcode == 0x20 || opcode == 0x48; }

// The vectors record NOP abs ($0C) without its data read, in 3 cycles, and the NOPs abs,X with only the
// read from the unfixed page, in 4 cycles across a page too. The processor reads the operand as a load
// does, in 4 cycles and one more across a page (nestest's trace counts them so): such a case is given the
// processor's last read.
void add_the_nop_read(uint8_t opcode, Vector& vector) {
    bool indexed = opcode == 0x1C || opcode == 0x3C || opcode == 0x5C || opcode == 0x7C || opcode == 0xDC ||
                   opcode == 0xFC;
    if (opcode != 0x0C && !indexed) return;
    uint16_t pc = vector.initial.pc;
    uint16_t base = static_cast<uint16_t>(initial_byte(vector, static_cast<uint16_t>(pc + 1)) |
                                          initial_byte(vector, static_cast<uint16_t>(pc + 2)) << 8);
    uint16_t address = static_cast<uint16_t>(base + (indexed ? vector.initial.x : 0));
    if (opcode == 0x0C || (base ^ address) & 0xFF00) {
        vector.cycles.push_back({address, initial_byte(vector, address), 'r'});
    }
}

class SingleStepVectors : public CpuTest, public ::testing::WithParamInterface<int> {};

TEST_P(SingleStepVectors, MatchTheProcessor) {
    uint8_t opcode = static_cast<uint8_t>(GetParam());
    char file_name[32];
    std::snprintf(file_name, sizeof file_name, "cpu/singlestep/%02x.bin", opcode);
    std::string path = testdata_path(file_name);
    if (path.empty()) GTEST_SKIP() << "no test data " << file_name;
    std::vector<unsigned char> bytes = read_binary_file(path);
    VectorReader reader(bytes);

    int run = 0, skipped = 0, mismatches = 0;
    Vector vector;
    while (!reader.at_end()) {
        ASSERT_TRUE(reader.next(vector)) << "cut-short record after " << run + skipped << " cases";
        if (reason_to_skip(opcode, vector)) {
            skipped++;
            continue;
        }
        adjust_for_stored_break_and_bit5(opcode, vector);
        add_the_nop_read(opcode, vector);
        run++;

        bus.clear();
        for (const auto& [address, value] : vector.initial.ram) bus.memory[address] = value;
        start(with_registers(bus.context(0), vector.initial));
        uint32_t cost = step();

        CpuContext after = registers();
        const VectorState& expected = vector.final;
        bool same = same_registers(after, expected);
        for (const auto& [address, value] : expected.ram) same = same && bus.memory[address] == value;
        // Every data access made through the lists is one the processor made too: no stray reads or writes.
        for (const BusAccess& access : bus.accesses) {
            bool found = false;
            for (const BusCycle& cycle : vector.cycles) {
                found = found || (cycle.address == access.address && cycle.kind == access.kind &&
                                  (access.kind == 'r' || cycle.value == access.value));
            }
            same = same && found;
        }
        // Every write the processor made reaches the lists, in its order (a read-modify-write's unchanged
        // value first), but for pushes, which go straight to the stack.
        if (!pushes(opcode)) {
            std::vector<BusAccess> writes, processor_writes;
            for (const BusAccess& access : bus.accesses) {
                if (access.kind == 'w') writes.push_back(access);
            }
            for (const BusCycle& cycle : vector.cycles) {
                if (cycle.kind == 'w') processor_writes.push_back({'w', cycle.address, cycle.value});
            }
            same = same && writes == processor_writes;
        }
        // The processor spends one cycle per bus access.
        same = same && cost == vector.cycles.size();
        if (!same && ++mismatches <= 3) {
            ADD_FAILURE() << "case \"" << vector.name << "\": " << registers_side_by_side(after, expected)
                          << " cycles " << cost << "/" << vector.cycles.size()
                          << " (ours/processor's), or memory or bus accesses differ";
        }
    }
    EXPECT_EQ(mismatches, 0) << "of " << run << " cases run (" << skipped << " skipped by design)";
    EXPECT_GT(run, 0);
}

// All but the twelve that jam the processor.
std::vector<int> running_opcodes() {
    std::vector<int> opcodes;
    for (int opcode = 0; opcode < 256; opcode++) {
        if (expected_costs[opcode] != 0) opcodes.push_back(opcode);
    }
    return opcodes;
}

INSTANTIATE_TEST_SUITE_P(Opcodes, SingleStepVectors, ::testing::ValuesIn(running_opcodes()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             char name[8];
                             std::snprintf(name, sizeof name, "op%02X", info.param);
                             return std::string(name);
                         });

}  // namespace
