// The settings sheet's logic: the general page (grid and snap spacing in
// the current unit, the unit, bitmap export size and smoothing) and the
// page page (paper size and orientation, page frame, defaults for new
// documents). Lengths are shown in a measurement unit and kept in tenths
// of a millimetre.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/drawing.h"
#include "view/sheets/sheet_numbers.h"
#include "view/view_preferences.h"

namespace zel {

// The units the "Units:" combo offers, in its order (cm, in, mm, mm/10, px).
using UnitTable = std::array<UnitScale, 5>;

inline constexpr std::array<int32_t, 4> kMaxPixelChoices = {240, 320, 480, 640};

// A length as a field shows it, with the exact value it was shown from: a
// field left as shown gives back the exact value, whatever the rounding
// of the unit.
struct ShownLength {
  double tenths = 0.0;
  std::u16string text;  // as formatted; a field holding it is untouched

  static ShownLength Of(double tenths, const UnitScale& unit);
  // The typed field in tenths of a millimetre: the exact value while the
  // field still holds what was shown, none when it does not read.
  std::optional<double> Read(const std::u16string& field, const UnitScale& unit) const;
};

struct GeneralSettings {
  std::u16string grid, snap;
  ShownLength gridShown, snapShown;
  int unit = kUnitMm;       // the unit the texts are in
  int maxPixelsIndex = 3;
  int maxPixelsShown = 3;  // the choice as loaded
  bool antiAlias = false;

  // Spin ranges and positions, whole numbers in the shown unit.
  int gridMin = 0, gridMax = 0, gridPosition = 0;
  int snapMin = 0, snapMax = 0, snapPosition = 0;
};

GeneralSettings LoadGeneralSettings(const ViewPreferences& prefs, int32_t unit, const UnitTable& units);
// The texts converted to the newly chosen unit; the stored values stay.
void ChangeGeneralUnit(GeneralSettings& g, int32_t unit, const UnitTable& units);
// OK: the grid (10 .. 3000) and snap (0 .. 100) spacing, smoothing and the
// export size into prefs, the chosen unit into unit. An unreadable spacing
// leaves the value as it was, and so does one left as shown (in any unit)
// or an export size left at its choice.
void ApplyGeneralSettings(const GeneralSettings& g, const UnitTable& units, ViewPreferences& prefs,
                          int32_t& unit);

struct Paper {
  const char16_t* name;
  float width, height;  // tenths of a millimetre, portrait; 0 for "Custom"
};
const std::vector<Paper>& PaperTable();
inline constexpr int kCustomPaper = 21;

// The page sizes the sheet accepts, in tenths of a millimetre.
inline constexpr double kMinPageSide = 10.0;
inline constexpr double kMaxPageSide = 100000.0;

struct PageSettings {
  std::u16string width, height;
  ShownLength widthShown, heightShown;
  int orientation = 0;  // 0 portrait, 1 landscape
  int paper = kCustomPaper;
  bool showPage = true;
  bool setAsDefault = false;
  UnitScale unit;
};

PageSettings LoadPageSettings(PageSize page, bool showPage, const UnitScale& unit);
// The paper whose sides match the size in either orientation, else Custom.
int MatchPaper(float width, float height);
void ChoosePaper(PageSettings& p, int paper);
// Typing a size: the orientation follows the texts and the paper becomes
// "Custom" when both read.
void TypePageSize(PageSettings& p);
void ChooseOrientation(PageSettings& p, int orientation);

// The size the texts ask for, in tenths of a millimetre (a side left as
// shown keeps its exact size); false with a message when either is
// unreadable, not finite or outside 10 .. 100000 tenths of a millimetre.
bool ReadPageSize(const PageSettings& p, PageSize& size, std::u16string& message);

}  // namespace zel
