/*
 * Indexes a PDF file's objects by number and reads their dictionaries and streams without a
 * cross-reference table. The constructor scans for each "obj" keyword preceded by two numbers and
 * records the offset after it. Body cuts an object's text at "stream" or "endobj". Stream reads
 * the data after that keyword, using Length when it fits, and inflates it within a per-stream cap
 * and a budget shared by all streams. Value parses dictionary text key by key, and Reference and
 * Resolve follow "N G R" values to bodies.
 */
#include "interchange/ai/ai_pdf_objects.h"

#include <algorithm>
#include <charconv>

#include "docformat/flate.h"
#include "interchange/ai/ai_reader_p.h"

namespace zel::ai {

namespace {

bool IsDelimiter(char c) {
  return c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '\f' || c == '/' || c == '<' || c == '>' ||
         c == '[' || c == ']' || c == '(' || c == ')' || c == '%' || c == '\0';
}

bool IsSpace(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '\f' || c == '\0'; }

// The end of the balanced value starting at i (a dictionary, an array or a
// string), or of the token there.
size_t ValueEnd(std::string_view s, size_t i) {
  if (i >= s.size()) return i;
  // Dictionary and array brackets share one depth count, so "<< /A [1] >>" ends just past its
  // final ">>".
  if (s.compare(i, 2, "<<") == 0 || s[i] == '[') {
    int depth = 0;
    while (i < s.size()) {
      if (s.compare(i, 2, "<<") == 0) {
        ++depth;
        i += 2;
      } else if (s.compare(i, 2, ">>") == 0) {
        --depth;
        i += 2;
      } else if (s[i] == '[') {
        ++depth;
        ++i;
      } else if (s[i] == ']') {
        --depth;
        ++i;
      } else if (s[i] == '(') {
        // Inside a string a backslash skips the next character, so "\)" does not close it.
        int parens = 0;
        for (; i < s.size(); ++i) {
          if (s[i] == '\\') {
            ++i;
          } else if (s[i] == '(') {
            ++parens;
          } else if (s[i] == ')' && --parens == 0) {
            ++i;
            break;
          }
        }
      } else {
        ++i;
      }
      // The scan stops once the brackets opened at the start are closed; unbalanced text runs to
      // the end.
      if (depth == 0) return i;
    }
    return i;
  }
  // A name runs from its slash to the next delimiter: in "/Type/Page", ValueEnd at 0 ends after
  // "/Type".
  if (s[i] == '/') ++i;
  while (i < s.size() && !IsDelimiter(s[i])) ++i;
  return i;
}

}  // namespace

PdfObjects::PdfObjects(std::string_view file, ImportReport& report) : file_(file), report_(report) {
  for (size_t at = file.find("obj"); at != std::string_view::npos; at = file.find("obj", at + 3)) {
    if (!IsObjectKeyword(file, at)) continue;
    // Walks back over the generation number, then the blanks before the object number: "12 0 obj"
    // yields 12.
    size_t i = at;
    while (i > 0 && IsSpace(file[i - 1])) --i;
    while (i > 0 && file[i - 1] >= '0' && file[i - 1] <= '9') --i;
    while (i > 0 && IsSpace(file[i - 1])) --i;
    size_t start = i;
    while (start > 0 && file[start - 1] >= '0' && file[start - 1] <= '9') --start;
    int n = 0;
    // A failed parse leaves n at 0.
    std::from_chars(file.data() + start, file.data() + i, n);
    // Objects are keyed by number only, so the last copy found overwrites earlier ones.
    objects_[n] = at + 3;  // a later copy of an object (an update) wins
  }
}

std::string_view PdfObjects::Body(int n) const {
  const auto it = objects_.find(n);
  if (it == objects_.end()) return {};
  const std::string_view rest = file_.substr(it->second);
  size_t end = rest.find("endobj");
  const size_t stream = rest.find("stream");
  if (stream != std::string_view::npos && stream < end) end = stream;
  // Without "endobj" the body is capped at 4096 bytes.
  return rest.substr(0, end == std::string_view::npos ? std::min<size_t>(rest.size(), 4096) : end);
}

bool PdfObjects::Stream(int n, std::string* data, bool inflate) const {
  const auto it = objects_.find(n);
  if (it == objects_.end()) return false;
  const std::string_view body = Body(n);
  // Data follows only when Body ended at "stream"; a body cut at "endobj" fails the check below.
  size_t start = it->second + body.size();
  if (file_.compare(start, 6, "stream") != 0) return false;
  start += 6;
  // The line break after the keyword (CR, LF or CR LF) is not part of the data.
  if (start < file_.size() && file_[start] == '\r') ++start;
  if (start < file_.size() && file_[start] == '\n') ++start;
  size_t end = file_.find("endstream", start);
  if (end == std::string_view::npos) end = file_.size();
  double length = -1;
  // Length may be a reference and is resolved. It is used only when it fits in the rest of the
  // file; otherwise the data runs to "endstream" or the file's end.
  if (LeadingNumber(Resolve(Value(body, "Length")), &length) && length >= 0 && length <= double(file_.size() - start)) {
    end = start + size_t(length);
  }
  const std::string_view raw = file_.substr(start, end - start);
  if (!inflate || Value(body, "Filter").find("FlateDecode") == std::string_view::npos) {
    data->assign(raw);
    return true;
  }
  // Forms and fonts are read again where they are used: the budget covers
  // every inflation of the file.
  const uint64_t left = inflated_ < kMaxInflatedTotal ? kMaxInflatedTotal - inflated_ : 0;
  if (Inflate(raw, std::min(kMaxInflated, left), data) != InflateResult::kOk) {
    report_.Note("compressed stream that does not inflate", "object " + std::to_string(n));
    return false;
  }
  // inflated_ is mutable so that this const reader can still count.
  inflated_ += data->size();
  return true;
}

int PdfObjects::FirstPage() const {
  for (const auto& [n, offset] : objects_) {
    const std::string_view body = Body(n);
    const std::string_view type = Value(body, "Type");
    // The type must equal "/Page", so "/Pages" does not match; the map's order makes the
    // lowest-numbered page win.
    if (type == "/Page") return n;
  }
  return 0;
}

std::string_view PdfObjects::Value(std::string_view dict, std::string_view key) {
  // Only the outermost dictionary's keys count: nested ones are skipped.
  size_t i = dict.find("<<");
  if (i == std::string_view::npos) return {};
  i += 2;
  while (i < dict.size()) {
    while (i < dict.size() && IsSpace(dict[i])) ++i;
    if (i >= dict.size() || dict.compare(i, 2, ">>") == 0) return {};
    // Tokens that are not names, such as stray values, are stepped over.
    if (dict[i] != '/') {
      const size_t end = ValueEnd(dict, i);
      i = end > i ? end : i + 1;
      continue;
    }
    const size_t nameEnd = ValueEnd(dict, i);
    const std::string_view name = dict.substr(i + 1, nameEnd - i - 1);
    i = nameEnd;
    while (i < dict.size() && IsSpace(dict[i])) ++i;
    size_t valueEnd = ValueEnd(dict, i);
    // A value that ValueEnd measures as empty, such as one starting with a delimiter, is taken as
    // one character so that the scan always advances.
    if (valueEnd == i) valueEnd = std::min(dict.size(), i + 1);
    // A reference "N G R" is three tokens.
    std::string_view value = dict.substr(i, valueEnd - i);
    size_t j = valueEnd;
    // "/Length 12 0 R" gives "12 0 R", while "/W 100 /H 50" leaves "100" alone, since "/" follows.
    if (!value.empty() && value[0] >= '0' && value[0] <= '9') {
      size_t k = j;
      while (k < dict.size() && IsSpace(dict[k])) ++k;
      size_t g = k;
      while (g < dict.size() && dict[g] >= '0' && dict[g] <= '9') ++g;
      size_t r = g;
      while (r < dict.size() && IsSpace(dict[r])) ++r;
      if (g > k && r < dict.size() && dict[r] == 'R') {
        j = r + 1;
        value = dict.substr(i, j - i);
      }
    }
    if (name == key) return value;
    i = j;
  }
  return {};
}

int PdfObjects::Reference(std::string_view value) {
  if (value.empty() || value.back() != 'R') return 0;
  int n = 0;
  // The leading object number is read: "12 0 R" gives 12.
  const auto r = std::from_chars(value.data(), value.data() + value.size(), n);
  return r.ec == std::errc() ? n : 0;
}

std::string_view PdfObjects::Resolve(std::string_view value) const {
  const int n = Reference(value);
  // Values that are not references come back unchanged; a reference to a missing object gives an
  // empty body.
  return n > 0 ? Body(n) : value;
}

}  // namespace zel::ai
