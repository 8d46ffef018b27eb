// XObjects (pictures and forms, each form inside its own matrix, bounding
// box and resources, with loops and depth cut off) and shadings.
#include <algorithm>

#include "interchange/pdf/pdf_content_p.h"
#include "interchange/pdf/pdf_limits.h"
#include "model/shape.h"

namespace zel::pdf {

// Draws the XObject named in the current resources: pictures go straight to DrawImage, forms run
// their own content stream nested inside this one, and any other subtype is only noted.
void Interpreter::Do(const std::string& name) {
  QPDFObjectHandle x = Resource("/XObject", name);
  if (!x.isStream()) {
    Note("missing XObject");
    return;
  }
  QPDFObjectHandle dict = x.getDict();
  const std::string subtype = NameOf(dict.getKey("/Subtype"));
  if (subtype == "Image") {
    DrawImage(x);
    return;
  }
  if (subtype != "Form") {
    Note("XObject of a kind not drawn");
    return;
  }
  const QPDFObjGen id = x.getObjGen();
  // forms_ holds the forms being drawn, innermost last; a form already on it would draw itself
  // without end, and the depth cap stops long chains of distinct forms.
  if (forms_.size() >= size_t(kMaxFormDepth) || std::find(forms_.begin(), forms_.end(), id) != forms_.end()) {
    Note("forms nested too deep or drawing themselves, left out");
    return;
  }
  std::string content;
  if (!doc_.StreamData(x, &content)) return;
  std::vector<double> m;
  Matrix form;
  // A /Matrix that is not six numbers leaves the default-constructed Matrix; the form's matrix is
  // applied before the current one.
  if (Numbers(dict.getKey("/Matrix"), &m) && m.size() == 6) form = Matrix{m[0], m[1], m[2], m[3], m[4], m[5]};
  const Matrix ctm = form.Then(gs_.ctm);
  QPDFObjectHandle resources = dict.getKey("/Resources");
  if (!resources.isDictionary()) resources = resources_;
  if (dict.getKey("/Group").isDictionary() && gs_.fillAlpha < 1) Note("group transparency approximated");

  // Restoring this copy at the end also drops the box clip and whatever state the form's operators
  // changed.
  const GraphicsState outer = gs_;
  // The form's box clips what it draws.
  std::vector<double> bbox;
  if (Numbers(dict.getKey("/BBox"), &bbox) && bbox.size() == 4) {
    const Matrix keep = gs_.ctm;
    gs_.ctm = ctm;
    MoveTo(ctm.Apply(bbox[0], bbox[1]));
    LineTo(ctm.Apply(bbox[2], bbox[1]));
    LineTo(ctm.Apply(bbox[2], bbox[3]));
    LineTo(ctm.Apply(bbox[0], bbox[3]));
    ClosePath();
    std::vector<std::vector<PointF>> box;
    // The box path is moved out of lists_; when AsUprightRect accepts it, it goes back and is
    // ended as a pending clip, otherwise its points are discarded and the form draws without its
    // box clip.
    box.swap(lists_);
    Rect r;
    if (AsUprightRect(box, &r)) {
      lists_ = box;
      pendingClip_ = 1;
      EndPath();
    } else {
      pathPoints_ = 0;
    }
    gs_.ctm = keep;
  }
  forms_.push_back(id);
  Run(content, resources, ctm);
  forms_.pop_back();
  gs_ = outer;
}

// Fills the current clip area with one colour from ShadingColor instead of a gradient; without any
// clip the shading is left out.
void Interpreter::Shade(const std::string& name) {
  QPDFObjectHandle shading = Resource("/Shading", name);
  if (shading.isNull()) return;
  Note("gradient approximated by its middle colour");
  const GraphicsState outer = gs_;
  gs_.fill = ShadingColor(shading);
  gs_.fillAlpha = outer.fillAlpha;
  std::vector<std::vector<PointF>> area;
  if (gs_.clipPath) {
    // A path clip becomes the area and is cleared while the shape is added; outer brings it back
    // afterwards. A rectangle clip becomes a closed point list of its corners.
    area = *gs_.clipPath;
    gs_.clipPath.reset();
  } else if (gs_.clipped) {
    const Rect& c = gs_.clip;
    area.push_back({{float(c.x0), float(c.y0)}, {float(c.x0), float(c.y0)}, {float(c.x0), float(c.y0)},
                    {float(c.x1), float(c.y0)}, {float(c.x1), float(c.y0)}, {float(c.x1), float(c.y0)},
                    {float(c.x1), float(c.y1)}, {float(c.x1), float(c.y1)}, {float(c.x1), float(c.y1)},
                    {float(c.x0), float(c.y1)}, {float(c.x0), float(c.y1)}, {float(c.x0), float(c.y1)},
                    {float(c.x0), float(c.y0)}, {float(c.x0), float(c.y0)}});
  } else {
    Note("gradient over the whole page left out");
  }
  if (!area.empty()) AddPathShape(area, true, false);
  gs_ = outer;
}

}  // namespace zel::pdf
