/*
 * Decodes one PDF image into a 24-bit picture. DCT (JPEG) data goes straight to the picture
 * decoder. Anything else must have 8 bits per component in grey, RGB or CMYK, be unfiltered or
 * Flate-compressed, and have a pixel count within the raster limit. Samples are inflated, and PNG
 * predictor rows are undone when Predictor is 10 or more. The samples are then expanded to RGB
 * triples and handed to RgbToDib. Each failure returns false with a reason in *why.
 */
#include "interchange/ai/ai_pdf_image.h"

#include <cstdlib>
#include <span>

#include "docformat/flate.h"
#include "docformat/rgb_samples.h"
#include "interchange/ai/ai_pdf_objects.h"
#include "interchange/ai/ai_reader_p.h"
#include "interchange/picture/picture_decoder.h"

namespace zel::ai {

namespace {

// The full key is tried first; an empty value counts as absent, so the abbreviated key of inline
// images is tried next.
std::string_view Either(std::string_view dict, std::string_view full, std::string_view abbreviated) {
  const std::string_view v = PdfObjects::Value(dict, full);
  return v.empty() ? PdfObjects::Value(dict, abbreviated) : v;
}

// Non-numbers, negatives and values of 1e9 or more give the fallback; fractions are truncated
// toward zero.
int Number(std::string_view value, int fallback) {
  double v = 0;
  return LeadingNumber(value, &v) && v >= 0 && v < 1e9 ? int(v) : fallback;
}

// Undoes the PNG row filters (predictors 10 to 15): each row starts with
// its filter type.
bool UndoPngPredictor(std::string& data, int columns, int colors) {
  const size_t bpp = size_t(colors);
  const size_t row = size_t(columns) * bpp;
  // Each row is one filter-type byte plus columns × colors sample bytes: 4 RGB columns make
  // 13-byte rows, so 39 bytes are 3 rows and 40 bytes fail.
  if (row == 0 || data.size() % (row + 1) != 0) return false;
  const size_t rows = data.size() / (row + 1);
  std::string out(rows * row, '\0');
  auto* o = reinterpret_cast<uint8_t*>(out.data());
  const auto* in = reinterpret_cast<const uint8_t*>(data.data());
  for (size_t y = 0; y < rows; ++y) {
    const uint8_t type = in[y * (row + 1)];
    const uint8_t* src = in + y * (row + 1) + 1;
    uint8_t* dst = o + y * row;
    // The row above is read from the output, already decoded; for the first row it counts as
    // zeros, as do pixels left of the row start.
    const uint8_t* up = y > 0 ? dst - row : nullptr;
    for (size_t x = 0; x < row; ++x) {
      const int a = x >= bpp ? dst[x - bpp] : 0;
      const int b = up ? up[x] : 0;
      const int c = up && x >= bpp ? up[x - bpp] : 0;
      int predicted = 0;
      switch (type) {
        case 0: predicted = 0; break;
        case 1: predicted = a; break;
        case 2: predicted = b; break;
        case 3: predicted = (a + b) / 2; break;
        case 4: {
          // Paeth: a=10, b=20, c=15 give p=15, pa=5, pb=5, pc=0, so c is chosen.
          const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
          predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
          break;
        }
        default: return false;
      }
      // The sum wraps modulo 256 through the uint8_t cast.
      dst[x] = uint8_t(src[x] + predicted);
    }
  }
  data.swap(out);
  return true;
}

}  // namespace

bool DecodePdfImage(std::string_view dict, std::string_view data, DibImage* out, std::string* why) {
  const std::string_view filter = Either(dict, "Filter", "F");
  if (filter.find("DCT") != std::string_view::npos) {
    PictureError error;
    if (DecodePicture(std::span(reinterpret_cast<const uint8_t*>(data.data()), data.size()), out, &error)) return true;
    *why = "JPEG picture in PDF content that does not decode";
    return false;
  }
  const int w = Number(Either(dict, "Width", "W"), 0), h = Number(Either(dict, "Height", "H"), 0);
  const int bits = Number(Either(dict, "BitsPerComponent", "BPC"), 8);
  const std::string_view space = Either(dict, "ColorSpace", "CS");
  // Matched by substring, with RGB tested before the grey test's "G" it contains; a space matching
  // none of these gives 0 and is refused below.
  const int colors = space.find("RGB") != std::string_view::npos    ? 3
                     : space.find("CMYK") != std::string_view::npos ? 4
                     : space.find("G") != std::string_view::npos    ? 1
                                                                    : 0;
  // A filter passes only when it is empty or contains "Fl", as both FlateDecode and the
  // abbreviation Fl do.
  if (w < 1 || h < 1 || uint64_t(w) * uint64_t(h) > kMaxRasterPixels || bits != 8 || colors == 0 ||
      (!filter.empty() && filter.find("Fl") == std::string_view::npos)) {
    *why = "picture in PDF content of a kind not read";
    return false;
  }
  const uint64_t need = uint64_t(w) * uint64_t(h) * uint64_t(colors);
  if (need > kMaxInflated) {
    *why = "picture in PDF content too large";
    return false;
  }
  std::string samples;
  if (filter.empty()) {
    // The inflation cap leaves room for one predictor filter byte per row plus 1024 bytes of
    // slack.
    samples.assign(data);
  } else if (Inflate(data, need + uint64_t(h) + 1024, &samples) != InflateResult::kOk) {
    *why = "compressed picture in PDF content that does not inflate";
    return false;
  }
  const std::string_view parms = Either(dict, "DecodeParms", "DP");
  // Columns defaults to the image width.
  if (Number(PdfObjects::Value(parms, "Predictor"), 1) >= 10 &&
      !UndoPngPredictor(samples, Number(PdfObjects::Value(parms, "Columns"), w), colors)) {
    *why = "picture in PDF content with damaged predictor rows";
    return false;
  }
  // Samples beyond `need` are ignored; fewer are refused.
  if (samples.size() < need) {
    *why = "picture in PDF content with data missing";
    return false;
  }
  std::string rgb(size_t(w) * size_t(h) * 3, '\0');
  for (size_t i = 0; i < size_t(w) * size_t(h); ++i) {
    const auto* s = reinterpret_cast<const uint8_t*>(samples.data()) + i * size_t(colors);
    if (colors == 1) {
      rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = char(s[0]);
    } else if (colors == 3) {
      for (int k = 0; k < 3; ++k) rgb[3 * i + size_t(k)] = char(s[k]);
    } else {
      // CMYK samples are scaled to 0..1 before conversion.
      const ColorRef c = CmykToColor(s[0] / 255.0, s[1] / 255.0, s[2] / 255.0, s[3] / 255.0);
      rgb[3 * i] = char(RedOf(c));
      rgb[3 * i + 1] = char(GreenOf(c));
      rgb[3 * i + 2] = char(BlueOf(c));
    }
  }
  if (!RgbToDib(rgb, w, h, out)) {
    *why = "picture in PDF content of a kind not read";
    return false;
  }
  return true;
}

}  // namespace zel::ai
