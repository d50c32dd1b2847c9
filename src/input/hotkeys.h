// Keys that act on the emulator instead of the game: F5 saves the state slot, F8 loads it.
#pragma once

void hotkeys_poll();
