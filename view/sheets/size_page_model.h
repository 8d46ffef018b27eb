// The size page's logic: the selection's size in the current measurement
// unit, scaling by size or percentage with or without the aspect ratio,
// rotation and mirroring about the selection's centre.
#pragma once

#include <string>

#include "model/geometry.h"
#include "view/sheets/sheet_numbers.h"
#include "view/sheets/sheet_target.h"

namespace zel {

// The largest width or height, in display units, the page applies.
inline constexpr double kMaxSheetSize = 30000.0;
inline constexpr int kMinPercent = 10;
inline constexpr int kMaxPercent = 400;

struct SizeFields {
  std::u16string width, height;
  std::u16string widthPercent = u"100", heightPercent = u"100";
  std::u16string rotate = u"0";
  bool keepAspect = true;
  bool flipH = false, flipV = false;
};

class SizePageModel {
 public:
  void Load(const SheetTarget& target, const UnitScale& unit);

  // Whether there is a size to show (a selection), and whether it may be
  // changed (no image or text among it).
  bool ready() const { return ready_; }
  bool readOnly() const { return readOnly_; }
  SizeFields& fields() { return f_; }
  const SizeFields& fields() const { return f_; }
  double initialWidth() const { return w0_; }
  double initialHeight() const { return h0_; }

  // Typing in a field updates the others: the other side when the aspect
  // is kept, and the percentages. A zero side keeps its size and shows 100.
  void TypeWidth(const std::u16string& text);
  void TypeHeight(const std::u16string& text);
  // A percentage outside 10 .. 400 or unreadable is refused (false): the
  // fields stay as they were.
  bool TypeWidthPercent(const std::u16string& text);
  bool TypeHeightPercent(const std::u16string& text);

  // OK's check: the sizes and the angle are finite and in range; false
  // with a message for the user otherwise.
  bool Validate(std::u16string& message) const;
  // Scales, rotates and mirrors the selection about its centre: one undo
  // step carrying the transform. True when shapes changed.
  bool Apply(const SheetTarget& target) const;

 private:
  double Typed(const std::u16string& text, double initial) const;
  void SideTyped(bool width, double value, bool keepText);
  std::u16string Format(double v) const { return FormatFixed(v, unit_.decimals); }

  SizeFields f_;
  UnitScale unit_;
  bool ready_ = false;
  bool readOnly_ = false;
  double w0_ = 0.0, h0_ = 0.0;
  double cx_ = 0.0, cy_ = 0.0;  // centre of the selection, drawing units
};

}  // namespace zel
