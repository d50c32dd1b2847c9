// Pause: the machine stands still, the picture shows "PAUSED", and the hot keys still work.
#pragma once

// Waits, showing the picture with "PAUSED" on it, until P or Pause is pressed again or the program is
// asked to end.
void pause_until_resumed();
