/*
 * Collects problems reported while reading a foreign file. Note cuts the text, then either counts
 * it under an existing entry with the same text or adds a new entry. Past the cap on entries, new
 * kinds only raise the dropped count. Only the place of the first occurrence is kept. Lines turns
 * the entries into readable lines for display.
 */
#include "interchange/import_report.h"

namespace zel {

namespace {

std::string Cut(std::string_view text) {
  if (text.size() <= ImportReport::kMaxTextLength) return std::string(text);
  // Keep whole UTF-8 sequences: back off continuation bytes.
  size_t n = ImportReport::kMaxTextLength;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return std::string(text.substr(0, n)) + "...";
}

}  // namespace

void ImportReport::Note(std::string_view what, std::string_view where) {
  // Matched on the cut text, so two texts that share their first 120 bytes count as one kind.
  const std::string key = Cut(what);
  for (Entry& e : entries_) {
    if (e.what == key) {
      ++e.count;
      return;
    }
  }
  if (entries_.size() >= kMaxKinds) {
    ++dropped_;
    return;
  }
  entries_.push_back(Entry{key, Cut(where), 1});
}

void ImportReport::Clear() {
  entries_.clear();
  dropped_ = 0;
}

std::vector<std::string> ImportReport::Lines() const {
  std::vector<std::string> lines;
  for (const Entry& e : entries_) {
    std::string line = e.what;
    // A single occurrence with no place prints only the text, with no parentheses.
    if (e.count > 1 || !e.firstAt.empty()) {
      line += " (";
      if (e.count > 1) line += std::to_string(e.count) + " times";
      if (!e.firstAt.empty()) line += std::string(e.count > 1 ? ", first at " : "at ") + e.firstAt;
      line += ")";
    }
    lines.push_back(std::move(line));
  }
  if (dropped_ > 0) lines.push_back(std::to_string(dropped_) + " more problems of other kinds");
  return lines;
}

}  // namespace zel
