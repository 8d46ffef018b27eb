#include "view/sheets/settings_page_models.h"

#include <algorithm>
#include <cmath>

#include "model/geometry.h"

namespace zel {

namespace {

const UnitScale& ScaleOf(int32_t unit, const UnitTable& units) {
  return units[size_t(unit >= 0 && unit < int32_t(units.size()) ? unit : kUnitMm)];
}

void SetSpins(GeneralSettings& g, const ViewPreferences& prefs, float f) {
  g.gridMin = RoundToInt(10.0 / f);
  g.gridMax = RoundToInt(3000.0 / f);
  g.gridPosition = RoundToInt(prefs.gridSpacing / f);
  g.snapMin = 0;
  g.snapMax = RoundToInt(100.0 / f);
  g.snapPosition = RoundToInt(prefs.snapSpacing / f);
}

// A typed length in tenths, or fallback when it does not read.
double TenthsOf(const std::u16string& text, float factor, double fallback) {
  const std::optional<double> v = ScanNumber(text);
  return v && std::isfinite(*v) ? *v * factor : fallback;
}

}  // namespace

GeneralSettings LoadGeneralSettings(const ViewPreferences& prefs, int32_t unit, const UnitTable& units) {
  GeneralSettings g;
  g.maxPixelsIndex = 3;
  for (size_t i = 0; i < kMaxPixelChoices.size(); ++i)
    if (prefs.imageResolution == kMaxPixelChoices[i]) g.maxPixelsIndex = int(i);
  g.unit = unit >= 0 && unit < int32_t(units.size()) ? unit : kUnitMm;
  const UnitScale& u = ScaleOf(g.unit, units);
  SetSpins(g, prefs, u.factor);
  g.grid = FormatFixed(prefs.gridSpacing / u.factor, u.decimals);
  g.snap = FormatFixed(prefs.snapSpacing / u.factor, u.decimals);
  g.antiAlias = prefs.antiAlias;
  return g;
}

void ChangeGeneralUnit(GeneralSettings& g, int32_t unit, const UnitTable& units) {
  if (unit < 0 || unit >= int32_t(units.size())) return;
  const UnitScale& from = ScaleOf(g.unit, units);
  const UnitScale& to = units[size_t(unit)];
  ViewPreferences shown;
  shown.gridSpacing = float(TenthsOf(g.grid, from.factor, g.gridPosition * from.factor));
  shown.snapSpacing = float(TenthsOf(g.snap, from.factor, g.snapPosition * from.factor));
  g.grid = FormatFixed(shown.gridSpacing / to.factor, to.decimals);
  g.snap = FormatFixed(shown.snapSpacing / to.factor, to.decimals);
  SetSpins(g, shown, to.factor);
  g.unit = unit;
}

void ApplyGeneralSettings(const GeneralSettings& g, const UnitTable& units, ViewPreferences& prefs,
                          int32_t& unit) {
  unit = g.unit;
  const float f = ScaleOf(g.unit, units).factor;
  prefs.gridSpacing = float(std::clamp(TenthsOf(g.grid, f, prefs.gridSpacing), 10.0, 3000.0));
  prefs.snapSpacing = float(std::clamp(TenthsOf(g.snap, f, prefs.snapSpacing), 0.0, 100.0));
  prefs.antiAlias = g.antiAlias;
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
  const auto tenths = [](float v) { return RoundToInt(double(v) * 10.0) * 0.1; };
  const double a = tenths(width), b = tenths(height);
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
  p.orientation = page.width <= page.height ? 0 : 1;
  p.width = FormatFixed(page.width / unit.factor, unit.decimals);
  p.height = FormatFixed(page.height / unit.factor, unit.decimals);
  p.paper = MatchPaper(page.width, page.height);
  p.showPage = showPage;
  return p;
}

void ChoosePaper(PageSettings& p, int paper) {
  if (paper < 0 || paper >= kCustomPaper) {
    p.paper = kCustomPaper;
    return;
  }
  p.paper = paper;
  const Paper& s = PaperTable()[size_t(paper)];
  const float w = p.orientation == 0 ? s.width : s.height;
  const float h = p.orientation == 0 ? s.height : s.width;
  p.width = FormatFixed(w / p.unit.factor, p.unit.decimals);
  p.height = FormatFixed(h / p.unit.factor, p.unit.decimals);
}

void TypePageSize(PageSettings& p) {
  const std::optional<double> w = ScanNumber(p.width), h = ScanNumber(p.height);
  if (!w || !h) return;
  p.orientation = *w <= *h ? 0 : 1;
  p.paper = kCustomPaper;
}

void ChooseOrientation(PageSettings& p, int orientation) {
  p.orientation = orientation == 1 ? 1 : 0;
  const std::optional<double> w = ScanNumber(p.width), h = ScanNumber(p.height);
  if (!w || !h) return;
  if ((p.orientation == 0 && *w > *h) || (p.orientation == 1 && *w < *h)) std::swap(p.width, p.height);
}

bool ReadPageSize(const PageSettings& p, PageSize& size, std::u16string& message) {
  const std::optional<double> w = ScanNumber(p.width), h = ScanNumber(p.height);
  const auto ok = [](double tenths) { return std::isfinite(tenths) && tenths >= kMinPageSide && tenths <= kMaxPageSide; };
  const double tw = w ? *w * p.unit.factor : 0.0, th = h ? *h * p.unit.factor : 0.0;
  if (!w || !h || !ok(tw) || !ok(th)) {
    message = u"The page width and height must be numbers from " + FormatFixed(kMinPageSide / p.unit.factor, p.unit.decimals) +
              u" to " + FormatFixed(kMaxPageSide / p.unit.factor, p.unit.decimals) + u" " + p.unit.label + u".";
    return false;
  }
  size = PageSize{float(tw), float(th)};
  return true;
}

}  // namespace zel
