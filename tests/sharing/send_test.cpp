// The send sheet's logic: the proposed name and type, the temporary file's
// name, the checks of OK, the mail program started with one argument per
// value (a recorder program stands in for it), and the FTP send to a real
// server on loopback.
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "interchange/file_dispatch.h"
#include "interchange/picture/bitmap_export.h"
#include "model/shape.h"
#include "platform/utf16.h"
#include "sharing/ftp_address.h"
#include "sharing/ftp_server_fixture.h"
#include "sharing/mail_handoff.h"
#include "sharing/send_plan.h"
#include "view/fake_view_host.h"

namespace zel {
namespace {

using namespace std::chrono_literals;
using testing::FtpServer;
using testing::MemorySettings;
using testing::ReadWholeFile;
using testing::ScratchDir;
using testing::WriteWholeFile;

// Each row gives a document path and the expected proposal. The extension is matched without
// regard to case ("logo.Ai" gives 1, "map.SVG" gives 8). Only the last extension is cut off
// ("archive.tar.plt" gives "archive.tar"). A missing or unknown extension gives type 0. An empty
// path, or one that ends in a separator, gives "Untitled". Backslash paths are split like slash
// paths.
TEST(SendSheet, ProposesTheDocumentsNameAndType) {
  struct Case {
    const char* path;
    const char* name;
    int type;
  } cases[] = {
      {"", "Untitled", 0},
      {"/work/site.dxf", "site", 2},
      {"C:\\plans\\logo.Ai", "logo", 1},
      {"/work/notes", "notes", 0},
      {"/work/archive.tar.plt", "archive.tar", 5},
      {"/work/odd.xyz", "odd", 0},
      {"/work/dir/", "Untitled", 0},
      {"/work/map.SVG", "map", 8},
  };
  for (const Case& c : cases) {
    // Names the failing row's path in the test output, since every row runs the same two checks.
    SCOPED_TRACE(c.path);
    const SendProposal p = ProposeSend(c.path);
    EXPECT_EQ(p.name, c.name);
    EXPECT_EQ(p.typeIndex, c.type);
  }
}

TEST(SendSheet, TheTemporaryNameAndTheChecks) {
  // SendFileName drops any directory part, under either separator, and replaces or adds the type's
  // extension: "plan.old" with type 0 becomes "plan.pdf". It returns empty when no base name is
  // left, as after a trailing slash or with a name that starts with a dot.
  EXPECT_EQ(SendFileName("plan.old", 0), "plan.pdf");
  EXPECT_EQ(SendFileName("a/b\\plan", 7), "plan.jpg");
  EXPECT_EQ(SendFileName("folder/", 0), "");
  EXPECT_EQ(SendFileName(".hidden", 0), "");
  EXPECT_EQ(SendExtension(4), "wmf");
  EXPECT_EQ(SendFileName("map", 8), "map.svg");

  FtpAccount a{u"ftp://127.0.0.1/pub/x", u"pub/drawings", u"zel", u"secret", 21};
  const FtpAccount used = UsableAccount(a);
  EXPECT_EQ(used.server, u"127.0.0.1");
  EXPECT_EQ(used.folder, u"/pub/drawings/");
  EXPECT_EQ(used.port, 21u);
  EXPECT_FALSE(used.secure);
  // "ftps://" or the ticked box: TLS or nothing.
  const FtpAccount ftps = UsableAccount({u"FTPS://h:990/x", u"", u"", u"", 21});
  // The scheme is read without regard to case. A port written in the address (990) wins over the
  // field (21), and the ftps scheme alone sets secure.
  EXPECT_EQ(ftps.server, u"h");
  EXPECT_EQ(ftps.port, 990u);
  EXPECT_TRUE(ftps.secure);
  FtpAccount ticked = a;
  ticked.secure = true;
  EXPECT_TRUE(UsableAccount(ticked).secure);
  EXPECT_EQ(UsableAccount({u"ftp://h:2121", u"", u"", u"", 21}).port, 2121u);
  // Backslashes in the folder become slashes, and a backslash in the server ends the host name.
  EXPECT_EQ(UsableAccount({u"host\\share", u"\\in\\", u"", u"", 21}).folder, u"/in/");
  EXPECT_EQ(UsableAccount({u"host\\share", u"", u"", u"", 21}).server, u"host");
  // Surrounding spaces and a leading "//" are dropped, and the host keeps its case. A bracketed
  // IPv6 address may carry a port, but a bare "::1" is not split at its colons. An empty port or
  // one past 65535 (99999) falls back to the default passed in, 21.
  struct Server {
    const char* typed;
    const char* host;
    int port;
  } servers[] = {
      {" ftp://Host:2121/pub ", "Host", 2121}, {"[::1]:2100", "::1", 2100}, {"::1", "::1", 21},
      {"host:99999", "host", 21},              {"host:", "host", 21},       {"//host", "host", 21},
  };
  for (const Server& s : servers) {
    EXPECT_EQ(FtpHostOf(s.typed), s.host) << s.typed;
    EXPECT_EQ(FtpPortOf(s.typed, 21), s.port) << s.typed;
  }

  // CheckSend returns an empty string when the send may go on, otherwise the message for the first
  // missing value. Mail needs only a file name, so an empty account passes. FTP checks the server,
  // then the username, then the port, where 0 counts as missing: row 100 has a user but no server
  // and gets the server message.
  EXPECT_EQ(CheckSend(SendMode::kMail, "", a), kEnterFilename);
  EXPECT_EQ(CheckSend(SendMode::kMail, "p.pdf", {}), u"");
  EXPECT_EQ(CheckSend(SendMode::kFtp, "p.pdf", {u"", u"", u"u", u"", 21}), kEnterServer);
  EXPECT_EQ(CheckSend(SendMode::kFtp, "p.pdf", {u"h", u"", u"", u"", 21}), kEnterUsername);
  EXPECT_EQ(CheckSend(SendMode::kFtp, "p.pdf", {u"h", u"", u"u", u"", 0}), kEnterPort);
  EXPECT_EQ(CheckSend(SendMode::kFtp, "p.pdf", a), u"");
}

// Writes through the real writers; records messages and uploads.
class DrawingHost final : public SendHost {
 public:
  explicit DrawingHost(Drawing& d) : drawing_(d) {}
  // Writes page 0 at the writer's own size (-1, -1). On failure it passes the drawing's last error
  // to ShowMessage, so the messages list shows it.
  bool WriteDrawingCopy(const std::string& path) override {
    if (ExportFile(drawing_, path, 0, -1, -1)) return true;
    ShowMessage(drawing_.LastError());
    return false;
  }
  // Returns false without a message. The "Failed to save file!" expected in the failure test
  // therefore reaches ShowMessage from Send, not from here.
  bool WritePicture(const std::string& path) override {
    return ExportBitmap(drawing_, path, 0, 640, 640, false, false);
  }
  void ShowMessage(std::u16string_view text) override { messages.push_back(ToUtf8(text)); }
  // Every job is recorded as Send built it. Only with a nonzero port does a real upload run, on a
  // copy of the job aimed at the test server's port and allowed clear text. The recorded job
  // therefore keeps port 2121 and kAsk while the bytes go to loopback.
  void Upload(const FtpUploadJob& job) override {
    jobs.push_back(job);
    if (port) {
      FtpUploadJob local = job;
      local.port = port;
      // The test server speaks clear text only.
      local.clearText = ClearTextChoice::kAllow;
      testing::QuietScreen screen;
      FtpUpload run(local, screen);
      uploaded = run.Run();
    }
  }
  std::vector<std::string> messages;
  std::vector<FtpUploadJob> jobs;
  // 0 means record the job only; the FTP test sets the server's port.
  int port = 0;
  bool uploaded = false;

