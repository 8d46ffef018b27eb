// Which of the three bottom toolbars shows ("Drawing", "Text", "Pages")
// and whether the toolbar is shown at all, and the page indicator's text.
#pragma once

#include <string>

namespace zel {

enum class BottomToolbar { kDrawing = 1, kText = 2, kPages = 3 };

struct ToolbarChoice {
  BottomToolbar current = BottomToolbar::kDrawing;
  bool shown = true;

  // "Toolbar": shows or hides the current toolbar.
  void Toggle() { shown = !shown; }
  // "Drawing", "Text", "Pages": the choice holds while the toolbar is
  // hidden and shows once it is shown again.
  void Choose(BottomToolbar bar) { current = bar; }
  bool IsVisible(BottomToolbar bar) const { return shown && bar == current; }
};

// "2/3" for the second of three pages.
inline std::string PageIndicatorText(int currentPage, int pageCount) {
  return std::to_string(currentPage + 1) + "/" + std::to_string(pageCount);
}

}  // namespace zel
