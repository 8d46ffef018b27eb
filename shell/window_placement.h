// Where the main window opens: where it was last time, kept whole on the
// screen it is on now, or a size that fits a small screen.
#pragma once

#include "model/geometry.h"

namespace zel {

struct WindowPlacement {
  IntRect rect;  // outer frame, screen pixels
  bool maximized = false;
  bool valid = false;  // false: nothing was stored
};

// The smallest window the editor lays out sensibly.
inline constexpr int kMinWindowWidth = 320;
inline constexpr int kMinWindowHeight = 240;
// The size of a first start on a screen large enough.
inline constexpr int kDefaultWindowWidth = 900;
inline constexpr int kDefaultWindowHeight = 700;

// The rectangle to open at inside the screen's work area: the stored one
// shrunk to fit and moved fully onto the work area, or, without one, the
// default size (or the whole work area when that is smaller) centred.
IntRect PlaceWindow(const WindowPlacement& stored, const IntRect& workArea);

}  // namespace zel

namespace zel {

class SettingsStore;

// "WindowLeft", "WindowTop", "WindowWidth", "WindowHeight" (signed values
// stored as their 32-bit pattern) and "WindowMaximized".
WindowPlacement LoadWindowPlacement(const SettingsStore& settings);
void SaveWindowPlacement(SettingsStore& settings, const WindowPlacement& placement);

}  // namespace zel
