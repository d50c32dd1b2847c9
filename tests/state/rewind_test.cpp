// Rewind's history on a running machine acts as a queue of whole states: each step back gives back the
// newest kept state byte for byte, however much of the machine changed between two kept states, and the
// oldest states give way once REWIND_STATES are kept or their memory is full.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

#include "cart/mapper.h"
#include "state/rewind.h"
#include "state/state.h"
#include "state_file_fixture.h"

namespace {

class RewindHistory : public StateFileTest {
protected:
    void SetUp() override {
        StateFileTest::SetUp();
        install_board(0, 2, 1);
        fill_known_state();
        start_cpu();
        rewind_forget();
    }
    void TearDown() override {
        rewind_forget();
        StateFileTest::TearDown();
    }

    std::vector<uint8_t> machine_state() {
        std::vector<uint8_t> bytes;
        EXPECT_EQ(state_capture(bytes), 1);
        return bytes;
    }
    // Plays until the next state is kept, then notes it as the newest of `expected`, whose oldest go as
    // the history lets its oldest go.
    void keep_state() {
        int frames = rewind_states_kept() == 0 ? 1 : REWIND_INTERVAL_FRAMES;
        for (int frame = 0; frame < frames; frame++) rewind_record_frame();
        expected.push_back(machine_state());
        while (expected.size() > static_cast<size_t>(rewind_states_kept())) expected.pop_front();
    }
    // One step back: the machine is the newest kept state, which is forgotten unless it is the last.
    void step_back(const char* what) {
        ASSERT_TRUE(rewind_step_back()) << what;
        ASSERT_FALSE(expected.empty()) << what;
        EXPECT_TRUE(machine_state() == expected.back()) << what << ", " << expected.size() << " states kept";
        if (expected.size() > 1) expected.pop_back();
        EXPECT_EQ(static_cast<size_t>(rewind_states_kept()), expected.size()) << what;
    }

    enum class Kept { all, fewer, any };
    // Keeps many states changed by `change`, steps back a while, keeps more, then steps back to the
    // oldest state and no further. `kept` says whether REWIND_STATES fit the memory.
    void play_back_and_forth(const char* what, const std::function<void(int)>& change, Kept kept) {
        int n = 0;
        for (; n < 3 * REWIND_STATES; n++) {
            change(n);
            keep_state();
        }
        if (kept == Kept::all) {
            EXPECT_EQ(rewind_states_kept(), REWIND_STATES) << what;
        } else if (kept == Kept::fewer) {
            EXPECT_LT(rewind_states_kept(), REWIND_STATES) << what;
            EXPECT_GE(rewind_states_kept(), 10) << what;
        }
        EXPECT_LE(rewind_memory_used(), rewind_memory_size()) << what;
        EXPECT_LE(rewind_memory_size(), REWIND_MEMORY_LIMIT) << what;
        for (int step = 0; step < 5; step++) step_back(what);
        for (int more = 0; more < 30; more++, n++) {
            change(n);
            keep_state();
        }
        int states = rewind_states_kept();
        for (int step = 0; step <= states; step++) step_back(what);
        EXPECT_EQ(rewind_states_kept(), 1) << what;
    }

