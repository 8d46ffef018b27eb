#include "shell/window_placement.h"

#include <algorithm>

namespace zel {

namespace {

// Moves [start, start + size) inside [lo, hi), keeping the size (which
// fits already).
int Clamp(int start, int size, int lo, int hi) { return std::max(lo, std::min(start, hi - size)); }

}  // namespace

IntRect PlaceWindow(const WindowPlacement& stored, const IntRect& workArea) {
  const int areaW = std::max(1, workArea.right - workArea.left);
  const int areaH = std::max(1, workArea.bottom - workArea.top);
  int w = kDefaultWindowWidth, h = kDefaultWindowHeight;
  int x = 0, y = 0;
  const bool usable = stored.valid && stored.rect.right > stored.rect.left && stored.rect.bottom > stored.rect.top;
  if (usable) {
    w = std::max(stored.rect.right - stored.rect.left, kMinWindowWidth);
    h = std::max(stored.rect.bottom - stored.rect.top, kMinWindowHeight);
  }
  // Never larger than the screen, even when that is under the minimum.
  w = std::min(w, areaW);
  h = std::min(h, areaH);
  if (usable) {
    x = Clamp(stored.rect.left, w, workArea.left, workArea.left + areaW);
    y = Clamp(stored.rect.top, h, workArea.top, workArea.top + areaH);
  } else {
    x = workArea.left + (areaW - w) / 2;
    y = workArea.top + (areaH - h) / 2;
  }
  return IntRect{x, y, x + w, y + h};
}

}  // namespace zel
