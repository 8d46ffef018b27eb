// The colour page's logic: the fill and line colours, their styles and the
// line width of the selection (or of the style for new shapes), the colour
// fields in the RGB or HLS model, picks from the spectrum and the palettes,
// and writing back on OK.
#pragma once

#include <array>
#include <cstdint>

#include "view/sheets/color_palette.h"
#include "view/sheets/sheet_target.h"

namespace zel {

inline constexpr int kColorModelRgb = 0;
inline constexpr int kColorModelHls = 1;
// A style of -1: the selected shapes disagree.
inline constexpr int32_t kStyleMixed = -1;

class ColorPageModel {
 public:
  // background: the dialog's colour, shown until values are loaded.
  explicit ColorPageModel(ColorRef background = 0xC0C0C0);

  void Load(const SheetTarget& target, int colorModel);

  // --- state the page shows -------------------------------------------------
  bool lineControls() const { return lineControls_; }
  bool editingFill() const { return editingFill_; }
  ColorRef fillColor() const { return fillColor_; }
  ColorRef penColor() const { return penColor_; }
  int32_t brushStyle() const { return brushStyle_; }
  int32_t penStyle() const { return penStyle_; }
  // The width combo's selection (width / 3), -1 for none.
  int widthIndex() const { return widthIndex_; }
  int colorModel() const { return colorModel_; }
  bool setMode() const { return setMode_; }
  // Whether the attribute being edited is "none".
  bool editedIsNone() const;

  // The edited colour in the fields of the current model (R, G, B or H,
  // L, S), and each field's upper limit (the lower is 0).
  std::array<int, 3> Fields() const;
  std::array<int, 3> FieldLimits() const;

  // --- what the user does ---------------------------------------------------
  void SetColorModel(int model);
  // The typed fields become the edited colour, drawn solid. Values outside
  // a field's range are refused and change nothing (false); the values
  // already shown are no change.
  bool TypeFields(const std::array<int, 3>& fields);
  // Which colour the palette and fields act on; writes nothing by itself.
  void EditFill();
  void EditLine();
  // The "none" cell: no fill, or no line; set mode ends.
  void PickNone();
  // A colour from the spectrum or a palette, drawn solid.
  void PickColor(ColorRef color);
  // A palette cell: stores the edited colour into the custom palette in set
  // mode, otherwise picks the shown palette's colour.
  void TapPalette(int cell, ColorPalettes& palettes);
  // "Default" / "Custom": the palette shown; set mode ends.
  void ShowPalette(bool custom, ColorPalettes& palettes);
  // "Set": refused (false) while the edited attribute is none; otherwise
  // toggles set mode and shows the custom palette.
  bool ToggleSet(ColorPalettes& palettes);
  void ChooseWidth(int index);

  // OK: writes what the user picked to the selected shapes (one undo step,
  // none when nothing would change) or every value to the style for new
  // shapes. True when shapes changed.
  bool Apply(const SheetTarget& target) const;

 private:
  void UpdateWidthIndex();

  bool editingFill_ = true;
  // The values every selected shape agrees on (or the style's).
  bool fillKnown_ = false;
  bool lineKnown_ = false;
  bool widthKnown_ = false;
  // What the user picked; only these are written to the selection.
  bool fillColorPicked_ = false;
  bool brushPicked_ = false;
  bool penColorPicked_ = false;
  bool penStylePicked_ = false;
  bool widthChosen_ = false;
  int32_t width_ = 0;
  int32_t penStyle_ = kPenNull;
  ColorRef penColor_;
  int32_t brushStyle_ = kBrushNull;
  ColorRef fillColor_;
  bool setMode_ = false;
  bool lineControls_ = true;
  int widthIndex_ = -1;
  int colorModel_ = kColorModelRgb;
};

}  // namespace zel
