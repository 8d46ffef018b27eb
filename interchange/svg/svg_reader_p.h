// Private: the state of one SVG import, shared by the files that read
// structure, shapes and text.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "interchange/import_report.h"
#include "interchange/svg/svg_affine.h"
#include "interchange/svg/svg_css.h"
#include "interchange/svg/svg_style.h"
#include "interchange/svg/svg_xml.h"
#include "model/drawing.h"

namespace zel::svg {

// Shapes further than this from the page centre (10 m) are left out: no
// drawing reaches there, and curves of such size only cost time.
inline constexpr double kMaxCoordinate = 100000.0;
// Limits on what one file may produce, however it nests <use>.
inline constexpr int kMaxShapes = 200000;
inline constexpr size_t kMaxVisits = 2000000;
// Bytes of attributes and text read again through <use>: a long path used
// many times would otherwise make work and memory grow with the square of
// the file.
inline constexpr size_t kMaxUsedBytes = size_t(8) << 20;
inline constexpr int kMaxUseDepth = 32;
// Nesting through <use> adds up; past this depth elements are left out so
// that the walk stays within the stack.
inline constexpr int kMaxWalkDepth = 400;
// Every new font family costs a font match; a file naming thousands of
// them gets the common face for the rest.
inline constexpr size_t kMaxFontFamilies = 64;
inline constexpr size_t kMaxStyleRules = 10000;

// The box of a viewBox or of a viewport.
struct Box {
  double x = 0, y = 0, w = 0, h = 0;
};

// The matrix that maps viewBox into the viewport (0, 0, vw, vh) as
// preserveAspectRatio says (default "xMidYMid meet").
Affine ViewBoxMatrix(const Box& viewBox, double vw, double vh, std::string_view preserveAspectRatio);
// A viewBox attribute; false when absent or with a width or height not above 0.
bool ParseViewBox(const XmlElement& e, Box* out);

// A colour with an opacity, laid over the white page: the program has no
// transparency.
ColorRef OverWhite(ColorRef c, double alpha);

class Reader {
 public:
  Reader(Drawing& drawing, ImportReport& report, std::string baseDir)
      : drawing_(drawing), report_(report), baseDir_(std::move(baseDir)) {}

  bool Read(std::string_view bytes);

 private:
  // Structure (svg_reader.cpp).
  void Index(const XmlElement& e);
  Style ComputeStyle(const XmlElement& e, const Style& parent);
  void Walk(const XmlElement& e, const Affine& m, const Style& parent, int group);
  void WalkChildren(const XmlElement& e, const Affine& m, const Style& style, int group);
  void Use(const XmlElement& e, const Affine& m, const Style& style, int group);
  bool GradientColor(std::string_view id, ColorRef* out);
  void Note(std::string_view what, const XmlElement& where);
  void Finish();

  // Shapes (svg_shape_import.cpp).
  void AddBasicShape(const XmlElement& e, const Affine& m, const Style& style, int group);
  void AddPath(std::vector<SubPath> contours, const XmlElement& e, const Affine& m, const Style& style, int group);
  void AddImage(const XmlElement& e, const Affine& m, const Style& style, int group);
  double Length(const XmlElement& e, std::string_view name, double fallback, double percentBase) const;
  bool Accept(std::unique_ptr<Shape> shape, const XmlElement& e);

  // Text (svg_text_import.cpp).
  void AddText(const XmlElement& e, const Affine& m, const Style& style, int group);
  std::string KnownFamily(const std::string& family, const XmlElement& e);

  Drawing& drawing_;
  ImportReport& report_;
  std::string baseDir_;
  StyleSheet sheet_;
  std::unordered_map<std::string, const XmlElement*> ids_;
  std::vector<const XmlElement*> useChain_;
  std::vector<std::string> families_;
  Box viewport_;        // the root viewport in user units, for percentages
  double diagonal_ = 0; // its diagonal / sqrt(2)
  int nextGroup_ = 0;
  int depth_ = 0;
  int shapes_ = 0;
  size_t visits_ = 0;
  size_t usedBytes_ = 0;
  bool truncated_ = false;
};

}  // namespace zel::svg
