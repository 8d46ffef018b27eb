// Loading: the file's text is prepared in stages (prolog and setup cut off,
// compressed streams inflated, binary raster data turned into hexadecimal
// lines) and then interpreted line by line. Files that are PDF documents
// have their first page's content interpreted instead.
#include "interchange/ai/ai_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "docformat/flate.h"
#include "interchange/ai/ai_reader_p.h"

namespace zel {

namespace ai {

Lines SplitLines(std::string_view buffer, std::vector<uint32_t>* numbers) {
  Lines lines;
  size_t i = 0;
  uint32_t number = 1;
  while (i < buffer.size()) {
    size_t end = buffer.find_first_of("\r\n", i);
    if (end == std::string_view::npos) end = buffer.size();
    std::string_view line = buffer.substr(i, end - i);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    if (!line.empty()) {
      lines.push_back(line);
      if (numbers) numbers->push_back(number);
    }
    // CR LF, LF and a lone CR each end one line.
    if (end + 1 < buffer.size() && buffer[end] == '\r' && buffer[end + 1] == '\n') ++end;
    ++number;
    i = end + 1;
  }
  return lines;
}

bool IsObjectKeyword(std::string_view s, size_t at) {
  // "N G obj": two numbers, each followed by blanks, right before the word.
  size_t i = at;
  for (int number = 0; number < 2; ++number) {
    size_t blanks = 0;
    while (i > 0 && (s[i - 1] == ' ' || s[i - 1] == '\r' || s[i - 1] == '\n')) --i, ++blanks;
    if (blanks == 0) return false;
    size_t digits = 0;
    while (i > 0 && s[i - 1] >= '0' && s[i - 1] <= '9') --i, ++digits;
    if (digits == 0) return false;
  }
  return true;
}

// Both stages copy the buffer once into a new one, the replaced pieces
// changed on the way: replacing in place would move the whole rest of the
// buffer for every piece.

void InflateStreams(std::string& buffer, ImportReport& report) {
  // A stream's dictionary is short: the word "stream" is looked for this
  // far from the header only, so a file of headers alone is read once.
  constexpr size_t kDictionaryWindow = 1000;
  // All streams together inflate to no more than this either.
  uint64_t budget = kMaxInflatedTotal;
  const std::string_view in(buffer);
  std::string out;
  size_t copied = 0;  // in[0, copied) is in out already
  size_t from = 0;
  while (true) {
    const size_t obj = in.find("obj", from);
    if (obj == std::string_view::npos) break;
    from = obj + 3;
    if (!IsObjectKeyword(in, obj)) continue;
    const size_t streamAt = in.substr(0, obj + kDictionaryWindow + 6).find("stream", obj);
    if (streamAt == std::string_view::npos || streamAt - obj > kDictionaryWindow) continue;
    const std::string_view dict = in.substr(obj, streamAt - obj);
    if (dict.find("FlateDecode") == std::string_view::npos || dict.find("endstream") != std::string_view::npos) {
      continue;
    }
    size_t data = streamAt + 6;
    if (data < in.size() && in[data] == '\r') ++data;
    if (data < in.size() && in[data] == '\n') ++data;
    const size_t endAt = in.find("endstream", data);
    if (endAt == std::string_view::npos) break;
    from = endAt;
    if (endAt - data < 10) continue;
    std::string text;
    const uint64_t cap = std::min(kMaxInflated, budget);
    if (Inflate(in.substr(data, endAt - data), cap, &text) != InflateResult::kOk) {
      report.Note("compressed stream that does not inflate", "offset " + std::to_string(data));
      continue;
    }
    budget -= text.size();
    out.append(in.substr(copied, data - copied));
    out += text;
    out += '\n';
    copied = endAt + 9;
    from = copied;
  }
  if (copied == 0) return;
  out.append(in.substr(copied));
  buffer = std::move(out);
}

void RasterDataToHex(std::string& buffer) {
  static const char kHex[] = "0123456789ABCDEF";
  const std::string_view in(buffer);
  std::string out;
  size_t copied = 0;  // in[0, copied) is in out already
  size_t from = 0;
  while (true) {
    const size_t begin = in.find("%AI5_BeginRaster", from);
    if (begin == std::string_view::npos) break;
    const size_t beginData = in.find("%%BeginData", begin);
    if (beginData == std::string_view::npos) break;
    const size_t xi = in.find("XI", beginData);
    if (xi == std::string_view::npos) break;
    size_t data = xi + 2;
    while (data < in.size() && (in[data] == '\r' || in[data] == '\n')) ++data;
    const size_t endData = in.find("%%EndData", data);
    if (endData == std::string_view::npos) break;
    size_t last = endData;
    if (last > data && in[last - 1] == '\n') --last;
    if (last > data && in[last - 1] == '\r') --last;
    from = endData;
    if (last - data < 10 || in[data] == '%') continue;  // already hexadecimal lines
    out.append(in.substr(copied, data - copied));
    for (size_t i = data; i < last; ++i) {
      if ((i - data) % 30 == 0) out += (i == data) ? "%" : "\n%";
      const auto c = static_cast<unsigned char>(in[i]);
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
    out += '\n';
    copied = endData;
  }
  if (copied == 0) return;
  out.append(in.substr(copied));
  buffer = std::move(out);
}

namespace {

// Blanks everything before "%%EndProlog" and the setup section, keeping
// the line breaks, so that the lines after keep their numbers.
void Blank(std::string& buffer, size_t from, size_t to) {
  for (size_t i = from; i < to && i < buffer.size(); ++i) {
    if (buffer[i] != '\r' && buffer[i] != '\n') buffer[i] = ' ';
  }
}

void CutPrologAndSetup(std::string& buffer) {
  const size_t prolog = buffer.find("%%EndProlog");
  if (prolog != std::string::npos) Blank(buffer, 0, prolog);
  const size_t setup = buffer.find("%%BeginSetup");
  if (setup == std::string::npos) return;
  const size_t setupEnd = buffer.find("%%EndSetup", setup);
  if (setupEnd != std::string::npos) Blank(buffer, setup, setupEnd + 10);
}

void CutAfterEof(std::string& buffer) {
  size_t eof = buffer.find("%%EOF");
  if (eof == std::string::npos) return;
  eof += 5;
  if (eof < buffer.size() && buffer[eof] == '\r') ++eof;
  if (eof < buffer.size() && buffer[eof] == '\n') ++eof;
  buffer.resize(eof);
}

// The art size in points when the file names one, limited to the page
// sizes the program takes.
bool ArtSize(std::string_view buffer, double* w, double* h, ImportReport& report) {
  const size_t at = buffer.find("%AI5_ArtSize:");
  if (at == std::string_view::npos) return false;
  size_t lineEnd = buffer.find_first_of("\r\n", at);
  if (lineEnd == std::string_view::npos) lineEnd = buffer.size();
  const std::string_view rest = buffer.substr(at + 13, lineEnd - at - 13);
  if (!LeadingNumber(rest, w)) *w = 400;
  const size_t start = rest.find_first_not_of(" \t");
  const size_t blank = start == std::string_view::npos ? start : rest.find_first_of(" \t", start);
  if (blank == std::string_view::npos || !LeadingNumber(rest.substr(blank), h)) *h = 600;
  bool clamped = false;
  for (double* side : {w, h}) {
    const double model = *side * kPointsToModel;
    if (model >= kMinPageSide && model <= kMaxPageSide) continue;
    *side = std::clamp(model, kMinPageSide, kMaxPageSide) / kPointsToModel;
    clamped = true;
  }
  if (clamped) report.Note("art size out of range; limited");
  return true;
}

// From points (y down) to mm/10 in the page frame: with a page size the
// exact inverse of the writer's frame, otherwise centred on the origin.
void ToPageFrame(Drawing& drawing, bool haveSize) {
  for (int i = 0; i < drawing.Count(); ++i) drawing.GetShape(i)->UpdateBounds();
  Transform t;
  if (haveSize) {
    const PageSize page = drawing.GetPageSize();
    t.Translate(page.width / 2, -page.height / 2);
    t.Scale(kPointsToModel, kPointsToModel);
  } else {
    // Paths left without a contour have no place and do not count.
    RectF b = EmptyUnionStart();
    for (int i = 0; i < drawing.Count(); ++i) {
      const Shape* s = drawing.GetShape(i);
      if (s->path() && s->path()->subPaths.empty()) continue;
      b = Union(b, s->bounds);
    }
    if (b.xmin > b.xmax) b = RectF{};
    t.Scale(kPointsToModel, kPointsToModel);
    t.Translate((b.xmin + b.xmax) / 2, (b.ymin + b.ymax) / 2);
  }
  for (int i = 0; i < drawing.Count(); ++i) {
    Shape* s = drawing.GetShape(i);
    if (TextContent* text = s->text(); text && text->paragraph()) {
      text->anchor = t.Apply(text->anchor);
      text->corner = t.Apply(text->corner);
      text->size *= kPointsToModel;
      s->UpdateBounds();
    } else {
      s->Transform(t);
    }
  }
}

// The shapes of a PDF file's page are bounded as the interpreter bounds
// its own: one holding a number out of range is dropped; the page size is
// limited.
void BoundPdfArt(Drawing& drawing, double* w, double* h, ImportReport& report) {
  std::vector<int> out;
  for (int i = 0; i < drawing.Count(); ++i) {
    if (!InCoordinateRange(*drawing.GetShape(i))) out.push_back(i);
  }
  if (!out.empty()) report.Note("shape beyond the coordinate range dropped");
  drawing.RemoveList(out);
  bool clamped = false;
  for (double* side : {w, h}) {
    const double model = *side * kPointsToModel;
    if (model >= kMinPageSide && model <= kMaxPageSide) continue;
    *side = std::clamp(std::isfinite(model) ? model : kMaxPageSide, kMinPageSide, kMaxPageSide) / kPointsToModel;
    clamped = true;
  }
  if (clamped) report.Note("page size out of range; limited");
}

bool IsPdf(std::string_view bytes) { return bytes.substr(0, 1024).find("%PDF-") != std::string_view::npos; }

}  // namespace

}  // namespace ai

bool ReadAiBytes(std::string_view bytes, Drawing& drawing, ImportReport& report) {
  drawing.RemoveAll();
  if (bytes.empty()) return false;
  if (ai::IsPdf(bytes)) {
    double w = 0, h = 0;
    if (ai::ReadPdfArt(bytes, drawing, report, &w, &h)) {
      ai::BoundPdfArt(drawing, &w, &h, report);
      if (drawing.Count() > 0) {
        drawing.SetPageSize(float(w * kPointsToModel), float(h * kPointsToModel));
        ai::ToPageFrame(drawing, true);
        return true;
      }
    }
    drawing.RemoveAll();
  }
  std::string buffer(bytes);
  double w = 0, h = 0;
  const bool haveSize = ai::ArtSize(buffer, &w, &h, report);
  if (haveSize) drawing.SetPageSize(float(w * kPointsToModel), float(h * kPointsToModel));
  ai::CutPrologAndSetup(buffer);
  ai::InflateStreams(buffer, report);
  ai::RasterDataToHex(buffer);
  ai::CutAfterEof(buffer);
  ai::CutPrologAndSetup(buffer);
  std::vector<uint32_t> numbers;
  const ai::Lines lines = ai::SplitLines(buffer, &numbers);
  ai::Interpreter interpreter(drawing, report, numbers);
  interpreter.Run(lines);
  if (drawing.Count() == 0) return false;
  ai::ToPageFrame(drawing, haveSize);
  return true;
}

bool ReadAiFile(const std::string& path, Drawing& drawing, ImportReport& report) {
  drawing.RemoveAll();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::string bytes;
  char chunk[65536];
  size_t n;
  bool ok = true;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    if (bytes.size() + n > kMaxAiFileSize) {
      ok = false;
      break;
    }
    bytes.append(chunk, n);
  }
  ok = ok && !std::ferror(f);
  std::fclose(f);
  if (!ok) {
    report.Note("file too large or unreadable");
    return false;
  }
  return ReadAiBytes(bytes, drawing, report);
}

}  // namespace zel
