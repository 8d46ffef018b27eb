// The pieces of the FTP control protocol that need no socket: assembling a
// reply from the bytes of the control connection, and reading the data
// address of a passive-mode reply.
#pragma once

#include <string>
#include <string_view>

namespace zel {

// A line longer than this, or a reply of more lines, is not a reply of a
// server we can talk to.
inline constexpr size_t kMaxReplyLine = 2048;
inline constexpr int kMaxReplyLines = 200;

// Collects one reply, byte by byte. A line ends at LF (a CR before it is
// part of the ending); a reply ends with its first line when that line has
// a space (or nothing) after its three-digit code, otherwise at the first
// later line that starts with the same code and a space.
class FtpReplyAssembler {
 public:
  enum class State { kMore, kComplete, kBad };

  State Feed(char c);
  void Reset();

  // The whole reply with its line endings, once complete.
  const std::string& text() const { return text_; }
  // The three-digit code; 0 before the first line is complete.
  int code() const { return code_; }
  // Why a reply was refused.
  const std::string& error() const { return error_; }

 private:
  State LineDone();
  State Bad(std::string why);

  std::string text_;
  std::string line_;
  int code_ = 0;
  int lines_ = 0;
  bool multiLine_ = false;
  std::string error_;
};

// The reply code of a line that starts with three digits, else 0.
int ReplyCode(std::string_view line);

struct PassiveAddress {
  std::string host;  // dotted address
  int port = 0;
};

// Reads "227 Entering Passive Mode (h1,h2,h3,h4,p1,p2)": six decimal
// numbers of 0 to 255 between the parentheses. False for anything else.
bool ParsePassiveReply(std::string_view reply, PassiveAddress& address);

}  // namespace zel
