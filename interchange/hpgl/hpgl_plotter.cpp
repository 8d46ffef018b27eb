// The plotter's settings: coordinate system, pens and fill type.
#include "interchange/hpgl/hpgl_plotter.h"

#include <algorithm>
#include <cmath>

namespace zel {

namespace {

// Without IP the scaling points span the plot area of an A4 or letter pen
// plotter in landscape, 250 by 180 mm, which files written for such
// plotters (SC without IP) assume.
constexpr PlotPoint kDefaultP1{0.0, 0.0};
// 10000 by 7200 plotter units of 0.025 mm each make the 250 by 180 mm above.
constexpr PlotPoint kDefaultP2{10000.0, 7200.0};

// The usual eight-pen palette; higher pen numbers repeat pens 1 to 7.
constexpr ColorRef kPalette[8] = {
    MakeColor(255, 255, 255), MakeColor(0, 0, 0),   MakeColor(255, 0, 0),   MakeColor(0, 255, 0),
    MakeColor(255, 255, 0),   MakeColor(0, 0, 255), MakeColor(255, 0, 255), MakeColor(0, 255, 255),
};

// Pens 0 to 7 index the palette directly, pen 0 being white; above that, pen 8 gives (8 - 1) % 7 +
// 1 = 1, pen 14 gives 7 and pen 15 gives 1 again.
ColorRef DefaultPenColor(int pen) { return pen < 8 ? kPalette[pen] : kPalette[(pen - 1) % 7 + 1]; }

int ClampPen(double v) {
  // NaN fails this test as well as negatives, so both select pen 0; 255 and above give 255, and
  // the rest round to the nearest pen, 2.5 giving 3.
  if (!(v >= 0.0)) return 0;
  return v >= HpglPlotter::kPenCount - 1 ? HpglPlotter::kPenCount - 1 : static_cast<int>(std::lround(v));
}

}  // namespace

HpglPlotter::HpglPlotter(Drawing& drawing, ImportReport& report) : drawing_(drawing), report_(report) { Initialize(); }

void HpglPlotter::Note(std::string_view what) { report_.Note(what, "offset " + std::to_string(offset_)); }

void HpglPlotter::Initialize() {
  EndLine();
  SetDefaults();
  p1_ = kDefaultP1;
  p2_ = kDefaultP2;
  rotation_ = 0;
  down_ = false;
  for (int i = 0; i < kPenCount; ++i) pens_[static_cast<size_t>(i)] = Pen{DefaultPenColor(i), -1.0};
  UpdateScaling();
}

void HpglPlotter::SetDefaults() {
  EndLine();
  scaling_ = false;
  relativeWidths_ = false;
  colorRange_ = {0, 255, 0, 255, 0, 255};
  fillType_ = 1;
  shading_ = 100.0;
  polygonMode_ = false;
  polygon_.clear();
  fillShape_ = -1;
  UpdateScaling();
}

// --- Coordinates ----------------------------------------------------------------

PlotPoint HpglPlotter::UserPoint(double x, double y, bool relative) const {
  // Absolute points go through the offsets ox_ and oy_, relative ones only scale the step and add
  // it to the pen; with scaling off both factors are 1 and the offsets 0, so values stay plotter
  // units.
  return relative ? PlotPoint{pos_.x + x * kx_, pos_.y + y * ky_} : PlotPoint{ox_ + x * kx_, oy_ + y * ky_};
}

double HpglPlotter::UserScaleX() const { return std::fabs(kx_); }

void HpglPlotter::SetScalingPoints(const double* v, size_t n) {
  if (n == 0) {
    p1_ = kDefaultP1;
    p2_ = kDefaultP2;
  } else if (n >= 2) {
    // Two values move P1 and keep the old P1-P2 size: from the default area, IP 1000,1000 gives P2
    // (11000, 8200); a single value changes neither point.
    const PlotPoint size{p2_.x - p1_.x, p2_.y - p1_.y};
    p1_ = {v[0], v[1]};
    p2_ = n >= 4 ? PlotPoint{v[2], v[3]} : PlotPoint{v[0] + size.x, v[1] + size.y};
  }
  UpdateScaling();
}

void HpglPlotter::SetScalingPointsRelative(const double* v, size_t n) {
  double p[4];
  const double w = kDefaultP2.x - kDefaultP1.x, h = kDefaultP2.y - kDefaultP1.y;
  // Each value is a percentage of the default area, so IR 10,20 gives P1 (1000, 1440); one value
  // is passed on as none, restoring the defaults, and three as two.
  for (size_t i = 0; i < n && i < 4; ++i)
    p[i] = (i % 2 == 0 ? kDefaultP1.x : kDefaultP1.y) + (i % 2 == 0 ? w : h) * v[i] / 100.0;
  SetScalingPoints(p, n >= 4 ? 4 : (n >= 2 ? 2 : 0));
}

void HpglPlotter::SetScaling(const double* v, size_t n) {
  if (n == 0) {
    scaling_ = false;
  } else if (n < 4) {
    // One to three values leave the earlier scaling as it was; past seven, only the first seven
    // are kept.
    Note("incomplete scaling (SC) ignored");
    return;
  } else {
    scCount_ = std::min(n, sc_.size());
    std::copy(v, v + scCount_, sc_.begin());
    scaling_ = true;
  }
  UpdateScaling();
}

void HpglPlotter::UpdateScaling() {
  kx_ = ky_ = 1.0;
  ox_ = oy_ = 0.0;
  if (!scaling_) return;
  // The type is the rounded fifth value; any type other than 1 and 2 scales as type 0.
  const int type = scCount_ >= 5 ? static_cast<int>(std::lround(sc_[4])) : 0;
  double kx, ky, ox, oy;
  if (type == 2) {
    // Point factor: SC xmin, xfactor, ymin, yfactor, 2.
    kx = sc_[1];
    ky = sc_[3];
    ox = p1_.x - sc_[0] * kx;
    oy = p1_.y - sc_[2] * ky;
  } else {
    // With P1 (0, 0), P2 (10000, 7200) and SC 0,100,0,72 both factors are 100, so the user point
    // (50, 36) lands at (5000, 3600); an equal minimum and maximum divide by zero and are caught
    // below.
    kx = (p2_.x - p1_.x) / (sc_[1] - sc_[0]);
    ky = (p2_.y - p1_.y) / (sc_[3] - sc_[2]);
    ox = p1_.x;
    oy = p1_.y;
    if (type == 1 && std::isfinite(kx) && std::isfinite(ky)) {
      // Isotropic: the smaller factor on both axes; the space left over is
      // shared out by the left and bottom percentages (half by default).
      const double k = std::min(std::fabs(kx), std::fabs(ky));
      kx = std::copysign(k, kx);
      ky = std::copysign(k, ky);
      const double left = scCount_ >= 6 ? sc_[5] : 50.0, bottom = scCount_ >= 7 ? sc_[6] : 50.0;
      // With the same P1 and P2 and SC 0,100,0,100,1, kx 100 and ky 72 both become 72; x has 2800
      // units to spare, and half of them put ox at 1400.
      ox += ((p2_.x - p1_.x) - kx * (sc_[1] - sc_[0])) * left / 100.0;
      oy += ((p2_.y - p1_.y) - ky * (sc_[3] - sc_[2])) * bottom / 100.0;
    }
    ox -= sc_[0] * kx;
    oy -= sc_[2] * ky;
  }
  // Scaling then stays off, with the identity factors set at the top, until a later SC turns it
  // on.
  if (!std::isfinite(kx) || !std::isfinite(ky) || !std::isfinite(ox) || !std::isfinite(oy) || kx == 0.0 || ky == 0.0) {
    Note("degenerate scaling (SC, IP) ignored");
    scaling_ = false;
    return;
  }
  kx_ = kx;
  ky_ = ky;
  ox_ = ox;
  oy_ = oy;
}

void HpglPlotter::SetRotation(double degrees) {
  if (!std::isfinite(degrees)) return;
  // Rounds to the nearest quarter turn and folds negatives into 0 to 270: RO 100 gives 1.11, so
  // 90; RO -90 gives -1, and (-1 % 4 + 4) % 4 = 3, so 270.
  const long quarter = std::lround(std::fmod(degrees, 360.0) / 90.0);
  rotation_ = static_cast<int>(((quarter % 4) + 4) % 4) * 90;
}

// --- Pens -------------------------------------------------------------------------

void HpglPlotter::SelectPen(int pen) {
  EndLine();
  pen_ = ClampPen(pen);
}

void HpglPlotter::SetPenWidth(double width, int pen) {
  EndLine();
  // Widths are kept in model units of 0.1 mm, so PW 0.35 gives 3.5; under WU1 the percentage
  // applies to the P1-P2 diagonal, converted by 0.25 from plotter units, so the default diagonal
  // of about 12323 makes PW 1 about 30.8.
  double w = relativeWidths_ ? width / 100.0 * std::hypot(p2_.x - p1_.x, p2_.y - p1_.y) * 0.25 : width * 10.0;
  if (!(w >= 0.0)) w = 0.0;
  w = std::min(w, 10000.0);
  if (pen < 0) {
    for (Pen& p : pens_) p.width = w;
  } else {
    pens_[static_cast<size_t>(ClampPen(pen))].width = w;
  }
}

void HpglPlotter::SetPenColor(const double* v, size_t n) {
  EndLine();
  if (n == 0) {
    for (int i = 0; i < kPenCount; ++i) pens_[static_cast<size_t>(i)].color = DefaultPenColor(i);
    return;
  }
  const int pen = ClampPen(v[0]);
  if (n < 4) {
    pens_[static_cast<size_t>(pen)].color = DefaultPenColor(pen);
    return;
  }
  int rgb[3];
  for (size_t i = 0; i < 3; ++i) {
    const double lo = colorRange_[2 * i], hi = colorRange_[2 * i + 1];
    // Each value is placed in its CR range, so with the default 0 to 255 a value of 128 gives 128;
    // equal limits give 0, and results outside the range are clamped.
    const double t = hi != lo ? (v[i + 1] - lo) / (hi - lo) : 0.0;
    rgb[i] = static_cast<int>(std::lround(std::clamp(std::isfinite(t) ? t : 0.0, 0.0, 1.0) * 255.0));
  }
  pens_[static_cast<size_t>(pen)].color = MakeColor(rgb[0], rgb[1], rgb[2]);
}

void HpglPlotter::SetColorRange(const double* v, size_t n) {
  if (n == 0) {
    colorRange_ = {0, 255, 0, 255, 0, 255};
  } else if (n >= 6) {
    std::copy(v, v + 6, colorRange_.begin());
  }
}

void HpglPlotter::SetFillType(int type, double level) {
  fillType_ = type;
  if (type == 10) shading_ = std::isfinite(level) ? std::clamp(level, 0.0, 100.0) : 100.0;
  if (type == 3 || type == 4) Note("hatched fill drawn solid");
  if (type == 11 || type == 21 || type == 22) Note("pattern fill drawn solid");
}

ColorRef HpglPlotter::FillColor() const {
  const ColorRef c = CurrentPen().color;
  if (fillType_ != 10) return c;
  // Shading mixes the pen colour toward white: level 25 on red (255, 0, 0) gives green and blue of
  // 255 x 0.75, rounded to 191, so (255, 191, 191).
  const double t = shading_ / 100.0;
  auto mix = [t](int v) { return static_cast<int>(std::lround(v * t + 255.0 * (1.0 - t))); };
  return MakeColor(mix(RedOf(c)), mix(GreenOf(c)), mix(BlueOf(c)));
}

}  // namespace zel
