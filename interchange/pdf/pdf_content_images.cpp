// Pictures: image XObjects and inline images of every bit depth and
// colour space, JPEG through the picture decoder, stencil masks, colour-key
// masks and soft masks laid over white, placed upright as 24-bit pictures.
#include <algorithm>
#include <cmath>
#include <map>
#include <span>

#include "interchange/pdf/qpdf_api.h"

#include "docformat/rgb_samples.h"
#include "interchange/pdf/pdf_content_p.h"
#include "interchange/pdf/pdf_limits.h"
#include "interchange/picture/picture_decoder.h"
#include "model/shape.h"

namespace zel::pdf {

namespace {

// Decoded picture handed between the steps of DrawImage: conversion, masking, flipping, resampling
// and cutting all work on it in place, and RgbToDib takes the result.
struct Raster {
  int w = 0, h = 0;
  // Three bytes (red, green, blue) per pixel, w * h pixels, with no padding between rows; the
  // first row is placed at the smaller y of the placement.
  std::string rgb;  // rows from the top
};

// The raw sample values of one row, `count` of `bits` bits each.
void UnpackRow(const uint8_t* row, size_t count, int bits, std::vector<uint32_t>* out) {
  // Each row starts on a byte boundary, so callers step by a stride rounded up to whole bytes and
  // pass the row's first byte.
  out->resize(count);
  if (bits == 8) {
    for (size_t i = 0; i < count; ++i) (*out)[i] = row[i];
    return;
  }
  if (bits == 16) {
    // Sixteen-bit samples are big-endian: the high byte comes first.
    for (size_t i = 0; i < count; ++i) (*out)[i] = (uint32_t(row[2 * i]) << 8) | row[2 * i + 1];
    return;
  }
  // Depths below 8 are packed from the high bit down; for 2 bits, sample 5 starts at bit 10, so it
  // is byte 1 shifted right by 8 - 2 - 2 = 4, masked with 3.
  const uint32_t mask = (1u << bits) - 1;
  for (size_t i = 0; i < count; ++i) {
    const size_t bit = i * size_t(bits);
    (*out)[i] = (uint32_t(row[bit / 8]) >> (8 - bits - int(bit % 8))) & mask;
  }
}

// A full-resolution grey channel (0..255) of a mask image, sampled to w x h.
bool MaskValues(Document& doc, QPDFObjectHandle mask, int w, int h, bool stencil, std::vector<uint8_t>* out) {
  // The mask's own size and depth are read from its dictionary and then mapped onto the picture's
  // w x h.
  if (!mask.isStream()) return false;
  QPDFObjectHandle d = mask.getDict();
  const int mw = ClampedInt(NumberOr(d.getKey("/Width"), 0), 0, 1 << 30), mh = ClampedInt(NumberOr(d.getKey("/Height"), 0), 0, 1 << 30);
  const int bits = stencil ? 1 : ClampedInt(NumberOr(d.getKey("/BitsPerComponent"), 8), 0, 64);
  // The product is taken in 64 bits so that two sizes of up to 2^30 cannot overflow before the
  // limit check.
  if (mw < 1 || mh < 1 || uint64_t(mw) * uint64_t(mh) > kMaxImagePixels) return false;
  if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16) return false;
  std::string data;
  if (!doc.StreamData(mask, &data)) return false;
  // Bytes per mask row, rounded up: 10 one-bit samples take (10 + 7) / 8 = 2 bytes.
  const size_t stride = (size_t(mw) * size_t(bits) + 7) / 8;
  // Short data is padded with zeros so every row read stays in bounds; longer data is kept as it
  // is.
  data.resize(std::max(data.size(), stride * size_t(mh)), '\0');
  std::vector<double> decode;
  // A Decode array running high to low, such as [1 0], reverses the samples.
  bool invert = Numbers(d.getKey("/Decode"), &decode) && decode.size() >= 2 && decode[0] > decode[1];
  if (stencil) invert = !invert;  // a stencil's 1 masks, so it is no ink
  // The largest sample at this depth, e.g. 15 for 4 bits, so that v falls in 0..1.
  const double maxv = double((uint64_t(1) << bits) - 1);
  std::vector<uint32_t> row;
  std::vector<std::vector<uint8_t>> rows(static_cast<size_t>(mh));
  for (int y = 0; y < mh; ++y) {
    UnpackRow(reinterpret_cast<const uint8_t*>(data.data()) + size_t(y) * stride, size_t(mw), bits, &row);
    rows[size_t(y)].resize(size_t(mw));
    for (int x = 0; x < mw; ++x) {
      double v = row[size_t(x)] / maxv;
      if (invert) v = 1 - v;
      // Scaled to 0..255, where 255 lets the picture show fully: a 4-bit sample of 7 gives 7 / 15
      // * 255 = 119.
      rows[size_t(y)][size_t(x)] = uint8_t(std::lround(v * 255));
    }
  }
  // Nearest-sample scaling: for a 100-row mask on a 50-row picture, row y takes mask row y * 100 /
  // 50 = 2y.
  out->resize(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      (*out)[size_t(y) * size_t(w) + size_t(x)] = rows[size_t(y) * size_t(mh) / size_t(h)][size_t(x) * size_t(mw) / size_t(w)];
  return true;
}

// Bilinear resampling to w x h, the way viewers smooth a picture the file
// asks to be interpolated.
void Resample(Raster* r, int w, int h) {
  // Each output pixel centre is mapped back into the source and its four neighbours are blended;
  // source indices are clamped, so the border pixels repeat past the edge.
  std::string out(size_t(w) * size_t(h) * 3, '\0');
  const auto at = [&](int x, int y, int k) {
    return double(uint8_t(r->rgb[(size_t(std::clamp(y, 0, r->h - 1)) * size_t(r->w) + size_t(std::clamp(x, 0, r->w - 1))) * 3 + size_t(k)]));
  };
  for (int y = 0; y < h; ++y) {
    // For 2 source rows and 4 output rows, y = 0 gives sy = 0.5 * 2 / 4 - 0.5 = -0.25, so y0 = -1
    // (clamped to row 0) and fy = 0.75.
    const double sy = (y + 0.5) * r->h / h - 0.5;
    const int y0 = int(std::floor(sy));
    const double fy = sy - y0;
    for (int x = 0; x < w; ++x) {
      const double sx = (x + 0.5) * r->w / w - 0.5;
      const int x0 = int(std::floor(sx));
      const double fx = sx - x0;
      for (int k = 0; k < 3; ++k) {
        const double v = (at(x0, y0, k) * (1 - fx) + at(x0 + 1, y0, k) * fx) * (1 - fy) +
                         (at(x0, y0 + 1, k) * (1 - fx) + at(x0 + 1, y0 + 1, k) * fx) * fy;
        out[(size_t(y) * size_t(w) + size_t(x)) * 3 + size_t(k)] = char(std::lround(v));
      }
    }
  }
  r->rgb.swap(out);
  r->w = w;
  r->h = h;
}

}  // namespace

// Works in a fixed order: decode the samples, convert them to RGB, apply colour-key, soft or
// stencil masks over white, then bound the placement, flip, resample, cut to the clip, and add an
// image shape.
void Interpreter::DrawImage(QPDFObjectHandle stream) {
  if (!stream.isStream()) return;
  QPDFObjectHandle dict = stream.getDict();
  Raster r;
  r.w = ClampedInt(NumberOr(dict.getKey("/Width"), 0), 0, 1 << 30);
  r.h = ClampedInt(NumberOr(dict.getKey("/Height"), 0), 0, 1 << 30);
  // Both sizes are clamped to 0..2^30 and multiplied in 64 bits, so the pixel limit is checked
  // without overflow.
  if (r.w < 1 || r.h < 1 || uint64_t(r.w) * uint64_t(r.h) > kMaxImagePixels) {
    Note("picture of a size not read");
    return;
  }
  const bool stencil = dict.getKey("/ImageMask").isBool() && dict.getKey("/ImageMask").getBoolValue();
  std::string data;
  bool jpeg = false;
  // With kKeepJpeg, DCT data stays encoded and `jpeg` is set; the picture decoder then reads it,
  // and its own size replaces /Width and /Height.
  if (!doc_.StreamData(stream, &data, Decode::kKeepJpeg, &jpeg)) {
    Note("picture that does not decode");
    return;
  }
  const size_t pixels = size_t(r.w) * size_t(r.h);
  std::vector<uint32_t> raw;  // the first component of every pixel, for colour keys
  SpaceRef space;
  if (jpeg) {
    DibImage dib;
    PictureError error;
    int w = 0, h = 0;
    if (!DecodePicture(std::span(reinterpret_cast<const uint8_t*>(data.data()), data.size()), &dib, &error) ||
        !DibToRgb(dib, &r.rgb, &w, &h, uint64_t(kMaxImagePixels) * 3) || w < 1 || h < 1) {
      Note("JPEG picture that does not decode");
      return;
    }
    r.w = w;
    r.h = h;
  } else {
    // A stencil is always read as one-bit samples, whatever /BitsPerComponent says.
    int bits = stencil ? 1 : ClampedInt(NumberOr(dict.getKey("/BitsPerComponent"), 8), 0, 64);
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16) {
      Note("picture of a bit depth not read");
      return;
    }
    space = stencil ? SpaceNamed("DeviceGray") : ReadSpace(dict.getKey("/ColorSpace"), 0);
    // At least one sample per pixel is read, even for a space that reports no components.
    const int n = std::max(1, space->components);
    // Bytes per row, rounded up: 3 pixels of 3 four-bit components take 36 bits, so 5 bytes.
    const size_t stride = (size_t(r.w) * size_t(n) * size_t(bits) + 7) / 8;
    if (data.size() < stride * size_t(r.h)) {
      Note("picture with data missing");
      data.resize(stride * size_t(r.h), '\0');
    }
    std::vector<double> decode;
    // A Decode array is used only when it gives a pair for each component.
    const bool haveDecode = Numbers(dict.getKey("/Decode"), &decode) && decode.size() >= size_t(2 * n);
    const double maxv = double((uint64_t(1) << bits) - 1);
    r.rgb.resize(pixels * 3);
    std::vector<uint32_t> row;
    std::vector<double> comps(static_cast<size_t>(n));
    // Converted colours are cached under a key built from all of a pixel's samples, so each
    // distinct sample combination goes through ToColor once.
    std::map<uint64_t, ColorRef> cache;
    const bool indexed = space->family == Space::kIndexed;
    const ColorRef paint = gs_.fill;
    for (int y = 0; y < r.h; ++y) {
      UnpackRow(reinterpret_cast<const uint8_t*>(data.data()) + size_t(y) * stride, size_t(r.w) * size_t(n), bits, &row);
      for (int x = 0; x < r.w; ++x) {
        const uint32_t* s = &row[size_t(x) * size_t(n)];
        ColorRef c;
        if (stencil) {
          // With the default decode, a stencil sample of 0 paints the current fill colour and 1
          // leaves white; a reversed Decode swaps the two.
          const bool ink = (s[0] == 0) != (haveDecode && decode[0] > decode[1]);
          c = ink ? paint : MakeColor(255, 255, 255);
        } else if (bits == 8 && !haveDecode && space->family == Space::kRgb) {
          c = MakeColor(int(s[0]), int(s[1]), int(s[2]));
        } else if (bits == 8 && !haveDecode && space->family == Space::kGray) {
          c = MakeColor(int(s[0]), int(s[0]), int(s[0]));
        } else {
          uint64_t key = 0;
          for (int k = 0; k < n; ++k) key = key * 65537 + s[k];
          const auto it = cache.find(key);
          if (it != cache.end()) {
            c = it->second;
          } else {
            for (int k = 0; k < n; ++k) {
              // An indexed sample stays a palette index; other samples are normalised to 0..1.
              double v = indexed ? double(s[k]) : s[k] / maxv;
              if (haveDecode) {
                // For an indexed space, Decode maps the index range onto decode[0]..decode[1];
                // otherwise it maps 0..1 onto each component's pair, so [1 0] turns 0.2 into 0.8.
                v = indexed ? decode[0] + s[k] * (decode[1] - decode[0]) / maxv
                            : decode[2 * size_t(k)] + v * (decode[2 * size_t(k) + 1] - decode[2 * size_t(k)]);
              }
              comps[size_t(k)] = v;
            }
            c = ToColor(*space, comps);
            // The cache stops growing at 65536 entries; later colours are still converted, just
            // not kept.
            if (cache.size() < 65536) cache.emplace(key, c);
          }
        }
        char* o = &r.rgb[(size_t(y) * size_t(r.w) + size_t(x)) * 3];
        o[0] = char(RedOf(c));
        o[1] = char(GreenOf(c));
        o[2] = char(BlueOf(c));
      }
      // A /Mask array holds colour-key ranges; a /Mask stream is handled later by MaskValues.
      if (!stencil && dict.getKey("/Mask").isArray()) {
        // Colour-key masking: samples within the ranges are not painted.
        std::vector<double> ranges;
        if (Numbers(dict.getKey("/Mask"), &ranges) && ranges.size() >= size_t(2 * n)) {
          for (int x = 0; x < r.w; ++x) {
            bool masked = true;
            for (int k = 0; k < n && masked; ++k) {
              // Raw samples are compared, before any Decode, so the ranges are in sample units.
              const double v = row[size_t(x) * size_t(n) + size_t(k)];
              masked = v >= ranges[2 * size_t(k)] && v <= ranges[2 * size_t(k) + 1];
            }
            // A keyed-out pixel becomes white, since the picture is laid over white.
            if (masked) std::fill_n(&r.rgb[(size_t(y) * size_t(r.w) + size_t(x)) * 3], 3, char(255));
          }
        }
      }
    }
    if (stencil) Note("stencil picture drawn over white");
  }

