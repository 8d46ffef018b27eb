// PE, the polyline encoded in base 64 (8-bit) or base 32 (7-bit) digits:
// least significant digit first, the last digit taken from a range of its
// own, the lowest bit of the value the sign.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "interchange/hpgl/hpgl_reader_p.h"

namespace zel {

namespace {

// Digits past these many add nothing a coordinate could use.
constexpr int kMaxDigits = 10;

// The value of digit c in `base`, and whether it ends the number; -1 when c
// is no digit.
int DigitOf(int c, int base, bool* last) {
  if (base == 64) {
    *last = c >= 191 && c <= 254;
    if (c >= 63 && c <= 126) return c - 63;
    return *last ? c - 191 : -1;
  }
  *last = c >= 95 && c <= 126;
  if (c >= 63 && c <= 94) return c - 63;
  return *last ? c - 95 : -1;
}

bool ReadEncoded(HpglCursor& cursor, int base, double* value) {
  const int bits = base == 64 ? 6 : 5;
  uint64_t v = 0;
  for (int i = 0;; ++i) {
    bool last = false;
    const int d = DigitOf(cursor.Peek(), base, &last);
    if (d < 0) return false;
    cursor.Skip();
    if (i < kMaxDigits) v |= static_cast<uint64_t>(d) << (bits * i);
    if (last) break;
  }
  const double magnitude = static_cast<double>(v >> 1);
  *value = (v & 1) ? -magnitude : magnitude;
  return true;
}

}  // namespace

void ReadEncodedPolyline(HpglCursor& cursor, HpglPlotter& plotter) {
  int base = 64;
  int fractionBits = 0;
  bool penUp = false, absolute = false;
  for (;;) {
    const int c = cursor.Peek();
    if (c < 0 || c == kEsc) return;
    if (c == ';') {
      cursor.Skip();
      return;
    }
    // Flags may come with the eighth bit set.
    const int flag = c >= 128 && c < 191 ? c - 128 : c;
    double v = 0.0;
    bool last = false;
    if (flag == ':' || flag == '>') {
      cursor.Skip();
      if (!ReadEncoded(cursor, base, &v)) continue;
      if (flag == ':') {
        plotter.SelectPen(static_cast<int>(std::clamp(v, 0.0, 1e6)));
      } else {
        fractionBits = static_cast<int>(std::clamp(v, -26.0, 26.0));
      }
    } else if (flag == '<' || flag == '=' || flag == '7') {
      cursor.Skip();
      penUp = penUp || flag == '<';
      absolute = absolute || flag == '=';
      if (flag == '7') base = 32;
    } else if (DigitOf(c, base, &last) >= 0) {
      double x = 0.0, y = 0.0;
      if (!ReadEncoded(cursor, base, &x) || !ReadEncoded(cursor, base, &y)) continue;
      x = std::ldexp(x, -fractionBits);
      y = std::ldexp(y, -fractionBits);
      plotter.SetPenDown(!penUp);
      plotter.MoveTo(plotter.UserPoint(x, y, !absolute));
      penUp = absolute = false;
    } else {
      cursor.Skip();  // separators and stray bytes mean nothing here
    }
  }
}

}  // namespace zel
