// The object layer of PDF files other programs wrote, on libqpdf: opening
// from memory (damaged cross-references repaired, encryption with an empty
// user password), pages with their inherited attributes, and decoded stream
// data. libqpdf reports trouble by exceptions; they stop here and become a
// false return with a message, its warnings become lines of the import
// report.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "interchange/pdf/qpdf_api.h"

#include "interchange/import_report.h"


namespace zel::pdf {

// Why a file did not open, for the message the user sees.
enum class OpenFailure { kNone, kPassword, kDamaged, kNoPages };

// A page's visible area in default user space, after inheritance.
struct PageBox {
  double x0 = 0, y0 = 0, x1 = 612, y1 = 792;  // the crop box clipped to the media box
  int rotate = 0;                             // 0, 90, 180 or 270 (clockwise)
  double userUnit = 1;                        // points per user unit
  // The size the page is shown at, in points, rotation applied.
  double ShownWidth() const { return (rotate % 180 ? y1 - y0 : x1 - x0) * userUnit; }
  double ShownHeight() const { return (rotate % 180 ? x1 - x0 : y1 - y0) * userUnit; }
};

// What the decoding of a stream stops at.
enum class Decode {
  kAll,         // every filter but DCT: content, fonts, maps, plain pictures
  kKeepJpeg,    // a lone DCTDecode is left encoded for the picture decoder
};

class Document {
 public:
  explicit Document(ImportReport& report);
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // Reads the file's objects; false with *why set when it cannot be read at
  // all (a password, damage beyond repair, no pages). The bytes must live
  // as long as the document.
  [[nodiscard]] bool Open(std::string_view bytes, OpenFailure* why);

  int PageCount() const { return int(pages_.size()); }
  QPDFObjectHandle Page(int index) const { return pages_[size_t(index)]; }
  PageBox Box(int index) const;
  // The page's resource dictionary, inherited from the page tree when the
  // page has none (a null handle when there is none at all).
  QPDFObjectHandle Resources(int index) const;
  // The page's content streams, decoded and joined; false when none reads.
  [[nodiscard]] bool PageContent(int index, std::string* out);

  // The decoded data of a stream. False when the handle is no stream, a
  // filter fails or the data would pass the caps; *jpeg tells (with
  // kKeepJpeg) that the data are still DCT-encoded.
  [[nodiscard]] bool StreamData(QPDFObjectHandle stream, std::string* out, Decode level = Decode::kAll,
                                bool* jpeg = nullptr);

  // A stream made in memory (an inline picture) that decodes through the
  // same filters.
  QPDFObjectHandle NewStream(const std::string& data, QPDFObjectHandle dict);

  // Moves libqpdf's warnings so far into the lines about damage.
  void TakeWarnings();
  // Adds the lines about damage to the report: after what the drawing
  // could not hold, which matters more to the user.
  void FlushDamage();
  ImportReport& report() { return report_; }

 private:
  bool Load(const char* data, size_t size, OpenFailure* why);

  ImportReport& report_;
  ImportReport damage_;
  std::string scratch_;  // the bytes libqpdf reads when they had to be mended
  std::unique_ptr<QPDF> qpdf_;
  std::vector<QPDFObjectHandle> pages_;
  uint64_t decoded_ = 0;
  size_t warningsTaken_ = 0;
};

// A value of a dictionary (null for anything else), and the number it holds.
QPDFObjectHandle Get(QPDFObjectHandle dict, const char* key);
bool NumberOf(QPDFObjectHandle h, double* v);
double NumberOr(QPDFObjectHandle h, double fallback);
// The numbers of an array, when every item is one.
bool Numbers(QPDFObjectHandle array, std::vector<double>* out);
// A number of a file as an int within lo..hi (NaN gives lo): file numbers
// may be anything.
int ClampedInt(double v, int lo, int hi);
// A name's text without the slash; empty for anything else.
std::string NameOf(QPDFObjectHandle h);

}  // namespace zel::pdf
