// zel: the editor, or a headless converter when given a command-line verb.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_convert.h"
#include "batch/json_text.h"
#include "interchange/file_dispatch.h"
#include "interchange/file_kind.h"
#include "interchange/picture/bitmap_export.h"
#include "interchange/picture/picture_import.h"
#include "interchange/svg/svg_writer.h"
#include "model/drawing.h"
#include "platform/utf16.h"
#include "shell/run_editor.h"

namespace {

const char kUsage[] =
    "Usage: zel [FILE]\n"
    "       zel --export OUT [--page N | --all-pages] [--size PX] [--antialias] IN\n"
    "       zel --info IN\n"
    "       zel convert --to EXT --out DIR [--jobs N] [--report FILE] [--skip-existing] [--shard I/N] INPUT...\n"
    "       zel --help | --version\n"
    "\n"
    "Without a verb zel opens the editor on FILE or on a new drawing.\n"
    "  --export OUT IN   convert IN to OUT, each format chosen by its extension\n"
    "  --page N          the page to export (1-based, default 1)\n"
    "  --all-pages       every page to its own numbered file: OUT-1.svg, OUT-2.svg, ...\n"
    "  --size PX         longest side of a picture written or read, in pixels\n"
    "  --antialias       draw an exported picture antialiased\n"
    "  --info IN         print the pages and shapes of IN as one JSON object\n"
    "  convert ...       convert many files on every core (zel convert --help)\n"
    "  --help            show this text\n"
    "  --version         show the program version\n";

int Fail(std::string_view message) {
  std::fprintf(stderr, "%.*s\n", int(message.size()), message.data());
  return 1;
}

// Messages about a file take the usual form "zel: PATH: message".
int FailAt(std::string_view path, std::string_view message) {
  return Fail("zel: " + std::string(path) + ": " + std::string(message));
}

int FailWith(std::string_view path, const zel::Drawing& drawing) {
  return FailAt(path, zel::ToUtf8(drawing.LastError()));
}

bool IsPicture(std::string_view path) { return zel::IsBitmapPath(path); }

// An extension no reader (or writer) takes is named, with those that are.
bool CheckExtension(const std::string& path, bool forExport) {
  if (IsPicture(path) || zel::DrawingKindOf(path, forExport) != zel::FileKind::kNone) return true;
  std::vector<std::string> taken = zel::DrawingExtensions(forExport);
  for (std::string_view ext : forExport ? zel::PictureOutExtensions() : zel::PictureInExtensions())
    taken.emplace_back(ext);
  std::string list;
  for (const std::string& ext : taken) list += (list.empty() ? "" : ", ") + ext;
  const std::string ext = zel::LowerExtension(path);
  const char* verb = forExport ? "writes" : "reads";
  FailAt(path, (ext.empty() ? std::string("a name without an extension names no format")
                            : "\"" + ext + "\" is not a format zel " + verb) +
                   "; zel " + verb + " " + list);
  return false;
}

// --- Pictures -------------------------------------------------------------------
// A picture read becomes a drawing holding one image shape; a picture written
// is the page as the bitmap exporter renders it. --size sets the longer side
// of either (otherwise a written picture is the content at screen size within
// 640 pixels, a read one at most 220), --antialias draws a written one
// antialiased.

struct PictureOptions {
  int size = 0;
  bool antialias = false;
};

bool ReadPicture(zel::Drawing& drawing, const std::string& in, const PictureOptions& options) {
  return zel::ReadPictureDrawing(drawing, in, options.size > 0 ? options.size : zel::kImportedPictureLimit);
}

bool WritePicture(zel::Drawing& drawing, const std::string& out, int page, const PictureOptions& options) {
  if (options.size > 0) {
    const zel::PixelSize size = zel::SizeForLongestSide(drawing.PageBounds(page), options.size);
    return zel::ExportBitmap(drawing, out, page, size.width, size.height, true, options.antialias);
  }
  return zel::ExportBitmap(drawing, out, page, zel::kDefaultImageResolution, zel::kDefaultImageResolution, false,
                           options.antialias);
}

// --- JSON ---------------------------------------------------------------------


void JsonNumber(std::string& out, float v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  // JSON has no infinities or NaN.
  if (r.ec != std::errc() || v != v || v - v != 0.0f) out += "null";
  else out.append(buf, r.ptr);
}

void JsonInt(std::string& out, long long v) { out += std::to_string(v); }

constexpr size_t kJsonBlock = 64 * 1024;

void JsonColor(std::string& out, zel::ColorRef c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "\"#%02x%02x%02x\"", zel::RedOf(c), zel::GreenOf(c), zel::BlueOf(c));
  out += buf;
}

