// What a user types as an FTP server and folder, made into the host to
// connect to and the prefix of remote names.
#pragma once

#include <string>
#include <string_view>

namespace zel {

// The host of "host", "ftp://host/path", "host/path" or "host\path",
// surrounding blanks dropped.
std::string FtpHostOf(std::string_view typed);

// "pub/drawings", "/pub\drawings/" and the like as "/pub/drawings/": Unix
// separators, a leading and a trailing one; empty stays empty.
std::string FtpFolderOf(std::string_view typed);

}  // namespace zel
