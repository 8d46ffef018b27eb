/*
 * Turns the bytes of an FTP control connection into whole replies, and reads the data address out
 * of a passive-mode reply. Feed appends each byte to the current line. A LF hands that line to
 * LineDone, which adds it to the reply text and uses its code, and the character after the code,
 * to decide whether the reply has ended. ReplyCode serves both the assembler and
 * ParsePassiveReply. Reset must come before the next reply, since the text and the line count
 * otherwise carry over.
 */
#include "sharing/ftp_reply.h"

#include <charconv>

namespace zel {

// Reads the first three characters as decimal digits, so "227 Entering" gives 2, then 22, then
// 227; a short line or any non-digit among them gives 0, which callers read as no code.
int ReplyCode(std::string_view line) {
  if (line.size() < 3) return 0;
  int code = 0;
  for (int i = 0; i < 3; ++i) {
    if (line[i] < '0' || line[i] > '9') return 0;
    code = code * 10 + (line[i] - '0');
  }
  return code;
}

void FtpReplyAssembler::Reset() {
  text_.clear();
  line_.clear();
  code_ = 0;
  lines_ = 0;
  multiLine_ = false;
  error_.clear();
}

FtpReplyAssembler::State FtpReplyAssembler::Bad(std::string why) {
  error_ = std::move(why);
  return State::kBad;
}

FtpReplyAssembler::State FtpReplyAssembler::Feed(char c) {
  // The byte is stored before the checks so the LF belongs to the line LineDone keeps; only bytes
  // other than LF count toward the length limit.
  line_ += c;
  if (c == '\n') return LineDone();
  if (line_.size() > kMaxReplyLine) return Bad("reply line too long");
  return State::kMore;
}

FtpReplyAssembler::State FtpReplyAssembler::LineDone() {
  text_ += line_;
  std::string_view line = line_;
  // The LF is dropped, then a CR if one precedes it, so the code and the character after it come
  // from the bare line.
  line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const int code = ReplyCode(line);
  // A bare "220" with nothing after the code is treated like "220 ", so it ends a one-line reply.
  const char after = line.size() > 3 ? line[3] : ' ';
  ++lines_;
  line_.clear();
  // The first line fixes the code and the shape: "230-Welcome" opens a multi-line reply, "230 OK"
  // completes at once.
  if (lines_ == 1) {
    if (code == 0) return Bad("reply does not start with a code");
    code_ = code;
    multiLine_ = after == '-';
    if (!multiLine_ && after != ' ') return Bad("reply code not followed by a space");
    return multiLine_ ? State::kMore : State::kComplete;
  }
  // Only a later line with the same code followed by a space ends the reply; "230-more" or "231 x"
  // keep it open. The end test runs before the limit, so a 200th line that ends the reply is still
  // accepted.
  if (code == code_ && after == ' ') return State::kComplete;
  if (lines_ >= kMaxReplyLines) return Bad("reply has too many lines");
  return State::kMore;
}

bool ParsePassiveReply(std::string_view reply, PassiveAddress& address) {
  if (ReplyCode(reply) != 227) return false;
  const size_t open = reply.find('(');
  if (open == std::string_view::npos) return false;
  const size_t close = reply.find(')', open);
  if (close == std::string_view::npos) return false;
  // The fields are the text between the first "(" and the first ")" after it.
  std::string_view fields = reply.substr(open + 1, close - open - 1);
  int numbers[6];
  for (int i = 0; i < 6; ++i) {
    const size_t comma = fields.find(',');
    // The first five fields stop at the next comma; the sixth takes the rest, so with an extra
    // field such as "6,7" from_chars stops at the comma and the end check fails.
    const std::string_view field = i < 5 ? fields.substr(0, comma) : fields;
    if ((i < 5 && comma == std::string_view::npos) || field.empty() || field.size() > 3) return false;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), numbers[i]);
    // The end check rejects trailing characters such as "12a", and from_chars rejects a sign or
    // space.
    if (ec != std::errc() || end != field.data() + field.size() || numbers[i] < 0 || numbers[i] > 255) return false;
    if (i < 5) fields.remove_prefix(comma + 1);
  }
  address.host = std::to_string(numbers[0]) + "." + std::to_string(numbers[1]) + "." +
                 std::to_string(numbers[2]) + "." + std::to_string(numbers[3]);
  address.port = numbers[4] * 256 + numbers[5];
  return address.port > 0;
}

}  // namespace zel
