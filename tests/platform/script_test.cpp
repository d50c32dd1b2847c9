// The headless input scripts: every action read, events ordered by frame, malformed lines refused.
#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "platform/platform.h"

namespace {

TEST(Script, EveryActionIsReadAndEventsComeOrderedByFrame) {
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_EQ(headless_parse_script("# a run\n"
                                    "30 press Enter   # start the game\n"
                                    "10 press 84\n"
                                    "\n"
                                    "10 release Up\n"
                                    "40 type Mario Bros.  \n"
                                    "40 type C#\n"
                                    "50 mouse 300 -4\r\n"
                                    "60 button right down\n"
                                    "61 button left up\n"
                                    "90 quit\n"
                                    "70 pad 2 press dpleft\n"
                                    "71 pad 1 stick -32768 32767\n"
                                    "72 drop games/my game.zip\n",
                                    events, error),
              1)
        << error;
    ASSERT_EQ(events.size(), 12u);
    EXPECT_EQ(events[0].frame, 10u);
    EXPECT_EQ(events[0].action, ScriptAction::press);
    EXPECT_EQ(events[0].key, KEY_UP);
    EXPECT_EQ(events[1].action, ScriptAction::release);
    EXPECT_EQ(events[1].key, KEY_UP);
    EXPECT_EQ(events[2].frame, 30u);
    EXPECT_EQ(events[2].key, KEY_ENTER);
    EXPECT_EQ(events[3].text, "Mario Bros.");
    EXPECT_EQ(events[4].text, "C#");
    EXPECT_EQ(events[5].action, ScriptAction::mouse);
    EXPECT_EQ(events[5].x, 300);
    EXPECT_EQ(events[5].y, -4);
    EXPECT_EQ(events[6].button_bit, 2);
    EXPECT_TRUE(events[6].down);
    EXPECT_EQ(events[7].button_bit, 1);
    EXPECT_FALSE(events[7].down);
    EXPECT_EQ(events[8].action, ScriptAction::pad_press);
    EXPECT_EQ(events[8].pad, 1);
    EXPECT_EQ(events[8].key, PAD_LEFT);
    EXPECT_EQ(events[9].action, ScriptAction::pad_stick);
    EXPECT_EQ(events[9].pad, 0);
    EXPECT_EQ(events[9].x, -32768);
    EXPECT_EQ(events[9].y, 32767);
    EXPECT_EQ(events[10].action, ScriptAction::drop);
    EXPECT_EQ(events[10].text, "games/my game.zip");
    EXPECT_EQ(events[11].action, ScriptAction::quit);
    EXPECT_EQ(events[11].frame, 90u);
}

TEST(Script, AMalformedLineIsRefusedWithItsNumber) {
    struct Case {
        const char* line;
        const char* reason;
    } cases[] = {
        {"press A", "is not a whole number"},
        {"-1 press A", "is not a whole number"},
        {"12", "no action"},
        {"12 jump", "unknown action"},
        {"12 press", "takes 1"},
        {"12 press Hyper", "unknown key"},
        {"12 release A B", "takes 1"},
        {"12 type", "needs the text"},
        {"12 mouse 3", "takes 2"},
        {"12 mouse 3 y", "two whole numbers"},
        {"12 button middle down", "left or right"},
        {"12 button left pressed", "left or right"},
        {"12 quit now", "takes 0"},
        {"12 pad 3 press a", "1 or 2"},
        {"12 pad 1 press z", "unknown pad button"},
        {"12 pad 1 press a b", "unknown pad button"},
        {"12 pad 2 stick 40000 0", "stick X Y"},
        {"12 pad 2 push a", "stick X Y"},
        {"12 drop  ", "drop needs a path"},
    };
    for (const Case& c : cases) {
        std::vector<ScriptEvent> events;
        std::string error;
        EXPECT_EQ(headless_parse_script(std::string("1 press A\n# note\n") + c.line + "\n", events, error), 0)
            << c.line;
        EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << c.line << ": " << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.line << ": " << error;
        EXPECT_TRUE(events.empty());
    }
}

}  // namespace
