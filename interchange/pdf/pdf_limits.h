// What a hostile PDF can make the importer spend: every cap in one place.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zel::pdf {

inline constexpr uint64_t kMaxStreamBytes = uint64_t(64) << 20;   // one decoded stream
inline constexpr uint64_t kMaxDecodedBytes = uint64_t(512) << 20;  // all streams of a file
inline constexpr uint64_t kMaxImagePixels = uint64_t(25) << 20;    // one picture
inline constexpr int kMaxObjectDepth = 32;                         // nested arrays and dictionaries
inline constexpr int kMaxFormDepth = 12;                           // Form XObjects inside each other
inline constexpr uint64_t kMaxOperators = 20'000'000;              // per file
inline constexpr size_t kMaxGraphicsStack = 256;
inline constexpr size_t kMaxOperands = 64;
inline constexpr int kMaxPages = 2000;
inline constexpr size_t kMaxPathPoints = 4'000'000;                // one path
// Shapes reaching beyond this many points from the page are dropped, as
// the Illustrator reader drops its own: nothing sensible lies there, and
// the model's float coordinates would lose their precision.
inline constexpr double kMaxCoordinatePoints = 2.5e6;
// Some producers write text sizes a thousand times too large; a text metres
// high would hide the whole drawing.
inline constexpr double kMaxTextPoints = 1000.0;

}  // namespace zel::pdf