// A stored style value by its name; a value without one as its number.
void JsonStyleName(std::string& out, int32_t v, std::initializer_list<std::pair<int32_t, const char*>> names) {
  for (const auto& [value, name] : names) {
    if (v == value) return zel::AppendJsonString(out, name);
  }
  zel::AppendJsonString(out, std::to_string(v));
}

// What the style commands and sheets change: colours, line width, pen and
// brush of a path; colour, size, angle, style bits and alignment of a text.
void StyleJson(std::string& out, const zel::Shape& shape) {
  if (const zel::PathContent* path = shape.path()) {
    out += ",\"style\":{\"fillColor\":";
    JsonColor(out, shape.fillColor);
    out += ",\"lineColor\":";
    JsonColor(out, path->penColor);
    out += ",\"lineWidth\":";
    JsonInt(out, path->lineWidth);
    out += ",\"pen\":";
    JsonStyleName(out, path->penStyle, {{zel::kPenSolid, "solid"}, {zel::kPenNull, "none"}});
    out += ",\"brush\":";
    JsonStyleName(out, path->brushStyle,
                  {{zel::kBrushSolid, "solid"}, {zel::kBrushNull, "none"}, {zel::kBrushDotted, "dotted"}});
    out += '}';
  } else if (const zel::TextContent* text = shape.text()) {
    out += ",\"style\":{\"color\":";
    JsonColor(out, shape.fillColor);
    out += ",\"fontSize\":";
    JsonNumber(out, text->size);
    out += ",\"angle\":";
    JsonNumber(out, text->angle);
    out += ",\"styleBits\":";
    JsonInt(out, text->styleBits);
    out += ",\"bold\":";
    out += (text->styleBits & zel::kTextBold) ? "true" : "false";
    out += ",\"italic\":";
    out += (text->styleBits & zel::kTextItalic) ? "true" : "false";
    out += ",\"underline\":";
    out += (text->styleBits & zel::kTextUnderline) ? "true" : "false";
    out += ",\"alignment\":";
    JsonStyleName(out, text->alignment,
                  {{zel::kAlignLeft, "left"}, {zel::kAlignRight, "right"}, {zel::kAlignCenter, "center"}});
    out += '}';
  }
}

void ShapeJson(std::string& out, int index, const zel::Shape& shape) {
  out += "{\"index\":";
  JsonInt(out, index);
  out += ",\"kind\":";
  const zel::PathContent* path = shape.path();
  const zel::TextContent* text = shape.text();
  const zel::ImageContent* image = shape.image();
  zel::AppendJsonString(out, path ? "path" : text ? "text" : image ? "image" : "placeholder");
  out += ",\"bounds\":{\"xmin\":";
  JsonNumber(out, shape.bounds.xmin);
  out += ",\"xmax\":";
  JsonNumber(out, shape.bounds.xmax);
  out += ",\"ymin\":";
  JsonNumber(out, shape.bounds.ymin);
  out += ",\"ymax\":";
  JsonNumber(out, shape.bounds.ymax);
  out += '}';
  if (path) {
    size_t nodes = 0;
    for (const zel::SubPath& sub : path->subPaths) nodes += sub.size();
    out += ",\"contours\":";
    JsonInt(out, (long long)path->subPaths.size());
    out += ",\"nodes\":";
    JsonInt(out, (long long)nodes);
  }
  if (text) {
    out += ",\"text\":";
    zel::AppendJsonString(out, zel::ToUtf8(text->text));
    out += ",\"textType\":";
    zel::AppendJsonString(out, text->paragraph() ? "paragraph" : "artistic");
    out += ",\"font\":";
    zel::AppendJsonString(out, zel::ToUtf8(text->faceName));
  }
  if (image) {
    out += ",\"pixels\":{\"width\":";
    JsonInt(out, image->dib.header.width);
    out += ",\"height\":";
    JsonInt(out, image->dib.header.height < 0 ? -(long long)image->dib.header.height : image->dib.header.height);
    out += '}';
  }
  out += ",\"group\":";
  JsonInt(out, shape.groupId);
  StyleJson(out, shape);
  out += '}';
}

// Writes the JSON to f in blocks: with 100,000 shapes the whole text would
// be a string of tens of megabytes, the largest thing the process holds.
bool WriteDrawingJson(std::FILE* f, const zel::Drawing& drawing, const zel::ImportReport& report) {
  std::string out = "{\"pageCount\":";
  bool written = true;
  const auto drain = [&] {
    written = std::fwrite(out.data(), 1, out.size(), f) == out.size() && written;
    out.clear();
  };
  JsonInt(out, drawing.PageCount());
  out += ",\"pageSize\":{\"width\":";
  JsonNumber(out, drawing.GetPageSize().width);
  out += ",\"height\":";
  JsonNumber(out, drawing.GetPageSize().height);
  out += "},\"units\":\"mm/10\",\"pages\":[";
  for (int p = 0; p < drawing.PageCount(); ++p) {
    if (p) out += ',';
    out += "{\"shapes\":[";
    bool first = true;
    for (int i = 0; i < drawing.Count(); ++i) {
      const zel::Shape* shape = drawing.GetShape(i);
      if (!shape || shape->pageIndex != p) continue;
      if (!first) out += ',';
      first = false;
      ShapeJson(out, i, *shape);
      if (out.size() >= kJsonBlock) drain();
    }
    out += "]}";
  }
  out += "],\"warnings\":[";
  bool first = true;
  for (const std::string& line : report.Lines()) {
    if (!first) out += ',';
    first = false;
    zel::AppendJsonString(out, line);
  }
  out += "]}\n";
  drain();
  return written;
}

