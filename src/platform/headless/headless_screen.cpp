// The headless screen lives in memory; each present keeps a copy with its palette for the screenshot.
#include <cstdio>
#include <cstring>

#include "platform/headless/headless_run.h"
#include "platform/host_common.h"

namespace {

bool screen_is_open = false;
bool full_screen = false;
std::string title = "Tarnwick";

struct PresentedPicture {
    bool wanted = false;  // only a run that writes a screenshot keeps a copy of each presented picture
    bool present = false;
    Bitmap picture;
    Palette palette{};
};

PresentedPicture last_presented;
// The last picture presented, shown again while the program waits.
const Bitmap* shown_picture = nullptr;

}  // namespace

int screen_open() {
    bitmap_clear(screen_bitmap(), 0);
    screen_is_open = true;
    return 1;
}

void screen_close() {
    screen_is_open = false;
    shown_picture = nullptr;
}

void screen_present_bitmap(const Bitmap* picture) {
    if (picture == nullptr) return;
    shown_picture = picture;
    if (!last_presented.wanted) return;
    last_presented.picture = *picture;
    std::memcpy(last_presented.palette, current_palette(), sizeof last_presented.palette);
    last_presented.present = true;
}

void screen_set_full_screen(bool wanted) { full_screen = wanted; }
bool screen_full_screen() { return full_screen; }

// No window: the size asked for changes nothing.
void screen_set_scale(int) {}
void screen_set_title(const std::string& wanted) { title = wanted; }
const std::string& screen_title() { return title; }

const Bitmap* screen_presented() { return shown_picture; }

// A waiting program shows what it drew, as a window would: dialogs are in the screenshot.
void headless_screen_refresh() {
    if (screen_is_open) screen_present_bitmap(shown_picture != nullptr ? shown_picture : screen_bitmap());
}

void headless_screen_reset(bool keep_presented) {
    last_presented = PresentedPicture();
    last_presented.wanted = keep_presented;
}

void headless_screen_save_last(const std::string& path) {
    if (!last_presented.present) {
        std::fprintf(stderr, "Error: no picture was shown, so no screenshot was written to %s\n",
                     path.c_str());
        return;
    }
    if (!bitmap_save_bmp(&last_presented.picture, last_presented.palette, path))
        std::fprintf(stderr, "Error: cannot write screenshot %s\n", path.c_str());
}
