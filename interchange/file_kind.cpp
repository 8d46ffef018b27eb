/*
 * Decides what a path names from its extension alone, comparing ASCII letters in any case. One
 * table of drawing formats drives DrawingKindOf, ExtensionOf and DrawingKinds, and its writes flag
 * hides read-only formats from export. Two separate lists name the picture files that are read and
 * written.
 */
#include "interchange/file_kind.h"

namespace zel {

namespace {

// A row whose writes is false is found for import only.
struct KindRow {
  std::string_view extension;
  FileKind kind;
  bool writes;
};

// Compared in this order; only the extension's own characters count, so
// "x.xai" is no Illustrator file.
constexpr KindRow kKinds[] = {
    {".emf", FileKind::kEmf, true},  {".wmf", FileKind::kWmf, false},     {".dxf", FileKind::kDxf, true},
    {".plt", FileKind::kHpgl, true}, {".pdf", FileKind::kNative, true},   {".tpl", FileKind::kTemplate, true},
    {".svg", FileKind::kSvg, true}, {".ai", FileKind::kAi, true},
};

constexpr std::string_view kPictureIn[] = {".bmp", ".jpg", ".jpeg", ".gif", ".png", ".2bp"};
constexpr std::string_view kPictureOut[] = {".bmp", ".jpg", ".jpeg", ".png"};

// Only ASCII letters change; other bytes, including those of UTF-8 names, pass through unchanged.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

}  // namespace

// ext must already be lower case, since only the path's tail is folded.
bool EndsWithNoCase(std::string_view path, std::string_view ext) {
  if (path.size() < ext.size()) return false;
  const std::string_view tail = path.substr(path.size() - ext.size());
  for (size_t i = 0; i < ext.size(); ++i)
    if (LowerAscii(tail[i]) != ext[i]) return false;
  return true;
}

std::string LowerExtension(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a folder, so "dir.v/file" has no extension; a name
  // ending in "." gives ".".
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  std::string ext(path.substr(dot));
  for (char& c : ext) c = LowerAscii(c);
  return ext;
}

FileKind DrawingKindOf(std::string_view path, bool forExport) {
  if (path.size() < 4) return FileKind::kNone;
  for (const KindRow& row : kKinds) {
    // The first matching row decides, so a read-only ".wmf" gives kNone for export instead of
    // falling through to later rows.
    if (EndsWithNoCase(path, row.extension)) return forExport && !row.writes ? FileKind::kNone : row.kind;
  }
  return FileKind::kNone;
}

bool IsWholeDocumentPath(std::string_view path) { return IsNativeKind(DrawingKindOf(path, false)); }

// The first row of that kind; kNone or an unknown kind gives an empty view.
std::string_view ExtensionOf(FileKind kind) {
  for (const KindRow& row : kKinds)
    if (row.kind == kind) return row.extension;
  return {};
}

std::vector<FileKind> DrawingKinds() {
  std::vector<FileKind> out;
  for (const KindRow& row : kKinds) out.push_back(row.kind);
  return out;
}

bool IsBitmapPath(std::string_view path) {
  if (path.size() < 4) return false;
  for (std::string_view ext : kPictureIn)
    if (EndsWithNoCase(path, ext)) return true;
  return false;
}

BitmapOutput BitmapOutputOf(std::string_view path) {
  // Matched without the dot, so any name ending in these letters counts.
  if (EndsWithNoCase(path, "bmp")) return BitmapOutput::kBmp;
  if (EndsWithNoCase(path, "jpg") || EndsWithNoCase(path, "jpeg")) return BitmapOutput::kJpeg;
  if (EndsWithNoCase(path, "png")) return BitmapOutput::kPng;
  return BitmapOutput::kNone;
}

std::vector<std::string_view> PictureInExtensions() { return {std::begin(kPictureIn), std::end(kPictureIn)}; }
std::vector<std::string_view> PictureOutExtensions() { return {std::begin(kPictureOut), std::end(kPictureOut)}; }

}  // namespace zel
