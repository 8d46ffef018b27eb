/*
 * Reads PDF files that other programs wrote into a drawing, and decides for any PDF-like file
 * whether the native reader or this converter takes it. Detection looks only at the start of the
 * file: the PDF header anywhere in the first 1024 bytes, and the producer mark in the first 100. A
 * foreign file is read whole into memory and parsed by ReadPages. Each shape is then moved from
 * its page's point coordinates into model units around that page's centre.
 */
#include "interchange/pdf/pdf_converter.h"

#include <cstdio>

#include "docformat/pdf_markers.h"
#include "docformat/pdf_reader.h"
#include "interchange/pdf/pdf_import.h"
#include "interchange/pdf/pdf_limits.h"
#include "model/shape.h"
#include "model/transform.h"

namespace zel {

namespace {

// 1 GiB, that is 1,073,741,824 bytes; a larger file fails to read rather than being cut short.
constexpr uint64_t kMaxFileBytes = uint64_t(1) << 30;

bool ReadWhole(const std::string& path, std::string* bytes) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char chunk[65536];
  size_t got = 0;
  bool ok = true;
  while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    if (bytes->size() + got > kMaxFileBytes) {
      ok = false;
      break;
    }
    bytes->append(chunk, got);
  }
  ok = ok && !std::ferror(f);
  std::fclose(f);
  return ok;
}

}  // namespace

bool IsOwnPdf(std::string_view head) { return head.substr(0, 100).find(kPdfCreator) != std::string_view::npos; }

namespace {

std::string FileHead(const std::string& path) {
  std::string head(1024, '\0');
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return {};
  head.resize(std::fread(head.data(), 1, head.size(), f));
  std::fclose(f);
  return head;
}

}  // namespace

bool IsForeignPdfFile(const std::string& path) {
  const std::string head = FileHead(path);
  return head.find("%PDF-") != std::string::npos && !IsOwnPdf(head);
}

bool PdfConverter::Read(const std::string& path, Drawing& drawing, ImportReport& report) {
  drawing.RemoveAll();
  std::string bytes;
  // An empty file counts as a failed read, as does one that passes the size cap or hits a read
  // error.
  if (!ReadWhole(path, &bytes) || bytes.empty()) return false;
  std::vector<pdf::PageSizePoints> sizes;
  pdf::OpenFailure failure = pdf::OpenFailure::kNone;
  if (!pdf::ReadPages(bytes, drawing, report, pdf::kMaxPages, &sizes, &failure)) {
    drawing.RemoveAll();
    return drawing.Fail(pdf::FailureMessage(failure));
  }
  drawing.SetPageCount(int(sizes.size()));
  drawing.SetPageSize(float(sizes[0].width * kPointsToModel), float(sizes[0].height * kPointsToModel));
  // Each page's shapes from points (y down from its top-left corner) to
  // mm/10 around the page's centre.
  std::vector<Transform> frames;
  for (const pdf::PageSizePoints& s : sizes) {
    Transform t;
    t.Translate(float(s.width * kPointsToModel / 2), float(s.height * kPointsToModel / 2));
    t.Scale(kPointsToModel, kPointsToModel);
    frames.push_back(t);
  }
  for (int i = 0; i < drawing.Count(); ++i) {
    Shape* s = drawing.GetShape(i);
    // A shape whose page index falls outside the page list is placed in the first page's frame.
    const size_t page = size_t(s->pageIndex) < frames.size() ? size_t(s->pageIndex) : 0;
    s->UpdateBounds();
    s->Transform(frames[page]);
  }
  return true;
}

bool ImportPdfDocument(const std::string& path, Drawing& drawing, ImportReport& report) {
  const std::string head = FileHead(path);
  if (IsOwnPdf(head)) {
    if (LoadPdf(path, drawing)) return true;
    // A file with our mark that our reader refuses may still be a PDF that
    // another program rewrote; it gets a second chance as a foreign file.
    Drawing foreign;
    ImportReport notes;
    if (!PdfConverter().Read(path, foreign, notes)) return false;
    drawing.SetLastError(u"");
    report = notes;
    drawing.CopyFrom(foreign);
    return true;
  }
  if (head.find("%PDF-") == std::string::npos) return LoadPdf(path, drawing);
  return PdfConverter().Read(path, drawing, report);
}

}  // namespace zel