 private:
  Drawing& drawing_;
};

// An empty page makes no picture, so sends need at least this one rectangle to write anything.
void OneRectangle(Drawing& d) {
  d.SetPageSize(1480, 2100);
  d.Add(MakeRectangle(RectF{-300, 300, -200, 200}));
}

// Arguments of the last run of the recorder, one per NUL.
std::vector<std::string> WaitForRecord(const std::string& path) {
  // Polls up to 250 times at 20 ms, about 5 s, for the marker the recorder touches after writing
  // its arguments. On timeout it reads whatever the file holds.
  for (int i = 0; i < 250 && !std::filesystem::exists(path + ".done"); ++i) std::this_thread::sleep_for(20ms);
  std::vector<std::string> args;
  const std::string bytes = ReadWholeFile(path);
  size_t start = 0;
  // Each argument ends with one NUL, so each piece between NULs is one argument and nothing
  // follows the last.
  for (size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
    args.push_back(bytes.substr(start, end - start));
  return args;
}

class MailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The path holds a space, so a launcher that split the program path would not find it.
    recorder_ = dir_ / "mail recorder";
    // The script writes each argument followed by a NUL to "<script>.args", then touches
    // "<script>.args.done". chmod makes it executable, and the variable points the mail launcher
    // at it.
    WriteWholeFile(recorder_,
                   "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$0.args\"\ntouch \"$0.args.done\"\n");
    ::chmod(recorder_.c_str(), 0755);
    ::setenv("ZEL_MAIL_PROGRAM", recorder_.c_str(), 1);
    // The send place's temporary folder; copies for mail are written here.
    std::filesystem::create_directory(dir_ / "Temp");
  }
  // Unset so a later test never starts the recorder.
  void TearDown() override { ::unsetenv("ZEL_MAIL_PROGRAM"); }
  std::vector<std::string> Record() {
    const std::vector<std::string> args = WaitForRecord(recorder_ + ".args");
    // Removing the marker makes the next WaitForRecord wait for a new run instead of returning the
    // previous arguments at once.
    std::filesystem::remove(recorder_ + ".args.done");
    return args;
  }

