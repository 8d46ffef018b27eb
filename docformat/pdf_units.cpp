#include "docformat/pdf_units.h"

namespace zel {

namespace {

// Text is converted by hand: going through the shape transform would clamp
// the size of artistic text at 3 units in both directions (small text would
// grow on every save) and give paragraph boxes a minimum size.
void ConvertText(TextContent& text, const Transform& t, float factor) {
  text.anchor = t.Apply(text.anchor);
  if (text.paragraph()) text.corner = t.Apply(text.corner);
  text.size *= factor;
}

void ConvertAll(Drawing& drawing, const Transform& t, float factor, bool textBounds) {
  for (int i = 0; i < drawing.Count(); ++i) {
    Shape* shape = drawing.GetShape(i);
    if (!shape) continue;
    if (TextContent* text = shape->text()) {
      ConvertText(*text, t, factor);
      if (textBounds) shape->UpdateBounds();
    } else {
      shape->Transform(t);
    }
  }
}

}  // namespace

Transform ToPointsTransform(const PageSize& page) {
  // The operation added last acts first: move by (+W/2, -H/2), then scale.
  Transform t;
  t.Scale(kModelToPoints, kModelToPoints);
  t.Translate(-page.width / 2, page.height / 2);
  return t;
}

void ConvertToPoints(Drawing& drawing) {
  // A converted copy never needs text bounds in points: measuring them
  // would only cost time.
  ConvertAll(drawing, ToPointsTransform(drawing.GetPageSize()), kModelToPoints, false);
}

void ShapeToPoints(const Shape& shape, const Transform& t, Shape* out) {
  out->fillColor = shape.fillColor;
  out->groupId = shape.groupId;
  out->pageIndex = shape.pageIndex;
  out->bounds = shape.bounds;
  if (const PathContent* path = shape.path()) {
    if (!out->path()) out->content = std::make_unique<PathContent>();
    PathContent* to = out->path();
    to->penStyle = path->penStyle;
    to->lineWidth = path->lineWidth;
    to->penColor = path->penColor;
    to->brushStyle = path->brushStyle;
    // The scratch shape's node arrays are reused from shape to shape.
    to->subPaths.resize(path->subPaths.size());
    for (size_t i = 0; i < path->subPaths.size(); ++i) {
      const SubPath& from = path->subPaths[i];
      SubPath& nodes = to->subPaths[i];
      nodes.resize(from.size());
      for (size_t k = 0; k < from.size(); ++k) {
        nodes[k].in = t.Apply(from[k].in);
        nodes[k].anchor = t.Apply(from[k].anchor);
        nodes[k].out = t.Apply(from[k].out);
        nodes[k].flags = from[k].flags;
      }
    }
  } else if (const TextContent* text = shape.text()) {
    auto copy = std::make_unique<TextContent>(*text);
    ConvertText(*copy, t, kModelToPoints);
    out->content = std::move(copy);
  } else if (const ImageContent* image = shape.image()) {
    // The placement alone: the picture's samples are written from the drawing.
    auto placed = std::make_unique<ImageContent>();
    placed->placement = image->placement;
    placed->rasterOp = image->rasterOp;
    placed->ApplyTransform(t);
    out->content = std::move(placed);
  } else {
    out->content.reset();
  }
}

void ConvertFromPoints(Drawing& drawing) {
  const PageSize page = drawing.GetPageSize();
  // Scale first, then move by (-W/2, +H/2).
  Transform t;
  t.Translate(page.width / 2, -page.height / 2);
  t.Scale(kPointsToModel, kPointsToModel);
  ConvertAll(drawing, t, kPointsToModel, true);
}

}  // namespace zel
