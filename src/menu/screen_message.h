// A one-line message drawn over the picture for about two seconds, so that a player who never looks at the
// terminal still learns that a save failed or a screenshot was written.
#pragma once

#include <string>

struct Bitmap;

// Frames the message stays: two seconds of shown frames at 60 frames a second.
constexpr int SCREEN_MESSAGE_FRAMES = 120;

// Shows `text` (cut to one line of the screen) from the next shown frame on; it replaces a message still
// shown and starts the two seconds again. An empty text ends the message shown.
void screen_message_show(const std::string& text);
// Draws the message, while it lasts, onto the shown screen and counts the frame. Called once for each shown
// frame after the frame was copied to the screen, so that neither the emulated frame nor frame_bitmap (the
// screenshot) ever holds it. Allocates nothing.
void screen_message_draw(Bitmap* screen);
// Whether the next screen_message_draw draws a message: without one, a frame can be shown as it is.
bool screen_message_shown();
