// The font page's logic: face, size in points, alignment, angle and the
// bold, italic and underline bits of the selected texts (or of the style
// for new text), and writing them back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "view/sheets/sheet_target.h"

namespace zel {

// The largest size the page takes, in points.
inline constexpr int kMaxFontPoints = 1000;

// A style check box: ticked, clear, or indeterminate (the texts disagree).
enum class TriState { kClear, kTicked, kMixed };

struct FontFields {
  std::u16string face;   // empty: none chosen (the texts disagree)
  std::u16string size;   // points; empty leaves the size
  int alignment = 0;     // combo index: 0 left, 1 centre, 2 right; -1 none
  std::u16string angle;  // degrees; empty leaves the angle
  bool angleEnabled = true;
  TriState bold = TriState::kClear;
  TriState italic = TriState::kClear;
  TriState underline = TriState::kClear;
  bool threeState = false;  // the check boxes offer the indeterminate state
};

// The combo lists.
const std::vector<std::u16string>& FontSizeItems();
const std::vector<std::u16string>& FontAngleItems();
// families: the installed font families; the face shown is the list's own
// spelling of a name matched without regard to case.
FontFields LoadFontFields(const SheetTarget& target, const std::vector<std::u16string>& families);

// Checks the size and angle the user changed from loaded: empty or a
// number. false with a message for the user otherwise (the fields stay as
// typed).
bool ValidateFontFields(const FontFields& loaded, const FontFields& f, std::u16string& message);

// Writes the fields that differ from loaded (one undo step for the selected
// texts, recomputing their bounds; none when nothing would change) or into
// the style. Untouched fields leave each text's exact value; a paragraph
// text keeps angle 0. Invalid fields change nothing. True when shapes
// changed.
bool ApplyFontFields(const SheetTarget& target, const FontFields& loaded, const FontFields& f);

// The point size of a height in tenths of a millimetre, and back.
int PointsFromHeight(float height);
float HeightFromPoints(int points);

}  // namespace zel
