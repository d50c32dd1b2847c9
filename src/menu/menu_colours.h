// The palette entries the menu bar and the dialogs draw with (set by gui_set_colours).
#pragma once

constexpr int COLOUR_BLACK = 200;
constexpr int COLOUR_WHITE = 201;  // pointer, dialog titles and prompts
constexpr int COLOUR_GREY = 210;
constexpr int COLOUR_LIGHT_GREY = 211;
constexpr int COLOUR_TEXT = 212;       // titles and items not highlighted, typed text
constexpr int COLOUR_HIGHLIGHT = 213;  // highlighted title, highlighted enabled item
constexpr int COLOUR_DROP_DOWN = 214;
constexpr int COLOUR_BAR = 215;          // bar background, dialog body
constexpr int COLOUR_TITLE_STRIP = 216;  // dialog title strip

// The mouse pointer is drawn in the menu's white.
constexpr int POINTER_COLOUR = COLOUR_WHITE;
