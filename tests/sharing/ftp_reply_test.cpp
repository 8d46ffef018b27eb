// The control protocol's pieces that need no server: replies assembled
// from the connection's bytes, and the passive reply's data address.
#include <gtest/gtest.h>

#include <string>

#include "sharing/ftp_reply.h"

namespace zel {
namespace {

using State = FtpReplyAssembler::State;

// Each case is one run of bytes; end, code and usedAt give where the assembler must stop on it and
// what it must hold there.
struct ReplyCase {
  const char* name;
  std::string bytes;
  State end;      // the state after the last byte
  int code;       // the reply's code when complete
  size_t usedAt;  // bytes fed when it completed (npos: all)
};

TEST(FtpReplyAssembler, ReadsOneReplyOfEveryShape) {
  // In "stops at its end", "331 Password\r\n" is 3 + 1 + 8 + 2 = 14 bytes, so feeding halts at 14
  // and "230 extra" is never fed. In "endless line" the state turns kBad on byte kMaxReplyLine +
  // 1, the first one past the longest line allowed.
  const ReplyCase cases[] = {
      {"one line", "220 Ready\r\n", State::kComplete, 220, std::string::npos},
      {"bare LF ends a line", "230 OK\n", State::kComplete, 230, std::string::npos},
      {"code alone", "200\r\n", State::kComplete, 200, std::string::npos},
      {"greeting of two lines", "220-Welcome\r\n220 Ready\r\n", State::kComplete, 220, std::string::npos},
      // A continuation line whose fourth character is a space but which
      // does not start with the code does not end the reply.
      {"inner line with space", "211-Features:\r\n UTF8\r\n MDTM\r\n211 End\r\n", State::kComplete, 211,
       std::string::npos},
      {"other code inside", "220-Hello\r\n230 not yet\r\n220 Ready\r\n", State::kComplete, 220, std::string::npos},
      {"stops at its end", "331 Password\r\n230 extra", State::kComplete, 331, 14},
      {"no code", "Hello\r\n", State::kBad, 0, std::string::npos},
      {"code glued to text", "220Ready\r\n", State::kBad, 0, std::string::npos},
      {"unfinished", "220-Welcome\r\n", State::kMore, 220, std::string::npos},
      {"endless line", std::string(kMaxReplyLine + 10, 'x'), State::kBad, 0, kMaxReplyLine + 1},
  };
  // Bytes go in one at a time and stop at the first state other than kMore, so fed counts exactly
  // the bytes the assembler took; a case that ends in kMore has used them all.
  for (const ReplyCase& c : cases) {
    SCOPED_TRACE(c.name);
    FtpReplyAssembler a;
    State s = State::kMore;
    size_t fed = 0;
    while (fed < c.bytes.size() && s == State::kMore) s = a.Feed(c.bytes[fed++]);
    EXPECT_EQ(s, c.end);
    if (c.usedAt != std::string::npos) {
      EXPECT_EQ(fed, c.usedAt);
    }
    if (s == State::kComplete) {
      EXPECT_EQ(a.code(), c.code);
      // The text is the fed bytes as received, line ends included, with nothing past the reply's
      // end.
      EXPECT_EQ(a.text(), c.bytes.substr(0, fed));
    }
  }
}

// The first line goes in as '2' then "20-start\n". Every further "220-more" line keeps the reply
// open, so only the line count can end it, and it must turn kBad on line kMaxReplyLines exactly.
TEST(FtpReplyAssembler, AReplyOfEndlessLinesIsRefused) {
  FtpReplyAssembler a;
  State s = a.Feed('2');
  for (char c : std::string("20-start\n")) s = a.Feed(c);
  int lines = 1;
  // The ten-fold cap ends the loop if the limit never triggers.
  while (s == State::kMore && lines < 10 * kMaxReplyLines) {
    for (char c : std::string("220-more\n")) s = a.Feed(c);
    ++lines;
  }
  EXPECT_EQ(s, State::kBad);
  EXPECT_EQ(lines, kMaxReplyLines);
}

// The port is the last two numbers as p1 * 256 + p2: 19 * 256 + 137 = 5001 and 4 * 256 + 1 = 1025.
// Refused are numbers without parentheses, five or seven numbers, a value of 256, an empty field,
// port 0, a letter, and a 229 reply.
TEST(FtpPassiveReply, GivesTheDataAddressOrRefuses) {
  struct Case {
    const char* reply;
    bool ok;
    const char* host;
    int port;
  } cases[] = {
      {"227 Entering Passive Mode (192,168,0,7,19,137)\r\n", true, "192.168.0.7", 5001},
      {"227 Entering Passive Mode (127,0,0,1,4,1).\r\n", true, "127.0.0.1", 1025},
      {"227 Entering Passive Mode 127,0,0,1,4,1\r\n", false, "", 0},
      {"227 Entering Passive Mode (127,0,0,1,4)\r\n", false, "", 0},
      {"227 Entering Passive Mode (127,0,0,1,4,1,9)\r\n", false, "", 0},
      {"227 Entering Passive Mode (127,0,0,256,4,1)\r\n", false, "", 0},
      {"227 Entering Passive Mode (127,0,0,1,,1)\r\n", false, "", 0},
      {"227 Entering Passive Mode (127,0,0,1,0,0)\r\n", false, "", 0},
      {"227 Entering Passive Mode (a,0,0,1,4,1)\r\n", false, "", 0},
      {"229 Entering Extended Passive Mode (|||5001|)\r\n", false, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    PassiveAddress a;
    EXPECT_EQ(ParsePassiveReply(c.reply, a), c.ok);
    if (c.ok) {
      EXPECT_EQ(a.host, c.host);
      EXPECT_EQ(a.port, c.port);
    }
  }
}

}  // namespace
}  // namespace zel
