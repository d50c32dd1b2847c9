// The message is kept in a fixed line of characters, so that drawing it on every shown frame takes nothing
// from the heap.
#include "menu/screen_message.h"

#include <cstring>

#include "menu/menu_colours.h"
#include "platform/platform.h"

namespace {

constexpr int LINE_CHARACTERS = SCREEN_WIDTH / FONT_WIDTH - 1;
constexpr int MARGIN = 3;  // pixels of the dark strip around the text

char shown_text[LINE_CHARACTERS + 1] = "";
int frames_left = 0;

}  // namespace

void screen_message_show(const std::string& text) {
    size_t length = text.size();
    if (length > LINE_CHARACTERS) {
        // A cut line ends in two dots, so the player sees that there was more (the terminal has it all).
        std::memcpy(shown_text, text.data(), LINE_CHARACTERS - 2);
        std::memcpy(shown_text + LINE_CHARACTERS - 2, "..", 2);
        length = LINE_CHARACTERS;
    } else {
        std::memcpy(shown_text, text.data(), length);
    }
    shown_text[length] = '\0';
    frames_left = length > 0 ? SCREEN_MESSAGE_FRAMES : 0;
}

bool screen_message_shown() { return frames_left != 0; }

void screen_message_draw(Bitmap* screen) {
    if (frames_left == 0 || screen == nullptr) return;
    frames_left--;
    // Centred near the bottom edge, on a dark strip that keeps it readable over any picture.
    const int width = static_cast<int>(std::strlen(shown_text)) * FONT_WIDTH;
    const int x = (SCREEN_WIDTH - width) / 2;
    const int y = SCREEN_HEIGHT - FONT_HEIGHT - 2 * MARGIN;
    rectfill(screen, x - MARGIN, y - MARGIN, x + width + MARGIN - 1, y + FONT_HEIGHT + MARGIN - 1,
             COLOUR_BLACK);
    textout(screen, shown_text, x, y, COLOUR_WHITE);
}
