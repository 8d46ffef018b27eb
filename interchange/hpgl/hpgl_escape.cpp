// Escape sequences: the device-control instructions of serial plotters and
// the PCL (with PJL) wrappers of printers that take HP-GL/2.
#include <cstring>

#include "interchange/hpgl/hpgl_reader_p.h"

namespace zel {

namespace {

// Parameters of a device-control instruction are short; a missing ":"
// never swallows the drawing that follows.
constexpr int kMaxDeviceParameters = 64;
constexpr int kMaxPclGroups = 64;
constexpr int kMaxPclValue = 32;

void SkipDeviceControl(HpglCursor& cursor) {
  const int kind = cursor.Next();
  if (kind < 0 || !std::strchr("@HIMNPQST", kind)) return;
  for (int i = 0; i < kMaxDeviceParameters; ++i) {
    const int c = cursor.Peek();
    if (c == ':') {
      cursor.Skip();
      return;
    }
    if (c < 0 || !(IsAsciiDigit(c) || c == ';' || c == ',' || c == '+' || c == '-' || c == '.' || c == ' ')) return;
    cursor.Skip();
  }
}

// ESC, a parameter character (33..47), an optional group character
// (96..126), then value and parameter pairs; a lower-case parameter
// character combines another pair, an upper-case one ends the sequence.
void SkipPclSequence(HpglCursor& cursor, HpglPlotter& plotter, HpglMode* mode) {
  const int parameterChar = cursor.Next();
  int group = cursor.Peek();
  if (group >= 96 && group <= 126) {
    cursor.Skip();
  } else {
    group = 0;
  }
  for (int g = 0; g < kMaxPclGroups; ++g) {
    long long value = 0;
    bool negative = false;
    for (int i = 0; i < kMaxPclValue; ++i) {
      const int c = cursor.Peek();
      if (c == '-' || c == '+') {
        negative = c == '-';
      } else if (IsAsciiDigit(c)) {
        if (value < 1000000000) value = value * 10 + (c - '0');
      } else if (c != '.') {
        break;
      }
      cursor.Skip();
    }
    const int t = cursor.Peek();
    const bool last = t >= 64 && t <= 94;
    if (!last && !(t >= 96 && t <= 126)) return;
    cursor.Skip();
    const int letter = t & ~0x20;
    const bool carriesData = (letter == 'W' && std::strchr("*()&", parameterChar)) ||
                             (parameterChar == '&' && group == 'p' && letter == 'X');
    if (carriesData && !negative && value > 0) {
      // Raster rows, fonts, macros or transparent print data: binary bytes
      // that must never be read as instructions.
      plotter.Note("PCL data skipped");
      cursor.Skip(static_cast<size_t>(value));
    }
    if (parameterChar == '%' && letter == 'A') *mode = HpglMode::kPclText;
    if (parameterChar == '%' && (letter == 'B' || letter == 'X')) *mode = HpglMode::kGraphics;
    if (last) return;
  }
}

}  // namespace

void SkipEscape(HpglCursor& cursor, HpglPlotter& plotter, HpglMode* mode) {
  cursor.Skip();  // ESC
  const int c = cursor.Peek();
  if (c == '.') {
    cursor.Skip();
    SkipDeviceControl(cursor);
  } else if (c >= 33 && c <= 47) {
    SkipPclSequence(cursor, plotter, mode);
  } else if (c >= 48 && c <= 126) {
    cursor.Skip();  // ESC E (reset) and other two-byte escapes
  }
}

}  // namespace zel
