/*
 * Turns the view's settings-store values into a ViewPreferences and back. Each reader helper
 * changes its output only when the store holds the named value, so the struct's own defaults stand
 * in for missing entries. After loading, every value is clamped or replaced to the range the
 * settings sheets allow. Saving clamps grid and snap again before writing, and lengths travel as
 * whole numbers through the setting conversion functions.
 */
#include "view/view_preferences.h"

#include <algorithm>

#include "view/setting_names.h"
#include "view/sheets/font_page_model.h"
#include "view/sheets/settings_page_models.h"

namespace zel {

namespace {

// When ReadSettingDword fails, each reader leaves its output as it was; this is how a missing
// setting keeps the caller's default.
void ReadColor(const SettingsStore& store, std::string_view name, ColorRef& c) {
  uint32_t v = 0;
  if (store.ReadSettingDword(name, v)) c = v;
}

void ReadBool(const SettingsStore& store, std::string_view name, bool& b) {
  uint32_t v = 0;
  if (store.ReadSettingDword(name, v)) b = v != 0;
}

void ReadInt(const SettingsStore& store, std::string_view name, int32_t& i) {
  uint32_t v = 0;
  // A stored value above the int32 range comes back negative, which the range checks done after
  // this reader then reject.
  if (store.ReadSettingDword(name, v)) i = static_cast<int32_t>(v);
}

void ReadLength(const SettingsStore& store, std::string_view name, float& f) {
  uint32_t v = 0;
  // Lengths are stored as whole numbers and turned back into the float by
  // setting::FromMicrometres.
  if (store.ReadSettingDword(name, v)) f = setting::FromMicrometres(v);
}

// Snap may fall to 0, which the struct's comment names as off; grid spacing has a lower bound
// above zero.
float ClampGrid(float g) { return std::clamp(g, kMinGridSpacing, kMaxGridSpacing); }
float ClampSnap(float s) { return std::clamp(s, 0.0f, kMaxSnapSpacing); }

}  // namespace

ViewPreferences LoadViewPreferences(const SettingsStore& store) {
  ViewPreferences p;
  ReadColor(store, setting::kPenColor, p.penColor);
  ReadColor(store, setting::kBrushColor, p.brushColor);
  ReadColor(store, setting::kTextColor, p.textColor);
  // Every value is taken only within what the sheets let the user enter.
  ReadInt(store, setting::kTextType, p.textType);
  // An unknown type falls back to artistic; for example, a stored 7 gives kTextArtistic.
  if (p.textType != kTextArtistic && p.textType != kTextParagraph) p.textType = kTextArtistic;
  ReadLength(store, setting::kTextHeight, p.textHeight);
  p.textHeight = std::clamp(p.textHeight, kMinTextHeight, HeightFromPoints(kMaxFontPoints));
  ReadBool(store, setting::kShowGrid, p.showGrid);
  ReadLength(store, setting::kGridSpacing, p.gridSpacing);
  p.gridSpacing = ClampGrid(p.gridSpacing);
  ReadLength(store, setting::kSnapSpacing, p.snapSpacing);
  p.snapSpacing = ClampSnap(p.snapSpacing);
  ReadBool(store, setting::kAntiAlias, p.antiAlias);
  ReadInt(store, setting::kImageResolution, p.imageResolution);
  // The resolution must equal one of kMaxPixelChoices exactly; for example, a stored 300 matches
  // none and gives the default.
  if (std::find(kMaxPixelChoices.begin(), kMaxPixelChoices.end(), p.imageResolution) == kMaxPixelChoices.end())
    p.imageResolution = kDefaultImageResolution;
  ReadBool(store, setting::kShowScrollBars, p.showScrollBars);
  ReadBool(store, setting::kSmoothDisplay, p.smoothDisplay);
  return p;
}

// Only grid and snap are clamped here, and other fields are written as held. A value set out of
// range in code is stored as it is and corrected at the next load.
void SaveViewPreferences(SettingsStore& store, const ViewPreferences& p) {
  store.WriteSettingDword(setting::kBrushColor, p.brushColor);
  store.WriteSettingDword(setting::kPenColor, p.penColor);
  store.WriteSettingDword(setting::kTextType, static_cast<uint32_t>(p.textType));
  store.WriteSettingDword(setting::kTextColor, p.textColor);
  store.WriteSettingDword(setting::kTextHeight, setting::ToMicrometres(p.textHeight));
  store.WriteSettingDword(setting::kShowGrid, p.showGrid ? 1 : 0);
  store.WriteSettingDword(setting::kGridSpacing, setting::ToMicrometres(ClampGrid(p.gridSpacing)));
  store.WriteSettingDword(setting::kSnapSpacing, setting::ToMicrometres(ClampSnap(p.snapSpacing)));
  store.WriteSettingDword(setting::kAntiAlias, p.antiAlias ? 1 : 0);
  store.WriteSettingDword(setting::kImageResolution, static_cast<uint32_t>(p.imageResolution));
  store.WriteSettingDword(setting::kShowScrollBars, p.showScrollBars ? 1 : 0);
  store.WriteSettingDword(setting::kSmoothDisplay, p.smoothDisplay ? 1 : 0);
}

bool LoadShowPage(const SettingsStore& store) {
  bool show = true;
  // show starts true, so an absent entry leaves the page shown; any non-zero stored value reads as
  // shown.
  ReadBool(store, setting::kShowPage, show);
  return show;
}

void LoadMeasurementUnit(const SettingsStore& store, int32_t& unit) {
  // stored starts as the caller's unit, so a missing entry passes the range test and changes
  // nothing. For example, a stored 9 lies outside kUnitCm..kUnitPixel and is ignored.
  int32_t stored = unit;
  ReadInt(store, setting::kMeasurementUnit, stored);
  if (stored >= kUnitCm && stored <= kUnitPixel) unit = stored;
}

void SaveMeasurementUnit(SettingsStore& store, int32_t unit) {
  store.WriteSettingDword(setting::kMeasurementUnit, static_cast<uint32_t>(unit));
}

}  // namespace zel
