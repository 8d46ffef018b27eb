/*
 * Maps the font page's fields to and from the selected texts or the style for new text.
 * LoadFontFields fills FontFields with the agreed values, leaving fields empty or mixed where the
 * texts disagree, and the caller keeps that copy as "loaded". ValidateFontFields and
 * ApplyFontFields compare the edited fields against the loaded copy. Only fields that differ are
 * parsed and written, so rounded sizes and angles that the user left alone keep their exact stored
 * values.
 */
#include "view/sheets/font_page_model.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

#include "model/geometry.h"
#include "view/sheets/sheet_numbers.h"

namespace zel {

namespace {

// The largest angle the page takes.
constexpr int kMaxDegrees = 3600;

// Maps an alignment code to its combo index; any other code shows no selection.
int AlignmentIndex(int32_t alignment) {
  switch (alignment) {
    case kAlignLeft: return 0;
    case kAlignCenter: return 1;
    case kAlignRight: return 2;
    default: return -1;
  }
}

int32_t AlignmentOf(int index) {
  static const int32_t kCodes[] = {kAlignLeft, kAlignCenter, kAlignRight};
  // The index must be 0 to 2; callers pass it only after checking that the combo has a selection.
  return kCodes[index];
}

std::u16string ListFace(const std::u16string& face, const std::vector<std::u16string>& families) {
  for (const std::u16string& f : families) {
    if (f.size() != face.size()) continue;
    bool same = true;
    // Names match when they are the same length and equal character by character after
    // upper-casing.
    for (size_t i = 0; i < f.size() && same; ++i) same = std::towupper(f[i]) == std::towupper(face[i]);
    if (same) return f;
  }
  // A face not in the list is shown as stored.
  return face;
}

TriState Bit(uint32_t bits, uint32_t bit) { return (bits & bit) ? TriState::kTicked : TriState::kClear; }

uint32_t ApplyBit(uint32_t bits, uint32_t bit, TriState state) {
  if (state == TriState::kTicked) return bits | bit;
  if (state == TriState::kClear) return bits & ~bit;
  // A mixed box leaves the bit as each text has it.
  return bits;
}

}  // namespace

const std::vector<std::u16string>& FontSizeItems() {
  static const std::vector<std::u16string> kItems = {u"8",  u"9",  u"10", u"11", u"12", u"14",
                                                     u"16", u"20", u"24", u"28", u"36"};
  return kItems;
}

const std::vector<std::u16string>& FontAngleItems() {
  static const std::vector<std::u16string> kItems = {u"0", u"45", u"90", u"135", u"180", u"-135", u"-90", u"-45"};
  return kItems;
}

int PointsFromHeight(float height) { return RoundToInt(height * kModelToPoints); }
// The height is made positive and never falls below kMinTextHeight.
float HeightFromPoints(int points) { return std::max(std::fabs(points * kPointsToModel), kMinTextHeight); }

FontFields LoadFontFields(const SheetTarget& target, const std::vector<std::u16string>& families) {
  FontFields f;
  // The style is used in text mode, or when no text is selected.
  const TextContent* ref = target.mode == kSheetText ? nullptr : (target.First(KindText) ? target.First(KindText)->text() : nullptr);
  if (!ref) {
    // With no style, the default fields are returned: empty face, size and angle, and left
    // alignment.
    if (!target.style) return f;
    const CurrentStyle& s = *target.style;
    f.face = ListFace(s.faceName, families);
    f.alignment = AlignmentIndex(s.alignment);
    f.bold = Bit(s.styleBits, kTextBold);
    f.italic = Bit(s.styleBits, kTextItalic);
    f.underline = Bit(s.styleBits, kTextUnderline);
    f.size = FormatInteger(PointsFromHeight(s.textSize));
    f.angleEnabled = s.textType != kTextParagraph;
    // A paragraph style shows angle 0 with the angle field disabled.
    f.angle = f.angleEnabled ? FormatInteger(RoundToInt(s.angle)) : u"0";
    return f;
  }
  // A disagreeing face, size or angle leaves its field empty.
  if (target.Agrees(Attribute::kFaceName)) f.face = ListFace(ref->faceName, families);
  f.alignment = target.Agrees(Attribute::kAlignment) ? AlignmentIndex(ref->alignment) : -1;
  if (target.Agrees(Attribute::kSize)) f.size = FormatInteger(PointsFromHeight(ref->size));
  if (target.Agrees(Attribute::kAngle)) f.angle = FormatInteger(RoundToInt(ref->angle));
  f.angleEnabled = !ref->paragraph();
  if (target.Agrees(Attribute::kStyleBits)) {
    f.bold = Bit(ref->styleBits, kTextBold);
    f.italic = Bit(ref->styleBits, kTextItalic);
    f.underline = Bit(ref->styleBits, kTextUnderline);
  } else {
    // Only here do the check boxes get a third state, and all three start out mixed.
    f.threeState = true;
    f.bold = f.italic = f.underline = TriState::kMixed;
  }
  return f;
}

bool ValidateFontFields(const FontFields& loaded, const FontFields& f, std::u16string& message) {
  // A field as it was loaded is not read: it stands for the stored value.
  if (!f.size.empty() && f.size != loaded.size) {
    // A size the user typed must parse as an integer from 1 to kMaxFontPoints.
    const std::optional<int> points = ScanInteger(f.size);
    if (!points || *points < 1 || *points > kMaxFontPoints) {
      message = u"The font size must be a whole number of points from 1 to 1000.";
      return false;
    }
  }
  // The angle of a paragraph is never checked, because its field is disabled.
  if (!f.angle.empty() && f.angle != loaded.angle && f.angleEnabled) {
    const std::optional<int> degrees = ScanInteger(f.angle);
    if (!degrees || *degrees < -kMaxDegrees || *degrees > kMaxDegrees) {
      message = u"The angle must be a whole number of degrees from -3600 to 3600.";
      return false;
    }
  }
  return true;
}

bool ApplyFontFields(const SheetTarget& target, const FontFields& loaded, const FontFields& f) {
  std::u16string message;
  if (!ValidateFontFields(loaded, f, message)) return false;
  // Only the fields the user changed are written; the others keep each
  // text's exact value (the fields show sizes and angles rounded).
  const auto changed = [](const std::u16string& now, const std::u16string& before) {
    return !now.empty() && now != before;
  };
  const std::optional<int> points = changed(f.size, loaded.size) ? ScanInteger(f.size) : std::nullopt;
  const std::optional<int> degrees = changed(f.angle, loaded.angle) ? ScanInteger(f.angle) : std::nullopt;
  const bool face = changed(f.face, loaded.face);
  const bool alignment = f.alignment >= 0 && f.alignment != loaded.alignment;
  // Each box changed from its loaded state is applied to each text's own bits. For example, bold
  // loaded as mixed and then ticked sets bold on every text, while an untouched italic box leaves
  // each text's italic bit as it was.
  const auto bits = [&](uint32_t v) {
    if (f.bold != loaded.bold) v = ApplyBit(v, kTextBold, f.bold);
    if (f.italic != loaded.italic) v = ApplyBit(v, kTextItalic, f.italic);
    if (f.underline != loaded.underline) v = ApplyBit(v, kTextUnderline, f.underline);
    return v;
  };
  // A selection without any text falls through to the style.
  const bool useSelection = target.hasSelection() && target.mode != kSheetText && target.HasKind(KindText);
  if (useSelection) {
    // Nothing changed means no undo step.
    if (!points && !degrees && !face && !alignment && f.bold == loaded.bold && f.italic == loaded.italic &&
        f.underline == loaded.underline)
      return false;
    return target.Change([&](Drawing& d) {
      for (int i : target.selection) {
        // Selected shapes that are not texts are skipped.
        TextContent* t = d.GetShape(i) ? d.GetShape(i)->text() : nullptr;
        if (!t) continue;
        if (face) t->faceName = f.face;
        if (alignment) t->alignment = AlignmentOf(f.alignment);
        t->styleBits = bits(t->styleBits);
        if (points) t->size = HeightFromPoints(*points);
        // A paragraph text takes angle 0 whenever the angle is changed.
        if (degrees) t->angle = t->paragraph() ? 0.0f : float(*degrees);
      }
    });
  }
  if (!target.style) return false;
  CurrentStyle& s = *target.style;
  if (face) s.faceName = f.face;
  if (alignment) s.alignment = AlignmentOf(f.alignment);
  s.styleBits = bits(s.styleBits);
  if (points) s.textSize = HeightFromPoints(*points);
  // A paragraph style is always reset to angle 0, even when the angle was not edited.
  if (s.textType == kTextParagraph) s.angle = 0.0f;
  else if (degrees) s.angle = float(*degrees);
  return false;
}

}  // namespace zel
