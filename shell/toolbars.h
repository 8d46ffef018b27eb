// The command bar (Select, Shape, Pan, Zoom) along the top and the three
// switchable toolbars ("Drawing", "Text", "Pages") along the bottom, with
// the Color button's drop-down menu and face, and the page indicator.
#pragma once

#include <cstdint>

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

#include "shell/toolbar_choice.h"

namespace zel {

class CZelView;

class ToolbarSet {
 public:
  // Makes the bars as children of frame; AddTop and AddBottom put them in
  // the frame's sizer.
  explicit ToolbarSet(wxWindow* frame);

  void AddTop(wxSizer* sizer);
  void AddBottom(wxSizer* sizer);

  const ToolbarChoice& choice() const { return choice_; }
  // "Toolbar", "Drawing", "Text" and "Pages"; false for other commands.
  bool OnCommand(int id);
  // Check marks of those commands; false for other commands.
  bool OnUpdateCommand(int id, bool& checked) const;

  // The page indicator ("2/3"); the control changes only when its text does.
  void UpdatePageIndicator(int currentPage, int pageCount);
  // The Color buttons' face from the view's current style (nothing without
  // a view); redrawn only when the style changed.
  void UpdateColorFace(const CZelView* view);

  wxToolBar* commandBar() const { return commandBar_; }
  wxToolBar* bar(BottomToolbar which) const { return bars_[int(which) - 1]; }
  wxStaticText* pageIndicator() const { return pageIndicator_; }

 private:
  void Apply();

  wxWindow* frame_;
  wxToolBar* commandBar_ = nullptr;
  wxToolBar* bars_[3] = {};
  wxStaticText* pageIndicator_ = nullptr;
  ToolbarChoice choice_;
  // The style the Color faces show; an impossible value forces the first draw.
  uint64_t colorKey_ = ~uint64_t{0};
};

}  // namespace zel
