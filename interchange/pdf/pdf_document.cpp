/*
 * Wraps libqpdf so that a foreign PDF can be opened from memory and its pages, boxes, resources
 * and stream data read without any libqpdf exception escaping. Open loads the bytes and, when no
 * page tree reads, loads them again with a catalog appended so that pages can be found by scanning
 * all objects. Every stream read goes through StreamData, which pipes the data into a size-capped
 * string and counts the total decoded so far against a budget for the whole file. Warnings and
 * damage are gathered in a separate report that FlushDamage later copies into the user's report.
 */
#include "interchange/pdf/pdf_document.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "interchange/pdf/qpdf_api.h"

#include "interchange/pdf/pdf_limits.h"

namespace zel::pdf {

namespace {

// Thrown by the collecting pipeline when a stream passes its cap, so that
// libqpdf stops inflating a bomb instead of discarding its output.
struct TooLarge : std::runtime_error {
  TooLarge() : std::runtime_error("stream larger than the reader accepts") {}
};

// A libqpdf pipeline that appends to a caller's string and throws TooLarge as soon as a write
// would take it past the cap; finish has nothing to flush.
class CappedString : public Pipeline {
 public:
  CappedString(std::string* out, uint64_t cap) : Pipeline("capped", nullptr), out_(out), cap_(cap) {}
  void write(unsigned char const* data, size_t len) override {
    if (out_->size() + len > cap_) throw TooLarge();
    out_->append(reinterpret_cast<const char*>(data), len);
  }
  void finish() override {}