  ScratchDir dir_;
  std::string recorder_;
  MemorySettings settings_;
};

TEST_F(MailTest, EachValueIsOneArgumentWhateverItHolds) {
  Drawing d;
  OneRectangle(d);
  DrawingHost host(d);
  const SendPlace place{dir_ / "Temp/", dir_ / "Tolo.ftp"};
  // The name holds double quotes, single quotes and a command substitution. Type 0 adds ".pdf",
  // since the name has no extension.
  const std::string name = SendFileName("my \"best\" $(touch PWNED) 'plan'", 0);
  ASSERT_TRUE(Send(SendMode::kMail, name, {}, place, settings_, host));
  const std::string path = dir_ / ("Temp/" + name);
  // The exact argument list: each option and each value is one argument, and the attachment is the
  // full path of the temporary copy.
  EXPECT_EQ(Record(), (std::vector<std::string>{"--subject", name, "--body", "Attachment: " + name, "--attach", path}));
  EXPECT_TRUE(host.messages.empty());
  Drawing back;
  EXPECT_TRUE(ImportFile(back, path));
  // The relative path checks the working directory: the substitution in the name never ran.
  EXPECT_FALSE(std::filesystem::exists("PWNED"));
  // The saved name lets the next Send find and delete this copy.
  EXPECT_EQ(LoadLastTempFile(settings_), Utf16FromUtf8(name));

  // The next send first deletes the file of the last one.
  ASSERT_TRUE(Send(SendMode::kMail, "plan.pdf", {}, place, settings_, host));
  Record();
  // The first copy is gone, even though the next send used another name.
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "Temp/plan.pdf"));

  // An SVG copy is a drawing that reads back with its rectangle.
  ASSERT_TRUE(Send(SendMode::kMail, SendFileName("plan", 8), {}, place, settings_, host));
  Record();
  Drawing svg;
  ASSERT_TRUE(ImportFile(svg, dir_ / "Temp/plan.svg"));
  EXPECT_EQ(svg.Count(), 1);

  // A recipient is one more argument, after the options.
  std::string error;
  // The recipient's quote and angle brackets reach the program unchanged, as the last argument.
  ASSERT_TRUE(HandToMail({"Ann O'Neil <ann@example.org>", "s", "b", "/x y"}, &error)) << error;
  EXPECT_EQ(Record().back(), "Ann O'Neil <ann@example.org>");
}

