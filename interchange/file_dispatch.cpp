#include "interchange/file_dispatch.h"

#include "docformat/pdf_reader.h"
#include "docformat/pdf_writer.h"
#include "interchange/ai/ai_converter.h"
#include "interchange/converter.h"
#include "interchange/file_kind.h"
#include "interchange/finite_check.h"
#include "interchange/dxf/dxf_converter.h"
#include "interchange/hpgl/hpgl_converter.h"
#include "interchange/metafile/metafile_converter.h"
#include "interchange/pdf/pdf_converter.h"
#include "interchange/safe_save.h"
#include "interchange/svg/svg_converter.h"

#include <memory>

namespace zel {

namespace {

// The dispatch's name for the drawing formats of the file-kind module.
using Format = FileKind;

// The converter of an interchange format, or null when this build has none.
std::unique_ptr<Converter> MakeConverter(Format f) {
  switch (f) {
    case Format::kAi:
      return std::make_unique<AiConverter>();
    case Format::kHpgl:
      return std::make_unique<HpglConverter>();
    case Format::kDxf:
      return std::make_unique<DxfConverter>();
    case Format::kEmf:
    case Format::kWmf:
      return std::make_unique<MetafileConverter>();
    case Format::kSvg:
      return std::make_unique<SvgConverter>();
    default:
      return nullptr;
  }
}

}  // namespace

std::vector<std::string> DrawingExtensions(bool forExport) {
  std::vector<std::string> out;
  for (FileKind kind : DrawingKinds()) {
    const std::string path = "file" + std::string(ExtensionOf(kind));
    if (DrawingKindOf(path, forExport) != kind) continue;
    if (IsNativeKind(kind) || MakeConverter(kind)) out.emplace_back(ExtensionOf(kind));
  }
  return out;
}

bool IsForeignDrawing(const std::string& path) {
  const Format format = DrawingKindOf(path, false);
  if (format == Format::kNone) return false;
  return !IsNativeKind(format) || IsForeignPdfFile(path);
}

bool ImportFile(Drawing& drawing, const std::string& path, ImportReport* report) {
  drawing.SetLastError(u"");
  ImportReport scratch;
  ImportReport& notes = report ? *report : scratch;
  notes.Clear();
  if (path.size() < 4) return drawing.Fail(kFailedToOpen);
  bool ok = false;
  const Format format = DrawingKindOf(path, false);
  switch (format) {
    case Format::kNative:
    case Format::kTemplate:
      // Chosen by content: our own documents, or a PDF another program wrote.
      ok = ImportPdfDocument(path, drawing, notes);
      break;
    case Format::kNone:
      break;
    default:
      if (std::unique_ptr<Converter> converter = MakeConverter(format)) ok = converter->Read(path, drawing, notes);
      break;
  }
  drawing.RenumberGroups();
  if (!ok && drawing.LastError().empty()) drawing.SetLastError(kFailedToOpen);
  return ok;
}

bool ExportFile(Drawing& drawing, const std::string& path, int page, int maxWidth, int maxHeight,
                const NoticeHandler& notice) {
  drawing.SetLastError(u"");
  if (path.size() < 4) return drawing.Fail(kFailedToSave);
  const Format format = DrawingKindOf(path, true);
  if (format == Format::kNone) return drawing.Fail(kFailedToOpen);
  if (!CheckFiniteForWriting(drawing)) return false;
  const bool native = IsNativeKind(format);
  std::unique_ptr<Converter> converter;
  if (!native) {
    converter = MakeConverter(format);
    if (!converter) return drawing.Fail(kFailedToOpen);
    converter->SetTargetPath(path);
  }
  if (!native && drawing.PageCount() > 1 && notice) notice(kSinglePageNotice);
  if (page >= drawing.PageCount()) page = drawing.PageCount() - 1;

  // Every writer writes a temporary file; the target is replaced only when
  // the writer succeeded, so a failed save never costs the old file.
  const bool ok = SafeSave(path, [&](const std::string& temp) {
    switch (format) {
      case Format::kNative:
      case Format::kTemplate:
        return SavePdf(temp, drawing);
      default: {
        // Saving never changes the document: the undo history names groups
        // by the ids they have, so the writer gets a renumbered copy.
        Drawing copy;
        copy.CopyFrom(drawing);
        copy.RenumberGroups();
        return converter->Write(temp, copy, page, maxWidth, maxHeight);
      }
    }
  });
  if (!ok) return drawing.Fail(kFailedToOpen);
  return true;
}

}  // namespace zel
