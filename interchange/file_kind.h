// What kind of file a path names, decided by its extension alone, in any
// letter case. Every place that needs to know (dispatch, document, command
// line, picture code) asks here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zel {

// The drawing formats ImportFile and ExportFile route by extension. A new
// format is one enumerator and one row of the extension table.
enum class FileKind {
  kNone,
  kNative,    // ".pdf": the program's own document
  kTemplate,  // ".tpl": a document kept in the templates folder
  kEmf,
  kWmf,
  kDxf,
  kHpgl,
  kAi,
  kSvg,
};

// The drawing format of a path; kNone for a path under four characters or
// an extension no format has. forExport leaves out what only reads (".wmf").
FileKind DrawingKindOf(std::string_view path, bool forExport);
// The program's own document format: ".pdf" and ".tpl" hold every page.
inline bool IsNativeKind(FileKind kind) { return kind == FileKind::kNative || kind == FileKind::kTemplate; }
bool IsWholeDocumentPath(std::string_view path);
// The extension of a drawing format as the table has it (".dxf").
std::string_view ExtensionOf(FileKind kind);
// Every drawing format, in table order.
std::vector<FileKind> DrawingKinds();

// Pictures read by the picture importer: ".bmp", ".jpg", ".jpeg", ".gif",
// ".png" or ".2bp"; never a path under four characters.
bool IsBitmapPath(std::string_view path);
// Pictures the bitmap exporter writes, chosen by the last three characters
// ("bmp", "jpg", "png") or a name ending in "jpeg".
enum class BitmapOutput { kNone, kBmp, kJpeg, kPng };
BitmapOutput BitmapOutputOf(std::string_view path);
// The extensions of the two picture lists, for messages.
std::vector<std::string_view> PictureInExtensions();
std::vector<std::string_view> PictureOutExtensions();

// Whether the path ends with ext (given in lower case), in any letter case.
bool EndsWithNoCase(std::string_view path, std::string_view ext);
// The file name's extension from its last "." on, in lower case; empty when
// the name has none.
std::string LowerExtension(std::string_view path);

}  // namespace zel
