/*
 * Backs the colour page: Load copies the fill, line and width values from the selection (or from
 * the style for new shapes) and records which of them are known. The user's actions then edit
 * either the fill or the line, chosen by EditFill and EditLine, and set a "picked" flag for each
 * value they touch. Apply writes only the picked values to the selected shapes, or every value to
 * the style. Set mode turns palette taps into stores of the edited colour.
 */
#include "view/sheets/color_page_model.h"

#include <algorithm>

#include "model/geometry.h"

namespace zel {

ColorPageModel::ColorPageModel(ColorRef background) : penColor_(background), fillColor_(background) {}

void ColorPageModel::Load(const SheetTarget& target, int colorModel) {
  // Any model other than HLS falls back to RGB.
  colorModel_ = colorModel == kColorModelHls ? kColorModelHls : kColorModelRgb;
  // In text mode the style is used even when shapes are selected.
  const bool useSelection = target.hasSelection() && target.mode != kSheetText;
  // With a selection the line controls exist only if a path is selected. Without one, they are
  // hidden while text is being styled.
  lineControls_ = useSelection ? target.HasKind(KindPath)
                               : !(target.textToolActive || target.mode == kSheetText);
  editingFill_ = true;
  if (useSelection) {
    const Shape* refPath = target.First(KindPath);
    // A text has no path, so its fill colour stands in for the fill when no path is selected.
    const Shape* refFill = refPath ? refPath : target.First(KindText);
    fillKnown_ = refFill && target.Agrees(Attribute::kFillColor);
    if (fillKnown_) {
      fillColor_ = refFill->fillColor;
      brushStyle_ = kBrushSolid;
    }
    if (refPath) {
      const PathContent& p = *refPath->path();
      // Disagreeing fill colours also make the brush style mixed, even when every path has the
      // same brush.
      brushStyle_ = fillKnown_ && target.Agrees(Attribute::kBrushStyle) ? p.brushStyle : kStyleMixed;
      lineKnown_ = target.Agrees(Attribute::kPenColor) && target.Agrees(Attribute::kPenStyle);
      if (lineKnown_) {
        penColor_ = p.penColor;
        penStyle_ = p.penStyle;
      } else {
        penStyle_ = kStyleMixed;
      }
      widthKnown_ = target.Agrees(Attribute::kLineWidth);
      // Widths are capped at 10, so a width of 12 loads as 10 and gets no combo index; a width of
      // 9 gets index 3.
      if (widthKnown_) width_ = std::min(p.lineWidth, 10);
      widthIndex_ = -1;
      if (widthKnown_ && penStyle_ != kPenNull && width_ % 3 == 0) widthIndex_ = width_ / 3;
    }
  } else if (target.style) {
    const CurrentStyle& s = *target.style;
    penStyle_ = s.penStyle;
    width_ = s.lineWidth;
    penColor_ = s.penColor;
    brushStyle_ = s.brushStyle;
    fillColor_ = target.textToolActive || target.mode == kSheetText ? s.textColor : s.fillColor;
    fillKnown_ = lineKnown_ = widthKnown_ = true;
    // For example, a width of 6 with a drawn pen gives index 2, while a pen style of none gives
    // -1.
    UpdateWidthIndex();
  }
  // A fresh load starts with no picks, so an Apply straight after it writes nothing to the
  // selection.
  widthChosen_ = false;
  fillColorPicked_ = brushPicked_ = penColorPicked_ = penStylePicked_ = false;
}

void ColorPageModel::UpdateWidthIndex() {
  // Only 0, 3, 6 and 9 map onto the four combo entries (0 to 3); any other width, or a pen of
  // none, leaves the combo empty.
  widthIndex_ = widthKnown_ && penStyle_ != kPenNull && width_ >= 0 && width_ <= 9 && width_ % 3 == 0 ? width_ / 3 : -1;
}

bool ColorPageModel::editedIsNone() const {
  return editingFill_ ? brushStyle_ == kBrushNull : penStyle_ == kPenNull;
}

std::array<int, 3> ColorPageModel::Fields() const {
  // The fields always show the colour being edited, fill or line.
  const ColorRef c = editingFill_ ? fillColor_ : penColor_;
  if (colorModel_ == kColorModelRgb) return {RedOf(c), GreenOf(c), BlueOf(c)};
  const Hsl hsl = RgbToHsl(RedOf(c), GreenOf(c), BlueOf(c));
  // HLS fields are H in degrees, then L and S as percentages.
  return {RoundToInt(hsl.h), RoundToInt(hsl.l * 100.0), RoundToInt(hsl.s * 100.0)};
}

std::array<int, 3> ColorPageModel::FieldLimits() const {
  if (colorModel_ == kColorModelRgb) return {255, 255, 255};
  return {360, 100, 100};
}

void ColorPageModel::SetColorModel(int model) {
  colorModel_ = model == kColorModelHls ? kColorModelHls : kColorModelRgb;
}

bool ColorPageModel::TypeFields(const std::array<int, 3>& f) {
  const std::array<int, 3> limits = FieldLimits();
  for (int i = 0; i < 3; ++i)
    if (f[i] < 0 || f[i] > limits[i]) return false;
  // The fields as they are shown are no pick: a toolkit may report a value
  // it was given, and a colour the shapes disagree on shows a stand-in.
  if (f == Fields()) return true;
  // HslToRgb takes saturation before lightness, so field 2 (S) is passed ahead of field 1 (L).
  const ColorRef c = colorModel_ == kColorModelRgb ? MakeColor(f[0], f[1], f[2])
                                                   : HslToRgb(f[0], f[2] / 100.0, f[1] / 100.0);
  PickColor(c);
  return true;
}

// Choosing which colour the palette edits writes nothing: only a pick does.
void ColorPageModel::EditFill() { editingFill_ = true; }

void ColorPageModel::EditLine() {
  // Without line controls the page keeps editing the fill.
  if (lineControls_) editingFill_ = false;
}

void ColorPageModel::PickNone() {
  if (editingFill_) {
    brushStyle_ = kBrushNull;
    brushPicked_ = true;
  } else {
    penStyle_ = kPenNull;
    penStylePicked_ = true;
    // A line of none has no width, so any chosen width is dropped and Apply will not write it.
    widthIndex_ = -1;
    widthChosen_ = false;
  }
  setMode_ = false;
}

void ColorPageModel::PickColor(ColorRef color) {
  if (editingFill_) {
    fillColor_ = color;
    brushStyle_ = kBrushSolid;
    fillKnown_ = fillColorPicked_ = brushPicked_ = true;
  } else {
    penColor_ = color;
    // Picking a line colour makes the pen solid. The width index is recomputed because it stays -1
    // while the pen is none, unless the user has already chosen a width.
    penStyle_ = kPenSolid;
    lineKnown_ = penColorPicked_ = penStylePicked_ = true;
    if (!widthChosen_) UpdateWidthIndex();
  }
}

void ColorPageModel::TapPalette(int cell, ColorPalettes& palettes) {
  if (cell < 0 || cell >= kPaletteCells) return;
  if (setMode_) {
    // Set mode always stores into the custom palette, whichever palette is shown, and marks it for
    // saving.
    palettes.custom[cell] = editingFill_ ? fillColor_ : penColor_;
    palettes.modified = true;
  } else {
    PickColor(palettes.shown()[cell]);
  }
}

void ColorPageModel::ShowPalette(bool custom, ColorPalettes& palettes) {
  palettes.showCustom = custom;
  setMode_ = false;
}

bool ColorPageModel::ToggleSet(ColorPalettes& palettes) {
  // A none or mixed attribute has no single colour to store, so set mode is refused and ended.
  if (editedIsNone() || (!editingFill_ && penStyle_ == kStyleMixed) || (editingFill_ && brushStyle_ == kStyleMixed)) {
    setMode_ = false;
    return false;
  }
  setMode_ = !setMode_;
  palettes.showCustom = true;
  return true;
}

void ColorPageModel::ChooseWidth(int index) {
  if (index < 0 || index > 3) return;
  widthIndex_ = index;
  // Index 0 to 3 gives a width of 0, 3, 6 or 9.
  width_ = 3 * index;
  widthKnown_ = widthChosen_ = true;
  // Choosing a width for a line of none also turns the line on, and that counts as a pick.
  if (penStyle_ == kPenNull) {
    penStyle_ = kPenSolid;
    penStylePicked_ = true;
  }
}

bool ColorPageModel::Apply(const SheetTarget& target) const {
  if (target.hasSelection() && target.mode != kSheetText) {
    // Only what the user picked is written: a value the shapes disagree on
    // stays with each shape, and so does a width wider than the combo offers.
    const bool width = widthChosen_ && widthIndex_ >= 0;
    // With no picks nothing is written and no undo step is made.
    if (!fillColorPicked_ && !brushPicked_ && !penColorPicked_ && !penStylePicked_ && !width) return false;
    return target.Change([&](Drawing& d) {
      for (int i : target.selection) {
        Shape* s = d.GetShape(i);
        if (!s) continue;
        if (PathContent* p = s->path()) {
          if (fillColorPicked_) s->fillColor = fillColor_;
          // A brush or pen style of -1 (mixed) is never written, so each shape keeps its own.
          if (brushPicked_ && brushStyle_ >= 0) p->brushStyle = brushStyle_;
          if (penColorPicked_) p->penColor = penColor_;
          if (penStylePicked_ && penStyle_ >= 0) p->penStyle = penStyle_;
          if (width) p->lineWidth = 3 * widthIndex_;
        } else if (s->text() && fillColorPicked_) {
          s->fillColor = fillColor_;
        }
      }
    });
  }
  if (!target.style) return false;
  CurrentStyle& s = *target.style;
  // The style gets every value, not just the picked ones; only the mixed styles are skipped.
  if (penStyle_ >= 0) s.penStyle = penStyle_;
  // A width with no combo index, for example 10, is kept as it is.
  s.lineWidth = widthIndex_ >= 0 ? 3 * widthIndex_ : width_;
  s.penColor = penColor_;
  if (brushStyle_ >= 0) s.brushStyle = brushStyle_;
  if (target.textToolActive || target.mode == kSheetText) s.textColor = fillColor_;
  else s.fillColor = fillColor_;
  // Writing the style changes no shapes, so the result is false.
  return false;
}

}  // namespace zel