// What the reader of a foreign file skipped or approximated, one line each
// on stderr; the conversion itself still counts as done.
void PrintReport(const std::string& in, const zel::ImportReport& report) {
  for (const std::string& line : report.Lines())
    std::fprintf(stderr, "zel: %s: warning: %s\n", in.c_str(), line.c_str());
}

// --- Verbs ----------------------------------------------------------------------

int Info(int argc, char** argv) {
  if (argc != 3) return Fail("zel: --info takes one file: zel --info IN");
  const std::string in = argv[2];
  zel::Drawing drawing;
  zel::ImportReport report;
  if (!CheckExtension(in, false)) return 1;
  if (!(IsPicture(in) ? ReadPicture(drawing, in, {}) : zel::ImportFile(drawing, in, &report))) return FailWith(in, drawing);
  const bool written = WriteDrawingJson(stdout, drawing, report);
  return std::fflush(stdout) == 0 && written ? 0 : 1;
}

int Export(int argc, char** argv) {
  if (argc < 4) return Fail("zel: usage: zel --export OUT [--page N] IN");
  const std::string out = argv[2];
  std::string in;
  int page = 1;
  bool allPages = false;
  PictureOptions picture;
  for (int i = 3; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--page") {
      if (i + 1 >= argc) return Fail("zel: --page needs a page number");
      const std::string_view n = argv[++i];
      const auto r = std::from_chars(n.data(), n.data() + n.size(), page);
      if (r.ec != std::errc() || r.ptr != n.data() + n.size() || page < 1)
        return Fail("zel: --page needs a page number of 1 or more");
    } else if (arg == "--size") {
      if (i + 1 >= argc) return Fail("zel: --size needs a number of pixels");
      const std::string_view n = argv[++i];
      const auto r = std::from_chars(n.data(), n.data() + n.size(), picture.size);
      if (r.ec != std::errc() || r.ptr != n.data() + n.size() || picture.size < 1)
        return Fail("zel: --size needs a number of pixels of 1 or more");
    } else if (arg == "--all-pages") {
      allPages = true;
    } else if (arg == "--antialias") {
      picture.antialias = true;
    } else if (!in.empty() || (arg.size() > 1 && arg[0] == '-' && arg[1] == '-')) {
      return Fail(std::string("zel: unexpected argument ") + std::string(arg));
    } else {
      in = arg;
    }
  }
  if (in.empty()) return Fail("zel: --export needs an input file: zel --export OUT IN");
  if (!CheckExtension(out, true) || !CheckExtension(in, false)) return 1;
  zel::Drawing drawing;
  zel::ImportReport report;
  if (!(IsPicture(in) ? ReadPicture(drawing, in, picture) : zel::ImportFile(drawing, in, &report))) return FailWith(in, drawing);
  PrintReport(in, report);
  if (allPages) {
    for (int p = 0; p < drawing.PageCount(); ++p) {
      const std::string numbered = zel::NumberedPagePath(out, p);
      const bool ok = IsPicture(out) ? WritePicture(drawing, numbered, p, picture)
                                     : zel::ExportFile(drawing, numbered, p, -1, -1);
      if (!ok) return FailWith(numbered, drawing);
    }
    return 0;
  }
  if (IsPicture(out)) return WritePicture(drawing, out, page - 1, picture) ? 0 : FailWith(out, drawing);
  const auto notice = [&out](std::u16string_view message) { FailAt(out, zel::ToUtf8(message)); };
  if (!zel::ExportFile(drawing, out, page - 1, -1, -1, notice)) return FailWith(out, drawing);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("zel %s\n", ZEL_VERSION);
    return 0;
  }
  if (argc >= 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc >= 2 && std::strcmp(argv[1], "--info") == 0) return Info(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "--export") == 0) return Export(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "convert") == 0)
    return zel::RunBatchConvert(std::vector<std::string>(argv + 2, argv + argc));
  if (argc >= 2 && std::strncmp(argv[1], "--", 2) == 0) {
    std::fprintf(stderr, "zel: unknown option %s\n%s", argv[1], kUsage);
    return 1;
  }
  return zel::RunEditor(argc, argv);
}
