/*
 * Turns a stored window rectangle into one that opens fully on the current work area, and reads
 * and writes that rectangle as settings values. LoadWindowPlacement marks a placement valid only
 * when all four position and size values read back within bounds, which is the case PlaceWindow
 * restores.
 */
#include "shell/window_placement.h"

#include <algorithm>
#include <cstdint>

#include "view/settings_store.h"

namespace zel {

namespace {

// Moves [start, start + size) inside [lo, hi), keeping the size (which
// fits already).
int Clamp(int start, int size, int lo, int hi) { return std::max(lo, std::min(start, hi - size)); }

}  // namespace

IntRect PlaceWindow(const WindowPlacement& stored, const IntRect& workArea) {
  // At least one pixel, so an empty work area still yields a positive width and height below.
  const int areaW = std::max(1, workArea.right - workArea.left);
  const int areaH = std::max(1, workArea.bottom - workArea.top);
  int w = kDefaultWindowWidth, h = kDefaultWindowHeight;
  int x = 0, y = 0;
  // A stored rectangle with zero or negative extent counts as absent: default size, centred.
  const bool usable = stored.valid && stored.rect.right > stored.rect.left && stored.rect.bottom > stored.rect.top;
  if (usable) {
    w = std::max(stored.rect.right - stored.rect.left, kMinWindowWidth);
    h = std::max(stored.rect.bottom - stored.rect.top, kMinWindowHeight);
  }
  // Never larger than the screen, even when that is under the minimum.
  w = std::min(w, areaW);
  h = std::min(h, areaH);
  if (usable) {
    // Example: left 1800, width 900, area 0..1920 gives min(1800, 1020) = 1020, so the window ends
    // flush at the right edge.
    x = Clamp(stored.rect.left, w, workArea.left, workArea.left + areaW);
    y = Clamp(stored.rect.top, h, workArea.top, workArea.top + areaH);
  } else {
    // Example: 900 wide on a 1280 area at 0 gives (1280 - 900) / 2 = 190.
    x = workArea.left + (areaW - w) / 2;
    y = workArea.top + (areaH - h) / 2;
  }
  return IntRect{x, y, x + w, y + h};
}

}  // namespace zel

namespace zel {

WindowPlacement LoadWindowPlacement(const SettingsStore& settings) {
  WindowPlacement p;
  uint32_t left = 0, top = 0, width = 0, height = 0, maximized = 0;
  if (!settings.ReadSettingDword("WindowLeft", left) || !settings.ReadSettingDword("WindowTop", top) ||
      !settings.ReadSettingDword("WindowWidth", width) || !settings.ReadSettingDword("WindowHeight", height)) {
    return p;
  }
  // Sizes beyond any screen are treated as not stored.
  if (width == 0 || height == 0 || width > 100000 || height > 100000) return p;
  // Reads the 32-bit pattern back as signed, so a window saved at -100 (left of the screen)
  // returns as -100.
  const int x = int32_t(left), y = int32_t(top);
  if (x < -100000 || x > 100000 || y < -100000 || y > 100000) return p;
  p.rect = IntRect{x, y, x + int(width), y + int(height)};
  // A missing maximized value means not maximized; the placement stays valid.
  p.maximized = settings.ReadSettingDword("WindowMaximized", maximized) && maximized != 0;
  p.valid = true;
  return p;
}

void SaveWindowPlacement(SettingsStore& settings, const WindowPlacement& placement) {
  settings.WriteSettingDword("WindowLeft", uint32_t(placement.rect.left));
  settings.WriteSettingDword("WindowTop", uint32_t(placement.rect.top));
  settings.WriteSettingDword("WindowWidth", uint32_t(placement.rect.right - placement.rect.left));
  settings.WriteSettingDword("WindowHeight", uint32_t(placement.rect.bottom - placement.rect.top));
  settings.WriteSettingDword("WindowMaximized", placement.maximized ? 1 : 0);
}

}  // namespace zel
