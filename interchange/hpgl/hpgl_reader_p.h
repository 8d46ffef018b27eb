// The reader's steps that have a grammar of their own.
#pragma once

#include "interchange/hpgl/hpgl_cursor.h"
#include "interchange/hpgl/hpgl_plotter.h"

namespace zel {

// How the bytes between instructions are taken.
enum class HpglMode {
  kGraphics,  // HP-GL: letters start instructions
  kPclText,   // PCL: bytes are printed text, only escapes count
};

// At an ESC: passes over a device-control instruction (ESC . x ...:), a PCL
// escape sequence with any binary data it announces, or a two-byte escape.
// PCL's language switches change `mode`.
void SkipEscape(HpglCursor& cursor, HpglPlotter& plotter, HpglMode* mode);

// After "PE": the encoded polyline up to its ";".
void ReadEncodedPolyline(HpglCursor& cursor, HpglPlotter& plotter);

}  // namespace zel
