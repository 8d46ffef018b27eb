// Line and fill commands (the colour drop-down) and the colour pick: each
// changes the selected shapes, or with nothing selected the style that new
// shapes get.
#include <algorithm>

#include "view/command_ids.h"
#include "view/zel_view.h"

namespace zel {

namespace {

// Maps an id to a StyleCommand; false means the id is not a line or fill command, and callers then
// try the colour-pick ids.
bool StyleCommandOf(int id, StyleCommand& out) {
  switch (id) {
    case cmd::kNoFill: out = StyleCommand::NoFill; return true;
    case cmd::kNoLine: out = StyleCommand::NoLine; return true;
    case cmd::kWidthFine: out = StyleCommand::Fine; return true;
    case cmd::kWidthNormal: out = StyleCommand::Normal; return true;
    case cmd::kWidthBold: out = StyleCommand::Bold; return true;
    case cmd::kWidthThick: out = StyleCommand::Thick; return true;
    default: return false;
  }
}

// NoFill and NoLine also give kLineFine, but StyleChecked asks this only for the four width
// commands.
int32_t WidthOf(StyleCommand c) {
  switch (c) {
    case StyleCommand::Normal: return kLineNormal;
    case StyleCommand::Bold: return kLineBold;
    case StyleCommand::Thick: return kLineThick;
    default: return kLineFine;
  }
}

// Whether a path, or the style for new paths, shows the command as checked.
bool StyleChecked(StyleCommand c, int32_t penStyle, int32_t lineWidth, int32_t brushStyle) {
  switch (c) {
    case StyleCommand::NoFill: return brushStyle == kBrushNull;
    case StyleCommand::NoLine: return penStyle == kPenNull;
    // A width counts as checked only where a line is drawn: a kPenNull path checks no width.
    default: return penStyle != kPenNull && lineWidth == WidthOf(c);
  }
}

}  // namespace

bool CZelView::OnStyleCommand(int id) {
  CommandUi ui;
  // UpdateStyleCommand doubles as the test of whether the id is a style command at all.
  if (!UpdateStyleCommand(id, ui)) return false;
  // Commands whose rule does not hold do nothing, whatever sent them.
  if (!ui.enabled) return true;
  StyleCommand style{};
  if (StyleCommandOf(id, style)) {
    if (selection_.empty()) {
      // ApplyStyle edits a copy of the new-shape style; only pen style, width and brush style are
      // copied back, so the colours stay as they were.
      ShapeStyle defaults{style_.penStyle, style_.lineWidth, style_.penColor, style_.brushStyle, style_.fillColor};
      ApplyStyle(defaults, style);
      style_.penStyle = defaults.penStyle;
      style_.lineWidth = defaults.lineWidth;
      style_.brushStyle = defaults.brushStyle;
    } else if (SelectionHolds(KindPath) && editor_.ApplyStyle(style)) {
      AfterEdit();
    }
    return true;
  }
  switch (id) {
    case cmd::kPickFillColor:
      // The pick stays pending until the next stylus press, which OnStylusDown hands to PickColor:
      // 1 fill, 2 line, 3 text.
      pickMode_ = 1;
      return true;
    case cmd::kPickLineColor:
      pickMode_ = 2;
      return true;
    case cmd::kPickTextColor:
      pickMode_ = 3;
      return true;
    case cmd::kColor:
      RunEditingDialog(id);
      return true;
    default:
      return false;
  }
}

bool CZelView::UpdateStyleCommand(int id, CommandUi& ui) const {
  const Drawing* d = drawing();
  const bool none = selection_.empty();
  const bool paths = SelectionHolds(KindPath);
  StyleCommand style{};
  if (StyleCommandOf(id, style)) {
    ui.enabled = none || paths;
    if (none) {
      ui.checked = StyleChecked(style, style_.penStyle, style_.lineWidth, style_.brushStyle);
    } else {
      // Checked only when every selected path matches; other shapes are skipped. Two paths, one
      // Bold and one Normal, leave both widths unchecked.
      ui.checked = paths;
      for (int i : selection_) {
        const Shape* s = d ? d->GetShape(i) : nullptr;
        const PathContent* p = s ? s->path() : nullptr;
        if (p && !StyleChecked(style, p->penStyle, p->lineWidth, p->brushStyle)) ui.checked = false;
      }
    }
    return true;
  }
  switch (id) {
    case cmd::kPickFillColor:
      ui.enabled = none || paths || SelectionHolds(KindText);
      ui.checked = pickMode_ == 1;
      return true;
    case cmd::kPickLineColor:
      ui.enabled = none || paths;
      ui.checked = pickMode_ == 2;
      return true;
    case cmd::kPickTextColor:
      ui.enabled = true;
      ui.checked = pickMode_ == 3;
      return true;
    case cmd::kColor:
      ui.enabled = true;
      ui.checked = pickMode_ != 0;
      return true;
    default:
      return false;
  }
}

void CZelView::PickColor(IntPoint p) {
  const int mode = pickMode_;
  // The mode is cleared before the bounds test, so a press outside the window still ends the pick.
  pickMode_ = 0;
  // The height is taken with std::abs because a DIB's height is negative when its rows run
  // top-down; RowOffsetFromTop settles the row order.
  if (!window_ || p.x < 0 || p.y < 0 || p.x >= window_->header.width || p.y >= std::abs(window_->header.height))
    return;
  // The colour the window shows there, as presented.
  const uint8_t* px = window_->bits.data() + window_->RowOffsetFromTop(p.y) + 3 * size_t(p.x);
  // Three bytes per pixel in blue, green, red order, repacked with red lowest: bytes 0x10, 0x20,
  // 0x30 give 0x102030.
  const ColorRef c = ColorRef(px[2]) | (ColorRef(px[1]) << 8) | (ColorRef(px[0]) << 16);
  const bool none = selection_.empty();
  switch (mode) {
    case 1:
      if (none) {
        // Picking for new shapes also switches on the solid brush, or the solid pen below, so that
        // the colour shows.
        style_.brushStyle = kBrushSolid;
        style_.fillColor = c;
      } else if ((SelectionHolds(KindPath) || SelectionHolds(KindText)) && editor_.SetFillColor(c)) {
        AfterEdit();
      }
      break;
    case 2:
      if (none) {
        style_.penStyle = kPenSolid;
        style_.penColor = c;
      } else if (SelectionHolds(KindPath) && editor_.SetLineColor(c)) {
        AfterEdit();
      }
      break;
    case 3:
      // The text colour always goes to the defaults, selection or not.
      style_.textColor = c;
      break;
    default:
      break;
  }
}

}  // namespace zel