  // Soft masks and stencil masks: laid over white.
  std::vector<uint8_t> alpha;
  // A soft mask takes precedence; /Mask is read as a stencil only when there is no soft mask, and
  // a colour-key array fails MaskValues because it is not a stream.
  const bool soft = MaskValues(doc_, dict.getKey("/SMask"), r.w, r.h, false, &alpha);
  const bool hard = !soft && MaskValues(doc_, dict.getKey("/Mask"), r.w, r.h, true, &alpha);
  if (soft || hard) {
    Note("picture transparency laid over white");
    for (size_t i = 0; i < pixels; ++i) {
      const int a = alpha[i];
      for (int k = 0; k < 3; ++k) {
        char& v = r.rgb[i * 3 + size_t(k)];
        // Blends over white with rounding: a = 255 keeps v, a = 0 gives 255, and v = 0 with a =
        // 128 gives (255 * 127 + 127) / 255 = 127.
        v = char((uint8_t(v) * a + 255 * (255 - a) + 127) / 255);
      }
    }
  }
  if (gs_.fillAlpha < 1) Note("transparency approximated over white");

  // Placement: the unit square through the matrix.
  const PointF p00 = gs_.ctm.Apply(0, 0), p10 = gs_.ctm.Apply(1, 0), p01 = gs_.ctm.Apply(0, 1),
               p11 = gs_.ctm.Apply(1, 1);
  if (!gs_.ctm.Upright()) Note("rotated or skewed picture placed upright");
  double x0 = std::min({p00.x, p10.x, p01.x, p11.x}), x1 = std::max({p00.x, p10.x, p01.x, p11.x});
  double y0 = std::min({p00.y, p10.y, p01.y, p11.y}), y1 = std::max({p00.y, p10.y, p01.y, p11.y});
  // Written as a negation so that a NaN corner also drops the picture.
  if (!(x1 > x0 && y1 > y0)) return;
  if (!(std::fabs(x0) <= kMaxCoordinatePoints && std::fabs(x1) <= kMaxCoordinatePoints &&
        std::fabs(y0) <= kMaxCoordinatePoints && std::fabs(y1) <= kMaxCoordinatePoints)) {
    Note("shape beyond the coordinate range dropped");
    return;
  }
  // The first row belongs at the unit square's top edge (v = 1).
  const bool flipY = gs_.ctm.Upright() && p01.y > p00.y;
  // Likewise the first sample of a row is u = 0; when that lies at the larger x, each row is
  // reversed.
  const bool flipX = gs_.ctm.Upright() && p10.x < p00.x;
  if (flipY) {
    // Swapping the top half with the bottom half leaves the middle row in place when the height is
    // odd.
    for (int y = 0; y < r.h / 2; ++y)
      std::swap_ranges(&r.rgb[size_t(y) * size_t(r.w) * 3], &r.rgb[size_t(y + 1) * size_t(r.w) * 3],
                       &r.rgb[size_t(r.h - 1 - y) * size_t(r.w) * 3]);
  }
  if (flipX) {
    for (int y = 0; y < r.h; ++y)
      for (int x = 0; x < r.w / 2; ++x)
        std::swap_ranges(&r.rgb[(size_t(y) * size_t(r.w) + size_t(x)) * 3], &r.rgb[(size_t(y) * size_t(r.w) + size_t(x)) * 3 + 3],
                         &r.rgb[(size_t(y) * size_t(r.w) + size_t(r.w - 1 - x)) * 3]);
  }
  QPDFObjectHandle interpolate = dict.getKey("/Interpolate");
  if (interpolate.isBool() && interpolate.getBoolValue()) {
    // Two pixels a point, as far as the picture grows.
    const int w = int(std::min(2048.0, (x1 - x0) * 2)), h = int(std::min(2048.0, (y1 - y0) * 2));
    if (w > r.w * 2 && h > r.h * 2) Resample(&r, w, h);
  }
  if (gs_.clipped) {
    // Cut to the clip: whole pixels, placement shrunk with them.
    const Rect& c = gs_.clip;
    // A picture wholly outside the clip draws nothing.
    if (c.x1 <= x0 || c.x0 >= x1 || c.y1 <= y0 || c.y0 >= y1) return;
    // Pixels per point on each axis.
    const double sx = r.w / (x1 - x0), sy = r.h / (y1 - y0);
    // Cuts are rounded outwards to whole pixels, and the clamps keep at least one column and one
    // row. For 100 pixels over 0..200 points, a clip of 50..120 gives columns 25..60.
    const int left = std::clamp(int(std::floor((std::max(c.x0, x0) - x0) * sx + 1e-6)), 0, r.w - 1);
    const int right = std::clamp(int(std::ceil((std::min(c.x1, x1) - x0) * sx - 1e-6)), left + 1, r.w);
    const int top = std::clamp(int(std::floor((std::max(c.y0, y0) - y0) * sy + 1e-6)), 0, r.h - 1);
    const int bottom = std::clamp(int(std::ceil((std::min(c.y1, y1) - y0) * sy - 1e-6)), top + 1, r.h);
    if (left > 0 || top > 0 || right < r.w || bottom < r.h) {
      std::string cut;
      cut.reserve(size_t(right - left) * size_t(bottom - top) * 3);
      for (int y = top; y < bottom; ++y)
        cut.append(&r.rgb[(size_t(y) * size_t(r.w) + size_t(left)) * 3], size_t(right - left) * 3);
      // The placement follows whole pixel edges, so it can reach slightly past the clip.
      const double nx0 = x0 + left / sx, nx1 = x0 + right / sx, ny0 = y0 + top / sy, ny1 = y0 + bottom / sy;
      r.rgb.swap(cut);
      r.w = right - left;
      r.h = bottom - top;
      x0 = nx0, x1 = nx1, y0 = ny0, y1 = ny1;
    }
  }
  auto shape = std::make_unique<Shape>(KindImage);
  if (!RgbToDib(r.rgb, r.w, r.h, &shape->image()->dib)) {
    Note("picture of a size not read");
    return;
  }
  shape->image()->placement = RectF{float(x0), float(x1), float(y0), float(y1)};
  AddShape(std::move(shape));
}