    std::deque<std::vector<uint8_t>> expected;
};

TEST_F(RewindHistory, StepsBackThroughTheKeptStatesExactly) {
    struct Case {
        const char* what;
        std::function<void(int)> change;  // what changes before the n-th kept state
        bool all_kept;  // REWIND_STATES fit the memory; else the memory is what drops the oldest
    } cases[] = {
        {"nothing changes", [](int) {}, true},
        {"a RAM byte counts", [this](int n) { cpu_space[0x0042] = static_cast<uint8_t>(n); }, true},
        {"the registers and the sprite page",
         [this](int n) {
             registers.pc = static_cast<uint16_t>(0x8000 + n);
             registers.a = static_cast<uint8_t>(n);
             cpu_set_context(&registers);
             for (uint8_t& byte : sprite_ram) byte = static_cast<uint8_t>(byte + n);
         },
         true},
        {"a row of the nametable each time, in a different place",
         [this](int n) {
             for (int column = 0; column < 32; column++)
                 ppu_space[0x2000 + (n * 32 + column) % 0x3C0] ^= 0x5A;
         },
         true},
        // Written from outside the boards, as a state load writes them, and said so as a state load does.
        {"all of character RAM",
         [](int n) {
             for (size_t at = 0; at < CHARACTER_RAM_SIZE; at++)
                 character_ram[at] = static_cast<uint8_t>(at * 3 + n);
             character_ram_changed();
         },
         false},
        {"every byte of both address spaces",
         [this](int n) {
             for (uint8_t& byte : cpu_space) byte = static_cast<uint8_t>(byte * 5 + n);
             for (uint8_t& byte : ppu_space) byte = static_cast<uint8_t>(byte + 1);
             forget_copied_program_banks();
         },
         false},
        {"both address spaces every third state, a RAM byte between: differences of unlike sizes",
         [this](int n) {
             if (n % 3 == 0) {
                 for (uint8_t& byte : cpu_space) byte = static_cast<uint8_t>(byte * 5 + n);
                 for (uint8_t& byte : ppu_space) byte = static_cast<uint8_t>(byte + 1);
                 forget_copied_program_banks();
             } else {
                 cpu_space[0x0042] = static_cast<uint8_t>(n);
             }
         },
         false},
    };
    for (const Case& c : cases) {
        SetUp();
        play_back_and_forth(c.what, c.change, c.all_kept ? Kept::all : Kept::fewer);
        TearDown();
    }
}

// The bank switches tell which program pages hold which bank, and the character RAM counts its changes,
// so that a kept state passes over what did not change: a bank switched, switched away and back between
// two kept states (as a game calls its music in another bank), or a state with other banks loaded, still
// comes back byte for byte. UNROM 512 switches both with one register: bits 0-4 the program bank at $8000,
// bits 5-6 the character RAM bank.
TEST_F(RewindHistory, StepsBackOverBankSwitchesExactly) {
    std::vector<uint8_t> other_banks;
    struct Case {
        const char* what;
        std::function<void(int)> change;
    } cases[] = {
        {"another program bank each state",
         [this](int n) { bus_write(0x8000, static_cast<uint8_t>(n % 4)); }},
        {"a program bank away and back between two states",
         [this](int n) {
             bus_write(0x8000, static_cast<uint8_t>(1 + n % 3));
             cpu_space[0x0042] = static_cast<uint8_t>(n);
             bus_write(0x8000, 0);
         }},
        {"another character RAM bank each state, drawn on before",
         [this](int n) {
             for (int at = n % 7; at < 0x2000; at += 61) ppu_space[at] ^= static_cast<uint8_t>(n);
             bus_write(0x8000, static_cast<uint8_t>((n % 4) << 5));
         }},
        {"a state with other banks loaded every fifth state, the character RAM drawn on between",
         [this, &other_banks](int n) {
             if (n % 5 == 0) {
                 state_restore(other_banks.data(), other_banks.size());
                 return;
             }
             for (int at = n % 5; at < 0x2000; at += 29) ppu_space[at] ^= static_cast<uint8_t>(n);
             bus_write(0x8000, 1 << 5);
             bus_write(0x8000, 0);
         }},
    };
    for (const Case& c : cases) {
        SetUp();
        install_board(30, 4, 0);
        bus_write(0x8000, 3 | 2 << 5);
        for (int at = 0; at < 0x2000; at += 3) ppu_space[at] = static_cast<uint8_t>(at);
        bus_write(0x8000, 3);
        other_banks = machine_state();
        bus_write(0x8000, 1 << 5);
        play_back_and_forth(c.what, c.change, Kept::any);
        TearDown();
    }
}

// A forgotten history gives nothing back, and the next kept state starts it anew.
TEST_F(RewindHistory, ForgetsEverything) {
    keep_state();
    cpu_space[0x0010] = 0x99;
    keep_state();
    rewind_forget();
    expected.clear();
    EXPECT_EQ(rewind_states_kept(), 0);
    EXPECT_FALSE(rewind_step_back());
    EXPECT_EQ(rewind_memory_used(), 0u);
    cpu_space[0x0010] = 0x42;
    keep_state();
    cpu_space[0x0010] = 0x43;
    keep_state();
    step_back("after forgetting");
    step_back("after forgetting");
    EXPECT_EQ(cpu_space[0x0010], 0x42);
}

}  // namespace
