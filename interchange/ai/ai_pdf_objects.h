// Just enough of a PDF file's object structure to find the first page's
// content: objects by number, dictionary values, streams (inflated).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "interchange/import_report.h"

namespace zel::ai {

class PdfObjects {
 public:
  PdfObjects(std::string_view file, ImportReport& report);

  // The text of object n between "obj" and "endobj" (or its "stream").
  std::string_view Body(int n) const;
  // The stream data of object n, inflated when it is Flate-compressed and
  // `inflate` is set. False when it has none or it does not inflate.
  bool Stream(int n, std::string* data, bool inflate = true) const;
  // The first page object, or 0.
  int FirstPage() const;

  // The value text after "/key" in a dictionary text (an object, a name, a
  // number, an array or a dictionary, with references as "N G R").
  static std::string_view Value(std::string_view dict, std::string_view key);
  // A value that is a reference "N G R": its object number, else 0.
  static int Reference(std::string_view value);
  // A value that may be a reference: the referenced body, else the value.
  std::string_view Resolve(std::string_view value) const;

 private:
  std::string_view file_;
  ImportReport& report_;
  std::map<int, size_t> objects_;  // number -> offset after "obj"
  mutable uint64_t inflated_ = 0;  // bytes all streams read so far inflated to
};

}  // namespace zel::ai
