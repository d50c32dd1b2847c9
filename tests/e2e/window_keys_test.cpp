// The options and hot keys that act on the window: full screen and back, the window's size, and
// fast-forward, which only the real program (paced by its sound) can show.
#include <chrono>
#include <filesystem>
#include <thread>

#include "program_fixture.h"
#include "test_support.h"

namespace {

// The part of the window that shows the picture at `scale`, centred as the renderer centres it.
WindowPicture centred(const WindowPicture& window, int scale) {
    WindowPicture part;
    int left = (window.width - 256 * scale) / 2, top = (window.height - 240 * scale) / 2;
    if (left < 0 || top < 0) return part;
    part.width = 256 * scale;
    part.height = 240 * scale;
    for (int y = 0; y < part.height; y++) {
        auto row = window.rgb.begin() + (static_cast<size_t>(top + y) * window.width + left) * 3;
        part.rgb.insert(part.rgb.end(), row, row + part.width * 3);
    }
    return part;
}

// Window pixels outside the centred picture that are not black.
int lit_outside(const WindowPicture& window, int scale) {
    int left = (window.width - 256 * scale) / 2, top = (window.height - 240 * scale) / 2, lit = 0;
    for (int y = 0; y < window.height; y++)
        for (int x = 0; x < window.width; x++) {
            if (x >= left && x < left + 256 * scale && y >= top && y < top + 240 * scale) continue;
            const unsigned char* pixel = &window.rgb[(static_cast<size_t>(y) * window.width + x) * 3];
            lit += (pixel[0] | pixel[1] | pixel[2]) != 0 ? 1 : 0;
        }
    return lit;
}

// The battery_frames cartridge's count of frames in a state file (its battery RAM at $6000).
int counted_frames(const std::vector<unsigned char>& state) {
    constexpr size_t COUNT = 8 + 0x6000;
    return state.size() > COUNT + 1 ? state[COUNT] | state[COUNT + 1] << 8 : -1;
}

}  // namespace

// Xvfb's screen is 1024 x 768: the picture fits three times, centred between black borders. Xvfb has no
// window manager to give a full-screen window the whole screen, so the test does what one would.
TEST_F(ProgramTest, FullScreenKeepsWholePixelsBetweenBlackBordersAndF11ReturnsToTheWindow) {
    ASSERT_NO_FATAL_FAILURE(start_image(demo_path, "demo - Tarnwick", {"--fullscreen"}));
    cover_screen(1024, 768);
    ASSERT_TRUE(wait_for_picture("the title in full screen", [](const Picture& shown) {
        return shown.window().width == 1024 && shown.window().height == 768 &&
               title_shows(Picture(centred(shown.window(), 3)));
    }));
    EXPECT_EQ(lit_outside(picture().window(), 3), 0);
    press_key("F11");
    EXPECT_TRUE(wait_for_picture("the title in the window again", [](const Picture& shown) {
        return shown.window().width == 768 && shown.window().height == 720 && title_shows(shown);
    }));
}

TEST_F(ProgramTest, ScaleSetsTheWindowsSize) {
    ASSERT_NO_FATAL_FAILURE(start_program({"--scale", "2"}));
    EXPECT_EQ(picture().window().width, 512);
    EXPECT_EQ(picture().window().height, 480);
}

// Frames counted over a second of fast-forward against a second of play, each between two saves: the
// dummy sound device takes a frame each 1/60 s, so play runs at 60 frames a second.
TEST_F(ProgramTest, TheBackquoteKeyHeldRunsFasterThanPlay) {
    const std::string image = std::string(TARNWICK_BUILD_DIR) + "/cartridges/battery_frames.nes";
    ASSERT_NO_FATAL_FAILURE(start_image(image, "battery_frames - Tarnwick"));
    const std::string state = "battery_frames.sq0";
    auto count_now = [&] {
        std::filesystem::remove(start_path(state));
        press_key("F5", 50);
        return wait_for_file(state, 82312) ? counted_frames(read_binary_file(start_path(state))) : -1;
    };
    auto timed = [&](const std::function<void()>& during) {
        int before = count_now();
        auto start = std::chrono::steady_clock::now();
        during();
        int after = count_now();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return (after - before) / seconds;
    };
    double playing = timed([] { std::this_thread::sleep_for(std::chrono::milliseconds(1000)); });
    double forwarding = timed([&] { press_key("grave", 1000); });
    EXPECT_GT(playing, 30);
    EXPECT_LT(playing, 90);
    EXPECT_GT(forwarding, 2 * playing)
        << "fast-forward " << forwarding << " frames a second, play " << playing;
}
