/*
 * Load unions the bounds of the selected shapes into one box, keeps its centre, and formats the
 * sides in the unit. w0_ and h0_ are those formatted texts scanned back, so an untouched field
 * reads as the initial size exactly. Typing a side or a percentage goes through SideTyped, which
 * refreshes both percentages and, while the aspect is kept, the other side. Validate checks the
 * typed sizes and the angle. Apply turns them into scale factors relative to w0_ and h0_, builds a
 * single transform about the centre and hands it to the editor.
 */
#include "view/sheets/size_page_model.h"

#include <algorithm>
#include <cmath>

#include "model/transform.h"

namespace zel {

namespace {

// The rotation limit, allowed on either side of zero.
constexpr int kMaxDegrees = 3600;

// For example, 15 of an initial 10 gives 150, and a typed -5 of 10 gives 50. A zero initial side
// or a non-finite value shows 100.
int Percent(double value, double initial) {
  // Only a side that has a size has a share of it.
  if (initial == 0.0 || !std::isfinite(value)) return 100;
  return RoundToInt(std::fabs(value / initial) * 100.0);
}

}  // namespace

// All state is reset first, so a Load without a selection leaves ready_ false and the fields at
// their defaults.
void SizePageModel::Load(const SheetTarget& target, const UnitScale& unit) {
  unit_ = unit;
  f_ = SizeFields{};
  ready_ = false;
  readOnly_ = false;
  if (!target.hasSelection()) return;
  bool any = false;
  RectF box;
  for (int i : target.selection) {
    const Shape* s = target.shape(i);
    if (!s) continue;
    // A single image or text anywhere in the selection makes the whole page read-only.
    if (s->kind() == KindImage || s->kind() == KindText) readOnly_ = true;
    const RectF& b = s->bounds;
    if (!any) {
      box = b;
      any = true;
    } else {
      box.xmin = std::min(box.xmin, b.xmin);
      box.xmax = std::max(box.xmax, b.xmax);
      box.ymin = std::min(box.ymin, b.ymin);
      box.ymax = std::max(box.ymax, b.ymax);
    }
  }
  if (!any) return;
  cx_ = (double(box.xmin) + box.xmax) / 2.0;
  cy_ = (double(box.ymin) + box.ymax) / 2.0;
  // The sides as the fields show them, so that an untouched field reads back
  // exactly as the initial size.
  const double factor = unit.factor > 0.0f ? unit.factor : 1.0;
  // For example, a box from 0 to 254 tenths in mm (factor 10, one decimal) shows "25.4", and w0_
  // becomes 25.4. w0_ and h0_ are in the shown unit, not in drawing units.
  f_.width = Format(std::fabs(double(box.xmax) - box.xmin) / factor);
  f_.height = Format(std::fabs(double(box.ymax) - box.ymin) / factor);
  w0_ = ScanNumber(f_.width).value_or(0.0);
  h0_ = ScanNumber(f_.height).value_or(0.0);
  ready_ = true;
}

// Unreadable or infinite text falls back to the initial size, which Apply then turns into a scale
// of 1 on that side.
double SizePageModel::Typed(const std::u16string& text, double initial) const {
  const std::optional<double> v = ScanNumber(text);
  return v && std::isfinite(*v) ? *v : initial;
}

// keepText is true when the side itself was typed, so its text stays as the user wrote it. It is
// false when a percentage drove the change, and then the side is rewritten. With w0_ 20 and h0_
// 10, typing a width of 30 with the aspect kept gives a height of "15.0" and 150 in both
// percentages.
void SizePageModel::SideTyped(bool width, double value, bool keepText) {
  const double a0 = width ? w0_ : h0_;
  const double b0 = width ? h0_ : w0_;
  std::u16string& side = width ? f_.width : f_.height;
  std::u16string& other = width ? f_.height : f_.width;
  std::u16string& sidePercent = width ? f_.widthPercent : f_.heightPercent;
  std::u16string& otherPercent = width ? f_.heightPercent : f_.widthPercent;
  if (!keepText) side = Format(value);
  const int p = Percent(value, a0);
  sidePercent = FormatInteger(p);
  // With a zero initial side the ratio can't be carried, so the other side and its percentage stay
  // as they were.
  if (f_.keepAspect && a0 != 0.0) {
    other = Format(value * b0 / a0);
    otherPercent = b0 != 0.0 ? FormatInteger(p) : u"100";
  }
}

void SizePageModel::TypeWidth(const std::u16string& text) {
  if (!ready_ || readOnly_) return;
  f_.width = text;
  SideTyped(true, Typed(text, w0_), true);
}

void SizePageModel::TypeHeight(const std::u16string& text) {
  if (!ready_ || readOnly_) return;
  f_.height = text;
  SideTyped(false, Typed(text, h0_), true);
}

// With w0_ 20, typing 50 gives a width of "10.0". The percentage field is then rewritten with the
// whole number typed, or 100 for a zero side.
bool SizePageModel::TypeWidthPercent(const std::u16string& text) {
  const std::optional<int> p = ScanInteger(text);
  if (!ready_ || readOnly_ || !p || *p < kMinPercent || *p > kMaxPercent) return false;
  SideTyped(true, *p * w0_ * 0.01, false);
  f_.widthPercent = FormatInteger(w0_ != 0.0 ? *p : 100);
  return true;
}

bool SizePageModel::TypeHeightPercent(const std::u16string& text) {
  const std::optional<int> p = ScanInteger(text);
  if (!ready_ || readOnly_ || !p || *p < kMinPercent || *p > kMaxPercent) return false;
  SideTyped(false, *p * h0_ * 0.01, false);
  f_.heightPercent = FormatInteger(h0_ != 0.0 ? *p : 100);
  return true;
}

// A side whose initial size is zero is not checked, since Apply scales it by 1 anyway. A typed
// zero is refused. A negative size passes if its magnitude is in range. An empty rotation field
// passes.
bool SizePageModel::Validate(std::u16string& message) const {
  if (!ready_ || readOnly_) return true;
  const double w = Typed(f_.width, w0_);
  const double h = Typed(f_.height, h0_);
  if ((w0_ != 0.0 && (w == 0.0 || std::fabs(w) > kMaxSheetSize)) ||
      (h0_ != 0.0 && (h == 0.0 || std::fabs(h) > kMaxSheetSize))) {
    message = u"The width and height must be more than 0 and at most 30000 " + unit_.label + u".";
    return false;
  }
  if (!f_.rotate.empty()) {
    const std::optional<int> degrees = ScanInteger(f_.rotate);
    if (!degrees || *degrees < -kMaxDegrees || *degrees > kMaxDegrees) {
      message = u"The rotation must be a whole number of degrees from -3600 to 3600.";
      return false;
    }
  }
  return true;
}

bool SizePageModel::Apply(const SheetTarget& target) const {
  std::u16string message;
  if (!ready_ || readOnly_ || !target.editor || !Validate(message)) return false;
  const double w = Typed(f_.width, w0_);
  const double h = Typed(f_.height, h0_);
  // A side of no size (a horizontal or vertical line) cannot be scaled; the
  // other changes still apply.
  double sx = w0_ != 0.0 ? std::fabs(w / w0_) : 1.0;
  double sy = h0_ != 0.0 ? std::fabs(h / h0_) : 1.0;
  if (f_.flipH) sx = -sx;
  if (f_.flipV) sy = -sy;
  // Validate has already ensured a readable angle; value_or only covers an unreadable one.
  const int degrees = f_.rotate.empty() ? 0 : ScanInteger(f_.rotate).value_or(0);
  // With no scale, no flip and no angle, the editor is not called and nothing is marked.
  if (sx == 1.0 && sy == 1.0 && degrees == 0) return false;
  // The calls move the centre to the origin, rotate by the negated angle in radians, scale, and
  // move back. How they compose is up to Transform.
  Transform t;
  t.Translate(float(-cx_), float(-cy_));
  t.Rotate(float(degrees * (-3.14159265358979323846 / 180.0)));
  t.Scale(float(sx), float(sy), 1.0f);
  t.Translate(float(cx_), float(cy_));
  if (!target.editor->TransformSelection(t)) return false;
  if (target.markModified) target.markModified();
  return true;
}

}  // namespace zel
