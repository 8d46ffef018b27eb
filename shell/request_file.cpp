/*
 * Reads the key=value request file into a RequestRecord in two passes over the same file, one for
 * the main fields and one for the FTP fields. ForEachKey loads at most kMaxRequestFile bytes,
 * splits them into lines and hands each normalized key and trimmed value to a callback. Each
 * reader resets its own fields first and keeps only the keys it knows. LoadRequest runs the FTP
 * pass only when the main pass found a file name.
 */
#include "shell/request_file.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <string_view>

namespace zel {

namespace {

// Larger request files are not requests.
constexpr size_t kMaxRequestFile = 1 << 20;

// CR and LF are not blanks here; ScanInt skips them separately.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// "File Name " -> "filename": lower case, spaces removed.
std::string KeyOf(std::string_view text) {
  std::string key;
  for (char c : Trim(text)) {
    if (c == ' ') continue;
    key += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  }
  return key;
}

// As a "%d" scan: leading white space, a sign, digits; 0 when none, and 0
// with a warning when the digits pass the 32-bit range.
int32_t ScanInt(const std::string& key, const std::string& value, std::vector<std::string>& warnings) {
  size_t i = 0;
  while (i < value.size() && (IsBlank(value[i]) || value[i] == '\r' || value[i] == '\n')) ++i;
  // A '+' directly before a digit is stepped over, because from_chars accepts '-' but not '+'.
  if (i + 1 < value.size() && value[i] == '+' && value[i + 1] >= '0' && value[i + 1] <= '9') ++i;
  int32_t v = 0;
  // Parsing stops at the first non-digit, so " +300px" gives 300, while "px" gives 0 through the
  // invalid-argument case.
  const auto r = std::from_chars(value.data() + i, value.data() + value.size(), v);
  if (r.ec == std::errc::result_out_of_range) {
    // The warning quotes at most the first 40 characters of the value.
    warnings.push_back(key + "=" + value.substr(0, 40) + " is out of range; 0 taken");
    return 0;
  }
  return r.ec == std::errc() ? v : 0;
}

// "1", "yes" or "true", in any case.
bool IsYes(const std::string& value) {
  std::string v;
  for (char c : value) v += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  // The value arrives trimmed, so " Yes " counts; "on" and "2" do not.
  return v == "1" || v == "yes" || v == "true";
}

std::string WithIni(const std::string& path) {
  return path.find(".ini") == std::string::npos ? path + ".ini" : path;
}

// Calls f(key, value) for every key line of the file; false when the file
// cannot be read or is empty.
template <typename F>
bool ForEachKey(const std::string& path, F f) {
  std::ifstream in(WithIni(path), std::ios::binary);
  if (!in) return false;
  std::string text;
  text.reserve(4096);
  char c;
  while (text.size() <= kMaxRequestFile && in.get(c)) text += c;
  // The loop above stops one byte past the limit, so a file of exactly kMaxRequestFile bytes is
  // accepted and a longer one is refused.
  if (text.empty() || text.size() > kMaxRequestFile) return false;
  size_t start = 0;
  while (start < text.size()) {
    // CR, LF and NUL each end a line, so CRLF yields an empty line between them, which has no '='
    // and is skipped.
    size_t end = text.find_first_of(std::string_view("\r\n\0", 3), start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + start, end - start);
    const size_t eq = line.find('=');
    // A line starting with '=' has no key and is skipped; when a key repeats, the readers keep its
    // last value.
    if (eq != std::string_view::npos && eq > 0) f(KeyOf(line.substr(0, eq)), std::string(Trim(line.substr(eq + 1))));
    start = end + 1;
  }
  return true;
}

}  // namespace

std::string RequestFilePath(const std::string& appDirectory) { return appDirectory + "/Tolo.ini"; }
std::string FtpResultPath(const std::string& appDirectory) { return appDirectory + "/Tolo.ftp"; }

bool ReadRequestFile(const std::string& path, RequestRecord& record) {
  record.hasRequest = false;
  record.filename.clear();
  record.filetype.clear();
  record.size = record.emfsizex = record.emfsizey = 0;
  record.openfile.clear();
  record.printlocation.clear();
  record.savelocation.clear();
  record.warnings.clear();
  // ForEachKey's result is not needed: without a readable file the fields keep the defaults set
  // above, and hasRequest ends false.
  ForEachKey(path, [&](const std::string& key, std::string value) {
    if (key == "filename") record.filename = std::move(value);
    else if (key == "filetype") record.filetype = std::move(value);
    else if (key == "size") record.size = ScanInt(key, value, record.warnings);
    else if (key == "emfsizex") record.emfsizex = ScanInt(key, value, record.warnings);
    else if (key == "emfsizey") record.emfsizey = ScanInt(key, value, record.warnings);
    else if (key == "openfile") record.openfile = std::move(value);
    else if (key == "printlocation") record.printlocation = std::move(value);
    else if (key == "savelocation") record.savelocation = std::move(value);
  });
  record.hasRequest = !record.filename.empty();
  return record.hasRequest;
}

bool ReadFtpRequest(const std::string& path, RequestRecord& record) {
  record.hasFtpRequest = false;
  record.ftpserver.clear();
  record.username.clear();
  record.password.clear();
  record.ftplocation.clear();
  record.ftptls = record.ftpcleartext = false;
  ForEachKey(path, [&](const std::string& key, std::string value) {
    if (key == "ftpserver") record.ftpserver = std::move(value);
    else if (key == "username") record.username = std::move(value);
    else if (key == "password") record.password = std::move(value);
    else if (key == "ftplocation") record.ftplocation = std::move(value);
    else if (key == "ftptls") record.ftptls = IsYes(value);
    else if (key == "ftpcleartext") record.ftpcleartext = IsYes(value);
  });
  record.hasFtpRequest = !record.ftpserver.empty();
  return record.hasFtpRequest;
}

RequestRecord LoadRequest(const std::string& path) {
  RequestRecord record;
  // Without a file name, the FTP fields stay at the defaults of a fresh record.
  if (ReadRequestFile(path, record)) ReadFtpRequest(path, record);
  return record;
}

}  // namespace zel