namespace {

// Inline image keys and names in their full spelling.
std::string Expand(const std::string& s) {
  // Inline images may use abbreviated keys and values; names not in the table pass through
  // unchanged.
  static const std::map<std::string, std::string> names = {
      {"W", "Width"}, {"H", "Height"}, {"BPC", "BitsPerComponent"}, {"CS", "ColorSpace"}, {"F", "Filter"},
      {"DP", "DecodeParms"}, {"IM", "ImageMask"}, {"D", "Decode"}, {"I", "Interpolate"}, {"G", "DeviceGray"},
      {"RGB", "DeviceRGB"}, {"CMYK", "DeviceCMYK"}, {"AHx", "ASCIIHexDecode"}, {"A85", "ASCII85Decode"},
      {"LZW", "LZWDecode"}, {"Fl", "FlateDecode"}, {"RL", "RunLengthDecode"}, {"CCF", "CCITTFaxDecode"},
      {"DCT", "DCTDecode"}};
  const auto it = names.find(s);
  return it == names.end() ? s : it->second;
}

// Turns inline image operands into qpdf objects, so the stream can be read like an image XObject;
// nesting deeper than 8 levels leaves arrays and dictionaries empty.
QPDFObjectHandle ToHandle(const Operand& o, int depth) {
  switch (o.kind) {
    case Operand::kNumber:
      // Filters want their parameters as integers.
      if (o.number == std::floor(o.number) && std::fabs(o.number) < 1e9)
        return QPDFObjectHandle::newInteger(static_cast<long long>(o.number));
      return QPDFObjectHandle::newReal(o.number, 6, true);
    // Both keys and values are expanded, so /CS /RGB becomes /ColorSpace /DeviceRGB.
    case Operand::kName: return QPDFObjectHandle::newName("/" + Expand(o.text));
    case Operand::kString: return QPDFObjectHandle::newString(o.text);
    case Operand::kArray: {
      QPDFObjectHandle a = QPDFObjectHandle::newArray();
      if (depth < 8)
        for (const Operand& item : o.items) a.appendItem(ToHandle(item, depth + 1));
      return a;
    }
    case Operand::kDict: {
      QPDFObjectHandle d = QPDFObjectHandle::newDictionary();
      // Items are read as key and value pairs; a trailing odd item and keys that are not names are
      // skipped.
      for (size_t i = 0; depth < 8 && i + 1 < o.items.size(); i += 2)
        if (o.items[i].kind == Operand::kName) d.replaceKey("/" + Expand(o.items[i].text), ToHandle(o.items[i + 1], depth + 1));
      return d;
    }
    default:
      // Bare keywords other than true and false become null.
      if (o.text == "true" || o.text == "false") return QPDFObjectHandle::newBool(o.text == "true");
      return QPDFObjectHandle::newNull();
  }
}

}  // namespace

