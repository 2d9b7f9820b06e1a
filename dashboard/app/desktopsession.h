#pragma once

// Whether this session has a display that a window can open on (X11 or Wayland).
bool hasDesktopDisplay();

// Without a display, makes the application use Qt's offscreen platform (unless one is
// chosen already), for the commands that never open a window.
void useOffscreenPlatformWithoutDisplay();
