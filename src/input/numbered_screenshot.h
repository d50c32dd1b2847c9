// F12: the current frame as a numbered PNG that never replaces an earlier one.
#pragma once

#include <string>

// The first free name of GAME-0001.png to GAME-9999.png in save_dir, or "" when all are taken.
std::string numbered_screenshot_name();
// Writes the frame to that name and says so on the screen (or why not).
void numbered_screenshot_save();
