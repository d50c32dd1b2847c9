// Shared between the files of the SDL platform.
#pragma once

#include <SDL.h>

// The window's renderer while the screen is open, else nullptr; events use it to map the mouse.
SDL_Renderer* sdl_renderer();
// Handles every pending SDL event now, without the rate limit.
void sdl_handle_events();
// Shows the screen when it was not shown for a frame's time; used while the program waits.
void sdl_refresh_screen();
// Waits about `milliseconds` in short sleeps, handling events meanwhile.
void sdl_wait(int milliseconds);
