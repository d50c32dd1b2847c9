// F5 and F8 with a running machine: a slot saved and loaded, and a missing file that changes nothing.
#include <filesystem>

#include "input/hotkeys.h"
#include "machine/machine.h"
#include "platform/host_common.h"
#include "platform/platform.h"
#include "state/state.h"
#include "state_file_fixture.h"

class HotKeys : public StateFileTest {
protected:
    void SetUp() override {
        StateFileTest::SetUp();
        platform_pump_events();  // whatever the platform still had to deliver comes before the test's keys
        clear_keybuf();
    }
};

TEST_F(HotKeys, F5SavesAndF8LoadsTheSlotOtherKeysAreDropped) {
    install_board(2, 8, 0);
    fill_known_state();
    start_cpu();
    input_buffer_key(KEY_A, 'a');
    input_buffer_key(KEY_F5, 0);
    input_buffer_key(KEY_F5, 0);
    input_buffer_key(KEY_SPACE, ' ');
    hotkeys_poll();
    EXPECT_FALSE(keypressed());  // letters typed during play never reach a later dialog
    ASSERT_TRUE(std::filesystem::exists(state_file_name(state_slot)));
    MachineSnapshot saved = snapshot();

    cpu_space[0x0200] ^= 0xFF;
    registers.pc = 0x4321;
    cpu_set_context(&registers);
    input_buffer_key(KEY_F8, 0);
    hotkeys_poll();
    expect_same_machine(snapshot(), saved);
}

TEST_F(HotKeys, F8WithoutAStateFileLeavesTheMachineRunning) {
    install_board(0, 2, 1);
    fill_known_state();
    start_cpu();
    MachineSnapshot before = snapshot();
    input_buffer_key(KEY_F8, 0);
    hotkeys_poll();
    EXPECT_FALSE(keypressed());
    expect_same_machine(snapshot(), before);
    EXPECT_FALSE(std::filesystem::exists(state_file_name(state_slot)));
}
