/*
 * Writes one page of a drawing as Illustrator 7 PostScript text. AiFileText copies the drawing and
 * clamps the page. It then writes a header whose bounding box covers that page's shapes, each
 * path, text and raster shape in drawing order, and finally the page's group list in "%!!OV" lines
 * and the trailer. LineSink collects the CR LF lines. Each point goes through PageFrame::Map and
 * is written with y negated, so the file's y grows upwards. WriteAiFile puts the finished text
 * into a file.
 */
#include "interchange/ai/ai_writer.h"

#include <cstdio>
#include <vector>

#include "interchange/ai/ai_format.h"
#include "interchange/ai/ai_writer_p.h"

namespace zel {

namespace ai {

// The model's origin is the page centre: on a 2100 by 2970 page, (0, 0) maps to (k * 1050, -k *
// 1485), and once negated that is the middle of the page in points.
PointF PageFrame::Map(PointF p) const {
  return {kAiPointsPerUnit * (p.x + width / 2), kAiPointsPerUnit * (p.y - height / 2)};
}

void LineSink::Line(std::string_view text) {
  text_ += text;
  text_ += "\r\n";
}

void LineSink::Point(PointF p, std::string_view op) {
  AppendAiNumber(text_, p.x);
  text_ += ' ';
  AppendAiNumber(text_, -p.y);
  text_ += op;
  text_ += "\r\n";
}

namespace {

void WriteColorLine(LineSink& out, ColorRef c, std::string_view op) {
  std::string line;
  AppendAiColor(line, c);
  line += op;
  out.Line(line);
}

// The segments of one contour after its first anchor: straight where both
// handles of the segment sit on their anchors, a curve otherwise.
void WriteSegments(LineSink& out, const SubPath& nodes, const PageFrame& frame) {
  for (size_t i = 1; i < nodes.size(); ++i) {
    const PathNode& prev = nodes[i - 1];
    const PathNode& node = nodes[i];
    // A segment is a line when both of its handles sit on their anchors; otherwise it is a "c"
    // curve through the out-handle, the in-handle and the anchor.
    if (PointsEqual(prev.out, prev.anchor) && PointsEqual(node.in, node.anchor)) {
      out.Point(frame.Map(node.anchor), " l");
      continue;
    }
    std::string line;
    for (PointF p : {prev.out, node.in, node.anchor}) {
      const PointF f = frame.Map(p);
      AppendAiNumber(line, f.x);
      line += ' ';
      AppendAiNumber(line, -f.y);
      line += ' ';
    }
    line += 'c';
    out.Line(line);
  }
}

}  // namespace

void WritePathObject(LineSink& out, const Shape& shape, const PageFrame& frame) {
  const PathContent& path = *shape.path();
  const bool stroked = path.penStyle != kPenNull;
  const bool filled = path.brushStyle != kBrushNull;
  // With more than one sub-path the contours are wrapped in "*u" ... "*U", so a reader keeps them
  // as one compound shape.
  const bool compound = path.subPaths.size() > 1;
  if (compound) out.Line("*u");
  for (const SubPath& nodes : path.subPaths) {
    if (nodes.size() < 2) continue;
    // "1 XR" and the paint are repeated for each contour, because each one is written as a
    // separate path object.
    out.Line("1 XR");
    if (filled) {
      out.Line("0 O");
      WriteColorLine(out, shape.fillColor, " Xa");
    }
    if (stroked) {
      out.Line("0 R");
      WriteColorLine(out, path.penColor, " XA");
      std::string width;
      // The pen width is converted to points with six decimals.
      AppendAiFixed(width, double(float(path.lineWidth) * kAiPointsPerUnit), 6);
      out.Line(width + " w");
    }
    out.Point(frame.Map(nodes.front().anchor), " m");
    WriteSegments(out, nodes, frame);
    const bool closed = IsClosed(nodes);
    // A filled open contour gets a closing line back to its first anchor, so the filled region is
    // closed in the file.
    if (filled && !closed) out.Point(frame.Map(nodes.front().anchor), " l");
    // "b" fills and strokes, and "f" only fills; stroke-only and unpainted contours use "s" or "n"
    // when closed and "S" or "N" when open.
    if (stroked && filled) {
      out.Line("b");
    } else if (filled) {
      out.Line("f");
    } else if (stroked) {
      out.Line(closed ? "s" : "S");
    } else {
      out.Line(closed ? "n" : "N");
    }
  }
  if (compound) out.Line("*U");
}

namespace {

void WriteHeader(LineSink& out, const Drawing& drawing, int page, const std::string& title,
                 const PageFrame& frame) {
  out.Line("%!PS-Adobe-3.0");
  out.Line("%%Creator:Adobe Illustrator (TM) 7.0");
  out.Line("%%Title: (" + title + ")");
  RectF box{0, 0, 0, 0};
  bool any = false;
  for (int i = 0; i < drawing.Count(); ++i) {
    const Shape* s = drawing.GetShape(i);
    if (!s || s->pageIndex != page) continue;
    const PointF a = frame.Map({s->bounds.xmin, s->bounds.ymin});
    const PointF b = frame.Map({s->bounds.xmax, s->bounds.ymax});
    // Mapping keeps y downwards here, so the rectangle is normalised before the union; with no
    // shapes on the page the box stays all zeros.
    const RectF r = Normalized(RectF{a.x, b.x, a.y, b.y});
    box = any ? Union(box, r) : r;
    any = true;
  }
  std::string line = "%%BoundingBox: ";
  // Written as xmin, -ymax, xmax, -ymin, which is lower-left then upper-right once y grows
  // upwards.
  for (float v : {box.xmin, -box.ymax, box.xmax, -box.ymin}) {
    AppendAiNumber(line, v);
    line += ' ';
  }
  out.Line(line);
  const double w = double(kAiPointsPerUnit) * frame.width;
  const double h = double(kAiPointsPerUnit) * frame.height;
  line = "%AI3_TemplateBox: ";
  // Half the art size on both axes, which is the page centre in points.
  for (double v : {w / 2, h / 2, w / 2, h / 2}) {
    AppendAiFixed(line, v, 4);
    line += ' ';
  }
  line.pop_back();
  out.Line(line);
  line = "%AI5_ArtSize: ";
  AppendAiFixed(line, w, 4);
  line += ' ';
  AppendAiFixed(line, h, 4);
  out.Line(line);
  for (const char* l : {"%%EndComments", "%%BeginProlog", "%%EndProlog", "%%BeginSetup", "%%EndSetup"}) {
    out.Line(l);
  }
}

}  // namespace

}  // namespace ai

std::string AiFileText(const Drawing& source, int page, const std::string& title) {
  // The group list renumbers the copy's groups; the caller's drawing stays
  // as it was.
  Drawing drawing;
  drawing.CopyFrom(source);
  // A page past the end becomes the last one; a negative page, or a drawing without pages
  // (PageCount 0 gives -1), becomes page 0.
  if (page >= drawing.PageCount()) page = drawing.PageCount() - 1;
  if (page < 0) page = 0;
  ai::PageFrame frame{drawing.GetPageSize().width, drawing.GetPageSize().height};
  ai::LineSink out;
  ai::WriteHeader(out, drawing, page, title, frame);
  for (int i = 0; i < drawing.Count(); ++i) {
    const Shape* s = drawing.GetShape(i);
    // Shapes on other pages or without content are left out, and kinds other than path, text and
    // image write nothing.
    if (!s || s->pageIndex != page || !s->content) continue;
    switch (s->kind()) {
      case KindPath:
        ai::WritePathObject(out, *s, frame);
        break;
      case KindText:
        ai::WriteTextObject(out, *s, frame);
        break;
      case KindImage:
        ai::WriteRasterObject(out, *s, frame);
        break;
      default:
        break;
    }
  }
  std::vector<int32_t> groups;
  drawing.BuildPageGroupList(page, &groups);
  out.Line("%!!OV Begin Groups " + std::to_string(groups.size()));
  for (int32_t g : groups) out.Line("%!!OV " + std::to_string(g));
  out.Line("%!!OV End Groups");
  out.Line("%%PageTrailer");
  out.Line("%%Trailer");
  out.Line("%%EOF");
  return std::move(out.text());
}

bool WriteAiFile(const std::string& path, const Drawing& drawing, int page, const std::string& title) {
  const std::string text = AiFileText(drawing, page, title);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  // Flushing and closing always run even after a failed write, and the result is true only when
  // all three steps succeed.
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

}  // namespace zel
