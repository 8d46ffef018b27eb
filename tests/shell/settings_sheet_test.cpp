// The settings sheet's page logic without a window, in the program's real
// measurement units: what the pages show, unit changes and round trips,
// the paper table, and the page sizes refused before they reach the page,
// the PDF page box or the stored defaults.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "shell/measurement_unit.h"
#include "shell/shell_settings.h"
#include "view/fake_view_host.h"
#include "view/sheets/settings_page_models.h"

namespace zel {
namespace {

UnitTable Units() {
  UnitTable t;
  for (int32_t u = 0; u < 5; ++u) t[size_t(u)] = UnitScale{UnitFactor(u), UnitDecimals(u), std::u16string(UnitLabel(u))};
  return t;
}

TEST(SettingsSheetTest, LengthsRoundTripThroughEveryUnit) {
  const UnitTable units = Units();
  for (int32_t u = 0; u < 5; ++u) {
    const UnitScale& s = units[size_t(u)];
    for (float tenths : {10.0f, 100.0f, 1480.0f, 2970.0f, 99999.0f}) {
      const std::u16string shown = FormatFixed(tenths / s.factor, s.decimals);
      const std::optional<double> read = ScanNumber(shown);
      ASSERT_TRUE(read) << u;
      // Within half of the last digit shown.
      EXPECT_NEAR(*read * s.factor, tenths, 0.5 * s.factor * std::pow(10.0, -s.decimals) + 1e-3)
          << "unit " << u << " length " << tenths;
    }
  }
}

TEST(SettingsSheetTest, GeneralPageConvertsUnitsAndClampsSpacing) {
  const UnitTable units = Units();
  ViewPreferences prefs;
  prefs.gridSpacing = 100;
  prefs.snapSpacing = 0;
  prefs.imageResolution = 480;
  GeneralSettings g = LoadGeneralSettings(prefs, kUnitMm, units);
  EXPECT_EQ(g.grid, u"10.0");
  EXPECT_EQ(g.maxPixelsIndex, 2);
  EXPECT_EQ(g.gridMin, 1);
  EXPECT_EQ(g.gridMax, 300);
  ChangeGeneralUnit(g, kUnitInch, units);
  EXPECT_EQ(g.grid, u"0.39");
  EXPECT_EQ(prefs.gridSpacing, 100.0f);  // nothing stored yet
  ChangeGeneralUnit(g, kUnitMm, units);
  g.grid = u"1";
  g.snap = u"20";
  int32_t unit = kUnitCm;
  ApplyGeneralSettings(g, units, prefs, unit);
  EXPECT_EQ(unit, kUnitMm);
  EXPECT_EQ(prefs.gridSpacing, 10.0f);
  EXPECT_EQ(prefs.snapSpacing, 100.0f);
  g.grid = u"nonsense";
  ApplyGeneralSettings(g, units, prefs, unit);
  EXPECT_EQ(prefs.gridSpacing, 10.0f);  // unreadable: unchanged
}

TEST(SettingsSheetTest, PagePageMatchesPapersAndOrientation) {
  const UnitScale mm = Units()[kUnitMm];
  PageSettings p = LoadPageSettings(PageSize{2100, 2970}, true, mm);
  EXPECT_EQ(p.width, u"210.0");
  EXPECT_EQ(p.height, u"297.0");
  EXPECT_EQ(p.paper, 7);
  ChooseOrientation(p, 1);
  EXPECT_EQ(p.width, u"297.0");
  EXPECT_EQ(p.height, u"210.0");
  EXPECT_EQ(p.paper, 7);
  ChoosePaper(p, 8);  // A5, still landscape
  EXPECT_EQ(p.width, u"210.0");
  EXPECT_EQ(p.height, u"148.0");
  EXPECT_EQ(MatchPaper(2100.04f, 2970), 7);
  EXPECT_EQ(MatchPaper(2101, 2970), kCustomPaper);
  p.width = u"100";
  TypePageSize(p);
  EXPECT_EQ(p.paper, kCustomPaper);
  EXPECT_EQ(p.orientation, 0);
}

// The fields round what they show to the unit's digits; what the user did
// not touch keeps its stored value exactly, whatever the unit.
TEST(SettingsSheetTest, UntouchedFieldsKeepTheirStoredValuesInEveryUnit) {
  const UnitTable units = Units();
  for (int32_t u = 0; u < 5; ++u) {
    SCOPED_TRACE("unit " + std::to_string(u));
    const UnitScale& unit = units[size_t(u)];
    PageSettings p = LoadPageSettings(PageSize{2100, 2970}, true, unit);
    PageSize size;
    std::u16string message;
    ASSERT_TRUE(ReadPageSize(p, size, message));
    EXPECT_EQ(size.width, 2100.0f);
    EXPECT_EQ(size.height, 2970.0f);
    EXPECT_EQ(MatchPaper(size.width, size.height), 7);  // still "A4" next time
    ChooseOrientation(p, 1);
    ASSERT_TRUE(ReadPageSize(p, size, message));
    EXPECT_EQ(size.width, 2970.0f);
    EXPECT_EQ(size.height, 2100.0f);
    ChoosePaper(p, 9);  // A6, landscape
    ASSERT_TRUE(ReadPageSize(p, size, message));
    EXPECT_EQ(size.width, 1480.0f);
    EXPECT_EQ(size.height, 1050.0f);
    // A typed side is read in the unit; the other keeps its exact size.
    p.width = FormatFixed(2000.0 / unit.factor, unit.decimals);
    TypePageSize(p);
    ASSERT_TRUE(ReadPageSize(p, size, message));
    EXPECT_NEAR(size.width, 2000.0f, 0.5 * unit.factor * std::pow(10.0, -unit.decimals) + 1e-3);
    EXPECT_EQ(size.height, 1050.0f);

    ViewPreferences prefs;
    prefs.gridSpacing = 100;  // 10 mm
    prefs.snapSpacing = 33;
    prefs.imageResolution = 1000;  // no choice of the sheet's
    GeneralSettings g = LoadGeneralSettings(prefs, u, units);
    // Through every other unit and back, untouched.
    for (int32_t other = 0; other < 5; ++other) ChangeGeneralUnit(g, other, units);
    ChangeGeneralUnit(g, u, units);
    int32_t chosen = -1;
    ApplyGeneralSettings(g, units, prefs, chosen);
    EXPECT_EQ(chosen, u);
    EXPECT_EQ(prefs.gridSpacing, 100.0f);
    EXPECT_EQ(prefs.snapSpacing, 33.0f);
    EXPECT_EQ(prefs.imageResolution, 1000);
    g.maxPixelsIndex = 0;
    ApplyGeneralSettings(g, units, prefs, chosen);
    EXPECT_EQ(prefs.imageResolution, 240);
  }
  // A grid typed in inches is read in inches.
  ViewPreferences prefs;
  GeneralSettings g = LoadGeneralSettings(prefs, kUnitInch, units);
  g.grid = u"0.5";
  int32_t chosen = -1;
  ApplyGeneralSettings(g, units, prefs, chosen);
  EXPECT_FLOAT_EQ(prefs.gridSpacing, 127.0f);
}

TEST(SettingsSheetTest, PageSizesOutOfRangeAreRefusedWithAReason) {
  const UnitTable units = Units();
  struct Case {
    int32_t unit;
    const char16_t* width;
    bool ok;
  } cases[] = {
      {kUnitMm, u"0", false},       {kUnitMm, u"-210", false},   {kUnitMm, u"1e9", false},
      {kUnitMm, u"inf", false},     {kUnitMm, u"nan", false},    {kUnitMm, u"abc", false},
      {kUnitMm, u"0.9", false},     {kUnitMm, u"1.0", true},     {kUnitMm, u"10000", true},
      {kUnitMm, u"10000.1", false}, {kUnitCm, u"1000", true},    {kUnitInch, u"394", false},
      {kUnitTenthMm, u"10", true},  {kUnitTenthMm, u"9", false},
  };
  for (const Case& c : cases) {
    PageSettings p = LoadPageSettings(PageSize{2100, 2970}, true, units[size_t(c.unit)]);
    p.width = c.width;
    PageSize size{1, 1};
    std::u16string message;
    EXPECT_EQ(ReadPageSize(p, size, message), c.ok) << "unit " << c.unit;
    if (!c.ok) {
      EXPECT_NE(message.find(u"page width and height"), std::u16string::npos);
      EXPECT_EQ(size.width, 1.0f);  // nothing taken
    }
  }
}

TEST(SettingsSheetTest, DefaultPageSizeIsStoredInMicrometres) {
  PageSettings p = LoadPageSettings(PageSize{2100, 2970}, true, Units()[kUnitMm]);
  ChoosePaper(p, 8);
  PageSize size;
  std::u16string message;
  ASSERT_TRUE(ReadPageSize(p, size, message));
  testing::MemorySettings store;
  SaveDefaultPageSize(store, size);
  EXPECT_EQ(store.dwords["PageWidth"], 148000u);
  EXPECT_EQ(store.dwords["PageHeight"], 210000u);
  // The largest size the sheet takes still fits the stored 32-bit value.
  p.width = p.height = u"10000";
  ASSERT_TRUE(ReadPageSize(p, size, message));
  SaveDefaultPageSize(store, size);
  const PageSize back = LoadDefaultPageSize(store);
  EXPECT_EQ(back.width, 100000.0f);
}

}  // namespace
}  // namespace zel
