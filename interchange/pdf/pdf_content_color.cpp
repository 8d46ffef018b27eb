// Colour spaces and colours: the device spaces, ICC-based spaces by their
// component count, Indexed, Separation and DeviceN through their tint
// transforms where those are exponential (approximated otherwise), and
// patterns by one representative colour.
#include <algorithm>
#include <cmath>

#include "interchange/pdf/pdf_content_p.h"
#include "interchange/pdf/pdf_limits.h"

namespace zel::pdf {

namespace {

// The integer part, as every reader of the program takes colour fractions.
int Byte(double v) { return int(std::clamp(v, 0.0, 1.0) * 255); }

// An exponential (type 2) function, or a stitching (type 3) one of them, at x.
bool Evaluate(QPDFObjectHandle fn, double x, std::vector<double>* out, int depth = 0) {
  // The depth limit stops nested stitching functions after four levels.
  if (depth > 4) return false;
  QPDFObjectHandle dict = fn.isStream() ? fn.getDict() : fn;
  const double type = NumberOr(Get(dict, "/FunctionType"), -1);
  if (type == 2) {
    std::vector<double> c0, c1;
    // Missing or empty C0 and C1 default to 0 and 1, and N to 1: C0 [1], C1 [0], N 2 at x 0.5
    // gives t 0.25 and output 0.75.
    if (!Numbers(dict.getKey("/C0"), &c0) || c0.empty()) c0 = {0};
    if (!Numbers(dict.getKey("/C1"), &c1) || c1.empty()) c1 = {1};
    const double e = NumberOr(dict.getKey("/N"), 1);
    const double t = std::pow(std::clamp(x, 0.0, 1.0), e);
    out->clear();
    // The output has as many components as the shorter of C0 and C1.
    for (size_t i = 0; i < std::min(c0.size(), c1.size()); ++i) out->push_back(c0[i] + t * (c1[i] - c0[i]));
    return true;
  }
  if (type == 3) {
    QPDFObjectHandle fns = dict.getKey("/Functions");
    std::vector<double> bounds, domain, encode;
    if (!fns.isArray() || fns.getArrayNItems() == 0) return false;
    Numbers(dict.getKey("/Bounds"), &bounds);
    if (!Numbers(dict.getKey("/Domain"), &domain) || domain.size() < 2) domain = {0, 1};
    Numbers(dict.getKey("/Encode"), &encode);
    size_t k = 0;
    while (k < bounds.size() && x >= bounds[k]) ++k;
    if (int(k) >= fns.getArrayNItems()) k = size_t(fns.getArrayNItems() - 1);
    const double lo = k == 0 ? domain[0] : bounds[k - 1], hi = k < bounds.size() ? bounds[k] : domain[1];
    double t = hi > lo ? (x - lo) / (hi - lo) : 0;
    // Each interval is mapped onto its Encode pair: bounds [0.5], Encode [0 1 1 0] at x 0.6 gives
    // k 1 and t 0.2, then 1 + 0.2 * (0 - 1) = 0.8.
    if (encode.size() >= 2 * k + 2) t = encode[2 * k] + t * (encode[2 * k + 1] - encode[2 * k]);
    return Evaluate(fns.getArrayItem(int(k)), t, out, depth + 1);
  }
  // Other function types return false, and each caller has its own fallback.
  return false;
}

}  // namespace

ColorRef CmykColor(double c, double m, double y, double k) {
  // Each ink is combined with black before inversion: c 0.5 with k 0.5 gives 0.75 ink, 0.25 light,
  // channel 63.
  const auto channel = [&](double v) { return Byte(1.0 - std::min(1.0, v * (1.0 - k) + k)); };
  return MakeColor(channel(c), channel(m), channel(y));
}

std::vector<double> Space::Initial() const {
  switch (family) {
    // CMYK starts black through k = 1, tint spaces start at full tint, patterns have no
    // components, and the rest start at zero.
    case kCmyk: return {0, 0, 0, 1};
    case kIndexed: return {0};
    case kTint: return std::vector<double>(size_t(components), 1.0);
    case kPattern: return {};
    default: return std::vector<double>(size_t(components), 0.0);
  }
}

SpaceRef Interpreter::SpaceNamed(const std::string& name) {
  // The device spaces are shared instances made once.
  static const SpaceRef gray = std::make_shared<Space>(Space{Space::kGray, 1, {}, {}, 0, {}});
  static const SpaceRef rgb = std::make_shared<Space>(Space{Space::kRgb, 3, {}, {}, 0, {}});
  static const SpaceRef cmyk = std::make_shared<Space>(Space{Space::kCmyk, 4, {}, {}, 0, {}});
  static const SpaceRef pattern = std::make_shared<Space>(Space{Space::kPattern, 0, {}, {}, 0, {}});
  if (name == "DeviceGray" || name == "G" || name == "CalGray") return gray;
  if (name == "DeviceRGB" || name == "RGB" || name == "CalRGB") return rgb;
  if (name == "DeviceCMYK" || name == "CMYK") return cmyk;
  if (name == "Pattern") return pattern;
  // Any other name is looked up under the /ColorSpace resources; a missing one becomes grey with a
  // note.
  QPDFObjectHandle h = Resource("/ColorSpace", name);
  if (!h.isNull()) return ReadSpace(h, 0);
  Note("unknown colour space drawn as grey");
  return gray;
}

SpaceRef Interpreter::ReadSpace(QPDFObjectHandle h, int depth) {
  if (h.isName()) {
    const std::string n = NameOf(h);
    if (n == "DeviceGray" || n == "DeviceRGB" || n == "DeviceCMYK" || n == "Pattern" || n == "CalRGB" ||
        n == "CalGray" || n == "G" || n == "RGB" || n == "CMYK")
      return SpaceNamed(n);
    // A bare Indexed name carries no table, so it is taken as grey.
    if (n == "I" || n == "Indexed") return SpaceNamed("DeviceGray");
    return depth < 4 ? SpaceNamed(n) : SpaceNamed("DeviceGray");
  }
  auto s = std::make_shared<Space>();
  // A handle that is not a non-empty array, or one nested more than four deep, returns a default
  // Space with no family set here.
  if (!h.isArray() || h.getArrayNItems() == 0 || depth > 4) return s;
  const std::string family = NameOf(h.getArrayItem(0));
  if (family == "ICCBased") {
    QPDFObjectHandle stream = h.getArrayItem(1);
    // Only /N, default 3, is read from the profile stream, choosing grey, CMYK or RGB.
    const double n = stream.isStream() ? NumberOr(stream.getDict().getKey("/N"), 3) : 3;
    return SpaceNamed(n == 1 ? "DeviceGray" : n == 4 ? "DeviceCMYK" : "DeviceRGB");
  }
  if (family == "CalRGB" || family == "CalGray") return SpaceNamed(family);
  if (family == "Lab") {
    s->family = Space::kLab;
    s->components = 3;
    return s;
  }
  if (family == "Pattern") return SpaceNamed("Pattern");
  if ((family == "Indexed" || family == "I") && h.getArrayNItems() >= 4) {
    s->family = Space::kIndexed;
    s->components = 1;
    s->base = ReadSpace(h.getArrayItem(1), depth + 1);
    // hival is clamped to 0..255 and caps the index that ToColor reads.
    s->hival = int(std::clamp(NumberOr(h.getArrayItem(2), 0), 0.0, 255.0));
    QPDFObjectHandle lookup = h.getArrayItem(3);
    // The table comes from a string or else from stream data; one that does not read stays empty,
    // so every entry reads as zero.
    if (lookup.isString()) s->lookup = lookup.getStringValue();
    else if (!doc_.StreamData(lookup, &s->lookup)) Note("colour table that does not read");
    return s;
  }
  if ((family == "Separation" || family == "DeviceN") && h.getArrayNItems() >= 4) {
    s->family = Space::kTint;
    QPDFObjectHandle names = h.getArrayItem(1);
    // DeviceN takes one component per name, from 1 to 32; Separation has one.
    s->components = family == "DeviceN" && names.isArray() ? std::clamp(names.getArrayNItems(), 1, 32) : 1;
    s->base = ReadSpace(h.getArrayItem(2), depth + 1);
    s->function = h.getArrayItem(3);
    return s;
  }
  // The family name is cut to 20 characters in the note.
  Note("colour space '" + family.substr(0, 20) + "' drawn as grey");
  return s;
}

ColorRef Interpreter::ToColor(const Space& s, const std::vector<double>& v) {
  // Missing components read as 0.
  const auto at = [&](size_t k) { return k < v.size() ? v[k] : 0.0; };
  switch (s.family) {
    case Space::kGray: return MakeColor(Byte(at(0)), Byte(at(0)), Byte(at(0)));
    case Space::kRgb: return MakeColor(Byte(at(0)), Byte(at(1)), Byte(at(2)));
    case Space::kCmyk: return CmykColor(at(0), at(1), at(2), at(3));
    case Space::kLab: {
      // Lab to sRGB with a D65 white; good enough for flat colours.
      const double l = at(0), a = at(1), b = at(2);
      // L*a*b* is turned into XYZ with a white of (0.9505, 1, 1.089), then into linear RGB and
      // gamma; L 100 with a and b 0 gives nearly full white, and values out of range are clamped
      // by Byte.
      const double fy = (l + 16) / 116, fx = fy + a / 500, fz = fy - b / 200;
      const auto f = [](double t) { return t > 6.0 / 29 ? t * t * t : 3 * (6.0 / 29) * (6.0 / 29) * (t - 4.0 / 29); };
      const double X = 0.9505 * f(fx), Y = f(fy), Z = 1.089 * f(fz);
      const auto gamma = [](double c) { return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055; };
      return MakeColor(Byte(gamma(3.2406 * X - 1.5372 * Y - 0.4986 * Z)), Byte(gamma(-0.9689 * X + 1.8758 * Y + 0.0415 * Z)),
                       Byte(gamma(0.0557 * X - 0.2040 * Y + 1.0570 * Z)));
    }
    case Space::kIndexed: {
      if (!s.base) return 0;
      // The index is rounded and clamped to 0..hival; its entry is n bytes from index * n, and
      // bytes past the table read as 0.
      const int index = ClampedInt(std::round(at(0)), 0, s.hival);
      const size_t n = size_t(std::max(1, s.base->components));
      std::vector<double> comps(n, 0.0);
      for (size_t k = 0; k < n; ++k) {
        const size_t pos = size_t(index) * n + k;
        comps[k] = pos < s.lookup.size() ? uint8_t(s.lookup[pos]) / 255.0 : 0.0;
      }
      if (s.base->family == Space::kLab) {
        // Lab table bytes are rescaled, L to 0..100 and a, b to -128..127: byte 255 gives L 100
        // and a 127.
        comps[0] *= 100;
        comps[1] = comps[1] * 255 - 128;
        comps[2] = comps[2] * 255 - 128;
      }
      return ToColor(*s.base, comps);
    }
    case Space::kTint: {
      std::vector<double> out;
      // Only a one-component tint whose function evaluates gets its true colour.
      if (s.base && s.components == 1 && Evaluate(s.function, at(0), &out)) return ToColor(*s.base, out);
      Note("spot colour approximated");
      // As much ink as the tints together: a grey.
      double sum = 0;
      for (int k = 0; k < s.components; ++k) sum += at(size_t(k));
      // Two tints 0.2 and 0.6 average 0.4, giving grey 0.6, channel 153.
      const double g = 1 - std::clamp(sum / s.components, 0.0, 1.0);
      return MakeColor(Byte(g), Byte(g), Byte(g));
    }
    case Space::kPattern: return MakeColor(128, 128, 128);
  }
  return 0;
}

void Interpreter::SetColor(bool fill, Args& args) {
  const SpaceRef& space = fill ? gs_.fillSpace : gs_.strokeSpace;
  std::vector<double> v;
  for (const Operand& o : args)
    if (o.IsNumber()) v.push_back(o.number);
  // Name operands, such as a pattern name, are skipped; with no number left the colour is kept,
  // unless the space has no components.
  if (v.empty() && space->components > 0) return;
  // Extra numbers keep the last ones: five numbers in CMYK use the last four.
  if (v.size() > size_t(space->components) && space->components > 0) v.erase(v.begin(), v.end() - space->components);
  (fill ? gs_.fill : gs_.stroke) = ToColor(*space, v);
}

ColorRef Interpreter::ShadingColor(QPDFObjectHandle shading) {
  QPDFObjectHandle dict = shading.isStream() ? shading.getDict() : shading;
  SpaceRef space = ReadSpace(Get(dict, "/ColorSpace"), 0);
  std::vector<double> v;
  QPDFObjectHandle fn = Get(dict, "/Function");
  // Each function is read at 0.5 and gives its first output, or 0.5 when it fails, up to 32
  // components.
  if (fn.isArray() && fn.getArrayNItems() > 0) {
    // One function per component.
    for (int k = 0; k < fn.getArrayNItems() && k < 32; ++k) {
      std::vector<double> one;
      v.push_back(Evaluate(fn.getArrayItem(k), 0.5, &one) && !one.empty() ? one[0] : 0.5);
    }
  } else if (!Evaluate(fn, 0.5, &v)) {
    // A single function that cannot be evaluated leaves every component at 0.5.
    v.assign(size_t(std::max(1, space->components)), 0.5);
  }
  return ToColor(*space, v);
}

ColorRef Interpreter::PatternColor(const std::string& name) {
  QPDFObjectHandle pattern = Resource("/Pattern", name);
  QPDFObjectHandle dict = pattern.isStream() ? pattern.getDict() : pattern;
  // A shading pattern (type 2) takes the middle colour of its shading; any other pattern gets mid
  // grey.
  if (NumberOr(Get(dict, "/PatternType"), 0) == 2) {
    Note("gradient approximated by its middle colour");
    return ShadingColor(Get(dict, "/Shading"));
  }
  Note("tiling pattern drawn in one colour");
  return MakeColor(128, 128, 128);
}

}  // namespace zel::pdf
