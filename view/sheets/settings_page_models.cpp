/*
 * Holds the logic behind the general settings and page setup pages. Lengths are stored in tenths
 * and shown in a chosen unit, and ShownLength pairs the exact stored value with the text it was
 * shown as. An untouched field therefore reads back exactly, while an edited one is parsed and
 * scaled. LoadGeneralSettings or LoadPageSettings fill the fields, the Change, Choose and Type
 * functions follow the user's edits, and ApplyGeneralSettings or ReadPageSize convert the fields
 * back.
 */
#include "view/sheets/settings_page_models.h"

#include <algorithm>
#include <cmath>

#include "model/geometry.h"

namespace zel {

namespace {

const UnitScale& ScaleOf(int32_t unit, const UnitTable& units) {
  // Any unit outside the table falls back to millimetres.
  return units[size_t(unit >= 0 && unit < int32_t(units.size()) ? unit : kUnitMm)];
}

// The spin limits are the fixed ranges in tenths (grid 10 to 3000, snap 0 to 100) divided by the
// unit's factor. With a factor of 10, for example, the grid spins over 1 to 300 and the snap over
// 0 to 10.
void SetSpins(GeneralSettings& g, const ViewPreferences& prefs, float f) {
  g.gridMin = RoundToInt(10.0 / f);
  g.gridMax = RoundToInt(3000.0 / f);
  g.gridPosition = RoundToInt(prefs.gridSpacing / f);
  g.snapMin = 0;
  g.snapMax = RoundToInt(100.0 / f);
  g.snapPosition = RoundToInt(prefs.snapSpacing / f);
}

}  // namespace

ShownLength ShownLength::Of(double tenths, const UnitScale& unit) {
  return ShownLength{tenths, FormatFixed(tenths / unit.factor, unit.decimals)};
}

std::optional<double> ShownLength::Read(const std::u16string& field, const UnitScale& unit) const {
  // Text unchanged since it was shown returns the exact stored tenths, with no rounding from the
  // decimals.
  if (field == text) return tenths;
  const std::optional<double> v = ScanNumber(field);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return *v * unit.factor;
}

GeneralSettings LoadGeneralSettings(const ViewPreferences& prefs, int32_t unit, const UnitTable& units) {
  GeneralSettings g;
  // Index 3 is the default when the stored resolution matches none of the choices.
  g.maxPixelsIndex = 3;
  for (size_t i = 0; i < kMaxPixelChoices.size(); ++i)
    if (prefs.imageResolution == kMaxPixelChoices[i]) g.maxPixelsIndex = int(i);
  // The loaded index is recorded so that Apply writes the resolution only when the choice changes.
  g.maxPixelsShown = g.maxPixelsIndex;
  g.unit = unit >= 0 && unit < int32_t(units.size()) ? unit : kUnitMm;
  const UnitScale& u = ScaleOf(g.unit, units);
  SetSpins(g, prefs, u.factor);
  g.gridShown = ShownLength::Of(prefs.gridSpacing, u);
  g.snapShown = ShownLength::Of(prefs.snapSpacing, u);
  g.grid = g.gridShown.text;
  g.snap = g.snapShown.text;
  g.antiAlias = prefs.antiAlias;
  return g;
}

void ChangeGeneralUnit(GeneralSettings& g, int32_t unit, const UnitTable& units) {
  if (unit < 0 || unit >= int32_t(units.size())) return;
  const UnitScale& from = ScaleOf(g.unit, units);
  const UnitScale& to = units[size_t(unit)];
  // An untouched field carries its exact value into the new unit.
  g.gridShown = ShownLength::Of(g.gridShown.Read(g.grid, from).value_or(g.gridPosition * from.factor), to);
  g.snapShown = ShownLength::Of(g.snapShown.Read(g.snap, from).value_or(g.snapPosition * from.factor), to);
  ViewPreferences shown;
  shown.gridSpacing = float(g.gridShown.tenths);
  shown.snapSpacing = float(g.snapShown.tenths);
  g.grid = g.gridShown.text;
  g.snap = g.snapShown.text;
  // The spin ranges and positions are rebuilt in the new unit from the converted values.
  SetSpins(g, shown, to.factor);
  g.unit = unit;
}

void ApplyGeneralSettings(const GeneralSettings& g, const UnitTable& units, ViewPreferences& prefs,
                          int32_t& unit) {
  unit = g.unit;
  const UnitScale& u = ScaleOf(g.unit, units);
  if (const std::optional<double> grid = g.gridShown.Read(g.grid, u))
    prefs.gridSpacing = float(std::clamp(*grid, 10.0, 3000.0));
  if (const std::optional<double> snap = g.snapShown.Read(g.snap, u))
    prefs.snapSpacing = float(std::clamp(*snap, 0.0, 100.0));
  prefs.antiAlias = g.antiAlias;
  // The export size changes only with its choice.
  if (g.maxPixelsIndex != g.maxPixelsShown)
    prefs.imageResolution = kMaxPixelChoices[size_t(std::clamp(g.maxPixelsIndex, 0, 3))];
}

const std::vector<Paper>& PaperTable() {
  static const std::vector<Paper> kPapers = {
      {u"Letter", 2159, 2794},    {u"Legal", 2159, 3556},          {u"Executive", 1841, 2667},
      {u"A0", 8410, 11890},       {u"A1", 5940, 8410},             {u"A2", 4200, 5940},
      {u"A3", 2970, 4200},        {u"A4", 2100, 2970},             {u"A5", 1480, 2100},
      {u"A6", 1050, 1480},        {u"B1(ISO)", 7070, 10000},       {u"B2(ISO)", 5000, 7070},
      {u"B3(ISO)", 3530, 5000},   {u"B4(ISO)", 2500, 3530},        {u"B5(ISO)", 1760, 2500},
      {u"C3", 3240, 4580},        {u"C4", 2290, 3240},             {u"C5", 1620, 2290},
      {u"C6", 1140, 1620},        {u"Business Card", 550, 910},    {u"Post Card", 1000, 1480},
      {u"Custom", 0, 0}};
  return kPapers;
}

int MatchPaper(float width, float height) {
  // Sizes are rounded to 0.1 before the table is compared.
  const auto tenths = [](float v) { return RoundToInt(double(v) * 10.0) * 0.1; };
  const double a = tenths(width), b = tenths(height);
  // The shorter side is compared with the table width and the longer with its height, so a
  // landscape page matches its paper as well.
  const double shorter = std::min(a, b), longer = std::max(a, b);
  const std::vector<Paper>& papers = PaperTable();
  for (int i = 0; i < kCustomPaper; ++i)
    if (std::fabs(papers[size_t(i)].width - shorter) <= 1e-8 && std::fabs(papers[size_t(i)].height - longer) <= 1e-8)
      return i;
  return kCustomPaper;
}

PageSettings LoadPageSettings(PageSize page, bool showPage, const UnitScale& unit) {
  PageSettings p;
  p.unit = unit;
  // A square page counts as portrait (0).
  p.orientation = page.width <= page.height ? 0 : 1;
  p.widthShown = ShownLength::Of(page.width, unit);
  p.heightShown = ShownLength::Of(page.height, unit);
  p.width = p.widthShown.text;
  p.height = p.heightShown.text;
  p.paper = MatchPaper(page.width, page.height);
  p.showPage = showPage;
  return p;
}

void ChoosePaper(PageSettings& p, int paper) {
  // An out-of-range choice, or Custom itself, only marks the paper as custom and keeps the typed
  // sizes.
  if (paper < 0 || paper >= kCustomPaper) {
    p.paper = kCustomPaper;
    return;
  }
  p.paper = paper;
  const Paper& s = PaperTable()[size_t(paper)];
  // Landscape swaps the table's width and height.
  const float w = p.orientation == 0 ? s.width : s.height;
  const float h = p.orientation == 0 ? s.height : s.width;
  p.widthShown = ShownLength::Of(w, p.unit);
  p.heightShown = ShownLength::Of(h, p.unit);
  p.width = p.widthShown.text;
  p.height = p.heightShown.text;
}

void TypePageSize(PageSettings& p) {
  const std::optional<double> w = ScanNumber(p.width), h = ScanNumber(p.height);
  // While either field fails to parse, the orientation and paper stay as they were.
  if (!w || !h) return;
  p.orientation = *w <= *h ? 0 : 1;
  p.paper = kCustomPaper;
}

void ChooseOrientation(PageSettings& p, int orientation) {
  p.orientation = orientation == 1 ? 1 : 0;
  const std::optional<double> w = ScanNumber(p.width), h = ScanNumber(p.height);
  if (!w || !h) return;
  if ((p.orientation == 0 && *w > *h) || (p.orientation == 1 && *w < *h)) {
    std::swap(p.width, p.height);
    // The ShownLength values are swapped along with the texts, so an untouched side keeps its
    // exact value.
    std::swap(p.widthShown, p.heightShown);
  }
}

bool ReadPageSize(const PageSettings& p, PageSize& size, std::u16string& message) {
  const std::optional<double> tw = p.widthShown.Read(p.width, p.unit), th = p.heightShown.Read(p.height, p.unit);
  const auto ok = [](const std::optional<double>& tenths) {
    return tenths && std::isfinite(*tenths) && *tenths >= kMinPageSide && *tenths <= kMaxPageSide;
  };
  if (!ok(tw) || !ok(th)) {
    // The limits in the message are converted into the page's current unit.
    message = u"The page width and height must be numbers from " + FormatFixed(kMinPageSide / p.unit.factor, p.unit.decimals) +
              u" to " + FormatFixed(kMaxPageSide / p.unit.factor, p.unit.decimals) + u" " + p.unit.label + u".";
    return false;
  }
  size = PageSize{float(*tw), float(*th)};
  return true;
}

}  // namespace zel
