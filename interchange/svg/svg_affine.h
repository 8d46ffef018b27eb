// The 2D affine matrices of SVG transforms, in double precision:
// x' = a x + c y + e, y' = b x + d y + f.
#pragma once

#include <cmath>

namespace zel::svg {

struct PointD {
  double x = 0.0;
  double y = 0.0;
};

struct Affine {
  double a = 1.0, b = 0.0, c = 0.0, d = 1.0, e = 0.0, f = 0.0;

  PointD Apply(double x, double y) const { return {a * x + c * y + e, b * x + d * y + f}; }
  PointD Apply(PointD p) const { return Apply(p.x, p.y); }
  // A direction (no translation).
  PointD ApplyVector(double x, double y) const { return {a * x + c * y, b * x + d * y}; }
  double Determinant() const { return a * d - b * c; }
  // The factor by which lengths grow on average (exact for similarities).
  double MeanScale() const { return std::sqrt(std::fabs(Determinant())); }

  static Affine Translate(double tx, double ty) { return {1, 0, 0, 1, tx, ty}; }
  static Affine Scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Affine Rotate(double degrees) {
    const double r = degrees * 3.14159265358979323846 / 180.0;
    return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
  }
  static Affine SkewX(double degrees) { return {1, 0, std::tan(degrees * 3.14159265358979323846 / 180.0), 1, 0, 0}; }
  static Affine SkewY(double degrees) { return {1, std::tan(degrees * 3.14159265358979323846 / 180.0), 0, 1, 0, 0}; }
};

// outer * inner: points go through inner first, as "transform='outer inner'".
inline Affine operator*(const Affine& m, const Affine& n) {
  return {m.a * n.a + m.c * n.b,       m.b * n.a + m.d * n.b,       m.a * n.c + m.c * n.d,
          m.b * n.c + m.d * n.d,       m.a * n.e + m.c * n.f + m.e, m.b * n.e + m.d * n.f + m.f};
}

}  // namespace zel::svg
