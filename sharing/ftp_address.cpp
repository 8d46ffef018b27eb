#include "sharing/ftp_address.h"

namespace zel {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

std::string FtpHostOf(std::string_view typed) {
  std::string_view s = Trim(typed);
  if (StartsWithNoCase(s, "ftp://")) s.remove_prefix(6);
  // Leading separators are not part of any host.
  while (!s.empty() && (s.front() == '/' || s.front() == '\\')) s.remove_prefix(1);
  return std::string(s.substr(0, s.find_first_of("/\\")));
}

std::string FtpFolderOf(std::string_view typed) {
  std::string folder(Trim(typed));
  if (folder.empty()) return folder;
  for (char& c : folder)
    if (c == '\\') c = '/';
  if (folder.front() != '/') folder.insert(folder.begin(), '/');
  if (folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace zel
