// The request file: keys in any case and spacing, the three line ends,
// numbers that do not scan, a path that keeps its case.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sharing/ftp_server_fixture.h"
#include "shell/request_file.h"

namespace zel {
namespace {

using testing::ScratchDir;
using testing::WriteWholeFile;

// Each row holds a file's text and a function that checks the record LoadRequest reads from it. A
// plain function pointer suffices because the lambdas capture nothing.
struct RequestCase {
  const char* name;
  std::string text;
  void (*expect)(const RequestRecord&);
};

TEST(RequestFile, ReadsEveryKeyAndTheAwkwardLines) {
  const RequestCase cases[] = {
      {"keys with capitals and spaces", " File Name = plan \r\nOpenFile=/data/My Plan.pdf\r\n",
       [](const RequestRecord& r) {
         // Keys match ignoring capitals and spaces. Values lose outer spaces but keep inner spaces
         // and case, and CRLF ends a line.
         EXPECT_TRUE(r.hasRequest);
         EXPECT_EQ(r.filename, "plan");
         EXPECT_EQ(r.openfile, "/data/My Plan.pdf");
       }},
      {"every key", "filename=a\nfiletype=.DXF\nsize=640\nemfsizex=300\nemfsizey=200\nprintlocation=/p/\n"
                    "savelocation=/s/\nftpserver=127.0.0.1\nusername=u\npassword= p w \nftplocation=in/",
       [](const RequestRecord& r) {
         // The file type is kept exactly as written, dot and capitals included. A server key makes
         // hasFtpRequest true.
         EXPECT_EQ(r.filetype, ".DXF");
         EXPECT_EQ(r.size, 640);
         EXPECT_EQ(r.emfsizex, 300);
         EXPECT_EQ(r.emfsizey, 200);
         EXPECT_EQ(r.printlocation, "/p/");
         EXPECT_EQ(r.savelocation, "/s/");
         EXPECT_TRUE(r.hasFtpRequest);
         EXPECT_EQ(r.ftpserver, "127.0.0.1");
         EXPECT_EQ(r.username, "u");
         // The password is trimmed like every other value: " p w " becomes "p w".
         EXPECT_EQ(r.password, "p w");
         EXPECT_EQ(r.ftplocation, "in/");
       }},
      {"TLS keys", "filename=a\nftpserver=h\nFTP TLS = Yes\nftpcleartext=1",
       [](const RequestRecord& r) {
         // "Yes" and "1" switch a TLS key on, while "0" and "no" switch it off.
         EXPECT_TRUE(r.ftptls);
         EXPECT_TRUE(r.ftpcleartext);
       }},
      {"TLS keys off", "filename=a\nftpserver=h\nftptls=0\nftpcleartext=no",
       [](const RequestRecord& r) {
         EXPECT_FALSE(r.ftptls);
         EXPECT_FALSE(r.ftpcleartext);
       }},
      {"numbers that do not scan", "filename=a\nsize=big\nemfsizex= 12px\nemfsizey=-5",
       [](const RequestRecord& r) {
         // A number is read from its leading digits: "big" gives 0, " 12px" gives 12 and a minus
         // sign is kept.
         EXPECT_EQ(r.size, 0);
         EXPECT_EQ(r.emfsizex, 12);
         EXPECT_EQ(r.emfsizey, -5);
       }},
      {"numbers beyond 32 bits are 0 and named", "filename=a\nsize=4294967297\nemfsizex=-2147483649\n"
                                                 "emfsizey=+2147483647 px",
       [](const RequestRecord& r) {
         // A value outside 32 bits becomes 0 and adds a warning naming that key. 2147483647 still
         // fits, so it is taken despite the trailing " px" and adds no warning.
         EXPECT_EQ(r.size, 0);
         EXPECT_EQ(r.emfsizex, 0);
         EXPECT_EQ(r.emfsizey, 2147483647);
         EXPECT_EQ(r.warnings, (std::vector<std::string>{"size=4294967297 is out of range; 0 taken",
                                                         "emfsizex=-2147483649 is out of range; 0 taken"}));
       }},
      {"CR, zero byte and blank lines", std::string("filename=a\r\r\nsize=7\0savelocation=/x/\n\n", 37),
       [](const RequestRecord& r) {
         // The explicit length keeps the zero byte in the text. A lone CR, CRLF, the zero byte and
         // blank lines each end a line, and a later filename replaces an earlier one.
         EXPECT_EQ(r.size, 7);
         EXPECT_EQ(r.savelocation, "/x/");
       }},
      {"last value wins, value keeps its =", "filename=a\nfilename=b=c\n=ignored\nnoequals\nunknown=1",
       [](const RequestRecord& r) { EXPECT_EQ(r.filename, "b=c"); }},
      {"no filename is no request", "savelocation=/x/\nftpserver=host\nfilename=  \n",
       [](const RequestRecord& r) {
         // A blank filename counts as none. Without a request the FTP keys are not read, so a
         // server line does not set hasFtpRequest.
         EXPECT_FALSE(r.hasRequest);
         EXPECT_FALSE(r.hasFtpRequest);  // not read without a request
       }},
      {"empty file", "", [](const RequestRecord& r) { EXPECT_FALSE(r.hasRequest); }},
  };
  // Every row rewrites the same file, so a row passes only if each load starts from defaults
  // rather than from the previous row.
  ScratchDir dir;
  for (const RequestCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteWholeFile(dir / "Tolo.ini", c.text);
    c.expect(LoadRequest(dir / "Tolo.ini"));
  }
}

TEST(RequestFile, ThePathKeepsItsCaseAndGetsIni) {
  ScratchDir dir;
  std::filesystem::create_directory(dir / "Zel");
  WriteWholeFile(dir / "Zel/Tolo.ini", "filename=plan\nftpserver=h");
  // RequestFilePath adds the file name Tolo.ini to the given folder.
  EXPECT_EQ(RequestFilePath(dir / "Zel"), dir / "Zel/Tolo.ini");
  RequestRecord r;
  // ReadRequestFile adds ".ini" when the path lacks it.
  EXPECT_TRUE(ReadRequestFile(dir / "Zel/Tolo", r));
  // ReadFtpRequest reads the FTP keys into a record that already holds the request.
  EXPECT_TRUE(ReadFtpRequest(dir / "Zel/Tolo.ini", r));
  // The same path spelled in lower case is not found, and a failed read still clears what the
  // earlier reads filled in.
  EXPECT_FALSE(ReadRequestFile(dir / "zel/tolo.ini", r));
  EXPECT_FALSE(ReadRequestFile(dir / "missing.ini", r));
  // Reading again starts from the defaults.
  EXPECT_TRUE(r.filename.empty());
  EXPECT_FALSE(r.hasRequest);
}

}  // namespace
}  // namespace zel