 private:
  std::string* out_;
  uint64_t cap_;
};

}  // namespace

QPDFObjectHandle Get(QPDFObjectHandle dict, const char* key) {
  if (!dict.isDictionary()) return QPDFObjectHandle::newNull();
  return dict.getKey(key);
}

// Integers and finite reals count as numbers; a real holding NaN or infinity, and any other
// object, gives false.
bool NumberOf(QPDFObjectHandle h, double* v) {
  if (h.isInteger()) {
    *v = double(h.getIntValue());
    return true;
  }
  if (h.isReal()) {
    *v = h.getNumericValue();
    return std::isfinite(*v);
  }
  return false;
}

double NumberOr(QPDFObjectHandle h, double fallback) {
  double v = 0;
  return NumberOf(h, &v) ? v : fallback;
}

bool Numbers(QPDFObjectHandle array, std::vector<double>* out) {
  out->clear();
  if (!array.isArray()) return false;
  // Only the first 4096 items are read, and a longer array still returns true with those. A
  // non-number item gives false, with the items before it left in out.
  const int n = std::min(array.getArrayNItems(), 4096);
  for (int i = 0; i < n; ++i) {
    double v = 0;
    if (!NumberOf(array.getArrayItem(i), &v)) return false;
    out->push_back(v);
  }
  return true;
}

int ClampedInt(double v, int lo, int hi) {
  // Written as !(v >= lo) so that NaN, which fails every comparison, gives lo; for example,
  // ClampedInt(3.7, 0, 10) is 3 and ClampedInt(-2, 0, 10) is 0.
  if (!(v >= lo)) return lo;
  if (v >= hi) return hi;
  return int(v);
}

std::string NameOf(QPDFObjectHandle h) {
  if (!h.isName()) return {};
  std::string name = h.getName();
  if (!name.empty() && name[0] == '/') name.erase(0, 1);
  return name;
}

Document::Document(ImportReport& report) : report_(report) {}
Document::~Document() = default;

bool Document::Open(std::string_view bytes, OpenFailure* why) {
  *why = OpenFailure::kNone;
  // A password is final; any other failure, and a file that loads with no pages, falls through to
  // the rescan below.
  if (!Load(bytes.data(), bytes.size(), why) && *why == OpenFailure::kPassword) return false;
  if (pages_.empty()) {
    // No page tree that reads (no trailer, a catalog lost to damage): the
    // objects are found by a scan once a catalog is added at the end, and
    // every page dictionary among them is a page, in file order.
    pages_.clear();
    qpdf_.reset();
    scratch_.assign(bytes);
    // The appended catalog and trailer give libqpdf a root to load from when the file's own is
    // missing or unreadable.
    scratch_ += "\n2147483000 0 obj\n<< /Type /Catalog >>\nendobj\ntrailer\n<< /Root 2147483000 0 R >>\n%%EOF\n";
    OpenFailure second = OpenFailure::kNone;
    if (Load(scratch_.data(), scratch_.size(), &second)) {
      try {
        for (QPDFObjectHandle& h : qpdf_->getAllObjects()) {
          if (pages_.size() >= size_t(kMaxPages)) break;
          if (h.isDictionary() && h.getKey("/Type").isName() && h.getKey("/Type").getName() == "/Page") pages_.push_back(h);
        }
      } catch (const std::exception& e) {
        damage_.Note("damaged PDF", e.what());
      }
      TakeWarnings();
    }
    // *why keeps the first load's result, so a rescan that finds nothing reports kDamaged for a
    // broken file and kNoPages for one that loaded without pages.
    if (!pages_.empty()) {
      damage_.Note("damaged PDF: pages found without their page tree");
      *why = OpenFailure::kNone;
    } else if (*why == OpenFailure::kNone) {
      *why = OpenFailure::kNoPages;
    }
  }
  return *why == OpenFailure::kNone;
}

bool Document::Load(const char* data, size_t size, OpenFailure* why) {
  pages_.clear();
  try {
    // libqpdf reads the memory it is given for as long as it lives.
    qpdf_ = std::make_unique<QPDF>();
    // Warnings are the import report's business, never stderr's.
    auto logger = QPDFLogger::create();
    logger->setWarn(logger->discard());
    logger->setInfo(logger->discard());
    logger->setError(logger->discard());
    qpdf_->setLogger(logger);
    qpdf_->setSuppressWarnings(true);
    qpdf_->processMemoryFile("PDF file", data, size, "");
    const std::vector<QPDFObjectHandle>& all = qpdf_->getAllPages();
    // Only the first kMaxPages pages are kept; the rest are summed up in one report line.
    pages_.assign(all.begin(), all.begin() + std::min<size_t>(all.size(), kMaxPages));
    if (all.size() > pages_.size()) report_.Note("pages beyond the first " + std::to_string(kMaxPages) + " left out");
  } catch (const QPDFExc& e) {
    *why = e.getErrorCode() == qpdf_e_password ? OpenFailure::kPassword : OpenFailure::kDamaged;
    if (*why == OpenFailure::kDamaged) damage_.Note("damaged PDF", e.what());
  } catch (const std::exception& e) {
    *why = OpenFailure::kDamaged;
    damage_.Note("damaged PDF", e.what());
  }
  // Warnings are collected whether or not the load succeeded.
  TakeWarnings();
  return *why == OpenFailure::kNone;
}

void Document::FlushDamage() {
  for (const ImportReport::Entry& e : damage_.Entries())
    for (size_t i = 0; i < std::min<size_t>(e.count, 100000); ++i) report_.Note(e.what, e.firstAt);
  damage_.Clear();
}

void Document::TakeWarnings() {
  if (!qpdf_) return;
  try {
    // getWarnings hands over and forgets what it has collected.
    for (const QPDFExc& w : qpdf_->getWarnings()) {
      damage_.Note("damaged PDF: repaired or skipped on reading", w.getMessageDetail());
      ++warningsTaken_;
    }
  } catch (const std::exception&) {
  }
}

// The stream belongs to the open QPDF; replacing its dictionary gives it the caller's filters and
// parameters.
QPDFObjectHandle Document::NewStream(const std::string& data, QPDFObjectHandle dict) {
  QPDFObjectHandle stream = QPDFObjectHandle::newStream(qpdf_.get(), data);
  stream.replaceDict(dict);
  return stream;
}

PageBox Document::Box(int index) const {
  PageBox box;
  try {
    QPDFPageObjectHelper page(pages_[size_t(index)]);
    std::vector<double> media, crop;
    // MediaBox and CropBox are looked up with inheritance; a MediaBox that is not four numbers
    // becomes 612 by 792 points, and a bad CropBox becomes the MediaBox.
    if (!Numbers(page.getAttribute("/MediaBox", false), &media) || media.size() != 4) media = {0, 0, 612, 792};
    if (!Numbers(page.getAttribute("/CropBox", false), &crop) || crop.size() != 4) crop = media;
    // Corners given in reverse are swapped so that x0 <= x1 and y0 <= y1 before the boxes are
    // intersected.
    const auto order = [](std::vector<double>& b) {
      if (b[0] > b[2]) std::swap(b[0], b[2]);
      if (b[1] > b[3]) std::swap(b[1], b[3]);
    };
    order(media);
    order(crop);
    box.x0 = std::max(media[0], crop[0]);
    box.y0 = std::max(media[1], crop[1]);
    box.x1 = std::min(media[2], crop[2]);
    box.y1 = std::min(media[3], crop[3]);
    // A crop box that misses the media box, or leaves less than a point in either direction, gives
    // way to the media box; a media box still outside 1 to 1e6 points gives the default 612 by 792
    // box.
    if (box.x1 - box.x0 < 1 || box.y1 - box.y0 < 1) {
      box.x0 = media[0], box.y0 = media[1], box.x1 = media[2], box.y1 = media[3];
    }
    if (!(box.x1 - box.x0 >= 1 && box.y1 - box.y0 >= 1 && box.x1 - box.x0 < 1e6 && box.y1 - box.y0 < 1e6)) {
      box = PageBox{};
    }
    const double rotate = NumberOr(page.getAttribute("/Rotate", false), 0);
    // Rotation is taken modulo 360 and rounded to quarter turns: -90 gives -1 turn, which ((-1 %
    // 4) + 4) % 4 turns into 3, so 270; 450 gives 90; 45 rounds half away from zero to 90.
    const long turns = std::lround(std::fmod(rotate, 360.0) / 90.0);
    box.rotate = int(((turns % 4) + 4) % 4) * 90;
    // /UserUnit is read from the page itself, not inherited, and a value outside 0.01 to 100
    // becomes 1.
    const double unit = NumberOr(page.getObjectHandle().getKey("/UserUnit"), 1);
    box.userUnit = unit > 0.01 && unit < 100 ? unit : 1;
  } catch (const std::exception&) {
  }
  return box;
}

QPDFObjectHandle Document::Resources(int index) const {
  try {
    QPDFPageObjectHelper page(pages_[size_t(index)]);
    QPDFObjectHandle r = page.getAttribute("/Resources", false);
    if (r.isDictionary()) return r;
  } catch (const std::exception&) {
  }
  return QPDFObjectHandle::newNull();
}

bool Document::PageContent(int index, std::string* out) {
  out->clear();
  bool any = false;
  try {
    // /Contents is read from the page itself; an array is cut at 10000 streams, and a single
    // stream is treated as a list of one.
    QPDFObjectHandle contents = pages_[size_t(index)].getKey("/Contents");
    std::vector<QPDFObjectHandle> streams;
    if (contents.isArray()) {
      const int n = std::min(contents.getArrayNItems(), 10000);
      for (int i = 0; i < n; ++i) streams.push_back(contents.getArrayItem(i));
    } else {
      streams.push_back(contents);
    }
    for (QPDFObjectHandle& s : streams) {
      std::string part;
      // A part that does not decode is skipped and the rest are still read; StreamData has already
      // noted why.
      if (!StreamData(s, &part)) continue;
      // Joining stops before the first part that would take the total past kMaxStreamBytes, and
      // the parts before it are kept.
      if (out->size() + part.size() > kMaxStreamBytes) {
        report_.Note("page content too large; the rest is left out");
        break;
      }
      // Separate parts: a content stream may be cut in the middle of no token.
      out->append(part).push_back('\n');
      any = true;
    }
  } catch (const std::exception& e) {
    report_.Note("page content that does not read", e.what());
  }
  return any;
}

bool Document::StreamData(QPDFObjectHandle stream, std::string* out, Decode level, bool* jpeg) {
  out->clear();
  if (jpeg) *jpeg = false;
  try {
    if (!stream.isStream()) return false;
    QPDFObjectHandle filter = stream.getDict().getKey("/Filter");
    // Only the last filter decides, since its output is what the picture decoder would receive.
    const bool lastIsDct =
        (filter.isName() && filter.getName() == "/DCTDecode") ||
        (filter.isArray() && filter.getArrayNItems() > 0 &&
         filter.getArrayItem(filter.getArrayNItems() - 1).isName() &&
         filter.getArrayItem(filter.getArrayNItems() - 1).getName() == "/DCTDecode");
    // The cap is the smaller of the per-stream limit and what remains of the budget for the whole
    // file; once decoded_ reaches kMaxDecodedBytes the room is 0, and any non-empty stream throws
    // TooLarge.
    const uint64_t room = std::min(kMaxStreamBytes, kMaxDecodedBytes - std::min(decoded_, kMaxDecodedBytes));
    CappedString sink(out, room);
    bool filtered = false;
    if (lastIsDct && level == Decode::kKeepJpeg && filter.isName()) {
      // The picture decoder reads the JPEG itself, with its own limits.
      filtered = stream.pipeStreamData(&sink, 0, qpdf_dl_none, true, false);
      if (jpeg) *jpeg = true;
    } else if (lastIsDct) {
      // JPEG under another filter: left to the generalised decoders first.
      filtered = stream.pipeStreamData(&sink, 0, qpdf_dl_all, true, false);
    } else {
      // Unknown or failing filters leave the data encoded and return false.
      filtered = stream.pipeStreamData(&sink, 0, qpdf_dl_specialized, true, false);
    }
    // decoded_ counts what was written even when the filter fails; a stream stopped by TooLarge
    // throws before this line and is not counted.
    decoded_ += out->size();
    if (!filtered) {
      report_.Note("stream with a filter that does not decode");
      out->clear();
      return false;
    }
    return true;
  } catch (const TooLarge&) {
    report_.Note("stream larger than the reader accepts, left out");
  } catch (const std::exception& e) {
    report_.Note("stream that does not decode", e.what());
  }
  out->clear();
  return false;
}

}  // namespace zel::pdf