// `args` holds the key and value operands before the data; the tokenizer then yields the raw
// bytes, which are wrapped in a stream and drawn through DrawImage.
void Interpreter::InlineImage(const Args& args, ContentTokens& tokens) {
  std::string data;
  if (!tokens.InlineImage(&data)) {
    Note("inline picture without its data");
    return;
  }
  Operand dict;
  dict.kind = Operand::kDict;
  dict.items = args;
  QPDFObjectHandle d = ToHandle(dict, 0);
  // A named colour space refers to the resources.
  QPDFObjectHandle cs = d.getKey("/ColorSpace");
  // A colour space that is not a device space is looked up in the resources; when it is not found,
  // the name is kept as it stands.
  if (cs.isName()) {
    const std::string n = NameOf(cs);
    if (n != "DeviceGray" && n != "DeviceRGB" && n != "DeviceCMYK") {
      QPDFObjectHandle named = Resource("/ColorSpace", n);
      if (!named.isNull()) d.replaceKey("/ColorSpace", named);
    }
  }
  // The dictionary keeps /Filter and /DecodeParms, so StreamData can decode the inline data in the
  // same way as an XObject's.
  QPDFObjectHandle stream = doc_.NewStream(data, d);
  DrawImage(stream);
}

}  // namespace zel::pdf