TEST_F(MailTest, FailuresAreReportedAndNothingIsHandedOn) {
  Drawing empty;
  empty.SetPageSize(1480, 2100);
  DrawingHost host(empty);
  const SendPlace place{dir_ / "Temp/", dir_ / "Tolo.ftp"};
  // An empty page makes no picture.
  EXPECT_FALSE(Send(SendMode::kMail, "plan.jpg", {}, place, settings_, host));
  EXPECT_EQ(host.messages, std::vector<std::string>{"Failed to save file!"});
  EXPECT_FALSE(std::filesystem::exists(recorder_ + ".args"));

  // A mail program that cannot be started is reported.
  Drawing d;
  OneRectangle(d);
  DrawingHost drawn(d);
  ::setenv("ZEL_MAIL_PROGRAM", (dir_ / "no such program").c_str(), 1);
  EXPECT_FALSE(Send(SendMode::kMail, "plan.pdf", {}, place, settings_, drawn));
  ASSERT_EQ(drawn.messages.size(), 1u);
  EXPECT_NE(drawn.messages[0].find("mail program could not be started"), std::string::npos) << drawn.messages[0];
  // After the failed start the temporary copy is removed, so nothing is left in Temp.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Temp/plan.pdf"));
}

TEST(SendFtp, UploadsIntoTheFolderAndDeletesTheCopy) {
  FtpServer server;
  const int port = server.Start();
  ASSERT_GT(port, 0);
  // The target folder exists on the server before the upload.
  std::filesystem::create_directories(server.root() + "/pub/drawings");
  ScratchDir dir;
  MemorySettings settings;
  Drawing d;
  OneRectangle(d);
  DrawingHost host(d);
  host.port = port;
  // The "/ignored" path of the server is dropped, the backslash folder becomes "/pub/drawings/",
  // and 2121 is what the job carries. The host sends to the fixture's port.
  const FtpAccount account{u"ftp://127.0.0.1/ignored", u"pub\\drawings", u"zel", u"secret", 2121};
  ASSERT_TRUE(Send(SendMode::kFtp, "plan.pdf", account, {dir / "Temp/", dir / "Tolo.ftp"}, settings, host));
  ASSERT_EQ(host.jobs.size(), 1u);
  EXPECT_EQ(host.jobs[0].server, "127.0.0.1");
  EXPECT_EQ(host.jobs[0].port, 2121);
  EXPECT_EQ(host.jobs[0].first.remoteName, "/pub/drawings/plan.pdf");
  EXPECT_FALSE(host.jobs[0].requireTls);
  // Not secure, so TLS is not required and clear text is left to ask. Only the host's copy allows
  // it.
  EXPECT_EQ(host.jobs[0].clearText, ClearTextChoice::kAsk);
  EXPECT_TRUE(host.uploaded);
  Drawing back;
  EXPECT_TRUE(ImportFile(back, server.root() + "/pub/drawings/plan.pdf"));
  EXPECT_EQ(back.Count(), 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "Temp/plan.pdf"));
  // The place's second file receives this text after an FTP send.
  EXPECT_EQ(ReadWholeFile(dir / "Tolo.ftp"), "&ftp=true");
}

}  // namespace
}  // namespace zel
