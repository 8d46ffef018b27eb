// The outputs of a request: named exactly as asked, pictures at the
// requested size, a failing step reported while the others still run,
// nothing at all for an empty drawing, and the upload of what was written
// to a real FTP server on loopback.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interchange/file_dispatch.h"
#include "interchange/picture/bitmap_export.h"
#include "interchange/picture/picture_decoder.h"
#include "model/dib.h"
#include "model/shape.h"
#include "platform/utf16.h"
#include "sharing/ftp_server_fixture.h"
#include "sharing/ftp_upload.h"
#include "shell/request_export.h"

namespace zel {
namespace {

using testing::FtpServer;
using testing::ReadWholeFile;
using testing::ScratchDir;
using testing::WriteWholeFile;

// A wide rectangle (selected, as shapes read from a file are) and a tall
// one that is not selected.
void FillDrawing(Drawing& d) {
  d.SetPageSize(1480, 2100);
  auto wide = MakeRectangle(RectF{-400, 400, -100, 100});
  wide->setSelected(true);
  d.Add(std::move(wide));
  auto tall = MakeRectangle(RectF{500, 600, -900, 900});
  tall->setSelected(false);
  d.Add(std::move(tall));
}

PixelSize PictureSize(const std::string& path) {
  DibImage image;
  PictureError error;
  if (!LoadPictureFile(path, &image, &error)) return {};
  return {image.header.width, std::abs(image.header.height)};
}

struct Messages {
  std::vector<std::string> seen;
  NoticeHandler handler() {
    return [this](std::u16string_view m) { seen.push_back(ToUtf8(m)); };
  }
};

// What ExportFile says about a format on this build ("" when it writes it).
std::string ExportMessage(const std::string& ext) {
  ScratchDir dir;
  Drawing d;
  FillDrawing(d);
  return ExportFile(d, dir / ("probe" + ext), 0, -1, -1) ? std::string() : ToUtf8(d.LastError());
}

TEST(RequestExport, WritesEveryOutputAsNamed) {
  ScratchDir dir;
  std::filesystem::create_directories(dir / "save");
  std::filesystem::create_directories(dir / "print");
  WriteWholeFile(dir / "save/plan.pdf", "an older file, replaced without a question");
  RequestRecord r;
  r.hasRequest = true;
  r.filename = "plan";
  r.size = 400;
  r.savelocation = dir / "save/";
  r.printlocation = dir / "print/";
  r.filetype = ".PDF";
  Drawing d;
  FillDrawing(d);
  Messages messages;
  const RequestExportResult out = RequestExport(d, 0, r, dir / "Tolo.ftp", messages.handler());
  EXPECT_TRUE(out.ran);
  EXPECT_FALSE(out.upload);

  // The picture: the selected shapes' 800 x 200 at 400 pixels on the longer side.
  EXPECT_EQ(out.jpegPath, dir / "print/plan.jpg");
  const PixelSize jpeg = PictureSize(dir / "print/plan.jpg");
  EXPECT_EQ(jpeg.width, 400);
  EXPECT_EQ(jpeg.height, 100);

  EXPECT_EQ(out.typedPath, dir / "save/plan.pdf");
  Drawing back;
  EXPECT_TRUE(ImportFile(back, dir / "save/plan.pdf"));
  EXPECT_EQ(back.Count(), 2);

  // The metafile, or the writer's own message when this build has none.
  const std::string emfMessage = ExportMessage(".emf");
  if (emfMessage.empty()) {
    EXPECT_EQ(out.emfPath, dir / "save/plan.emf");
    EXPECT_TRUE(std::filesystem::exists(dir / "save/plan.emf"));
    EXPECT_TRUE(messages.seen.empty());
  } else {
    EXPECT_EQ(out.emfPath, "");
    EXPECT_EQ(messages.seen, std::vector<std::string>{emfMessage});
  }
}

TEST(RequestExport, TypedPicturesAndSizes) {
  struct Case {
    const char* name;
    const char* filetype;
    int size;
    int width, height;  // 0: no file, a message instead
  } cases[] = {
      {"bitmap", "BMP", 81, 81, 20},  // 20.25 rounds to 20
      {"jpeg with dot", ".jpg", 10, 10, 3},  // 2.5 rounds away from zero
      {"negative size", "bmp", -5, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    RequestRecord r;
    r.hasRequest = true;
    r.filename = "out";
    r.size = c.size;
    r.savelocation = dir.path() + "/";
    r.filetype = c.filetype;
    Drawing d;
    FillDrawing(d);
    Messages messages;
    const RequestExportResult out = RequestExport(d, 0, r, "", messages.handler());
    const std::string ext = RequestFileType(c.filetype);
    if (c.width == 0) {
      EXPECT_EQ(out.typedPath, "");
      EXPECT_FALSE(std::filesystem::exists(dir / ("out." + ext)));
      EXPECT_FALSE(messages.seen.empty());
      continue;
    }
    EXPECT_EQ(out.typedPath, dir / ("out." + ext));
    const PixelSize size = PictureSize(dir / ("out." + ext));
    EXPECT_EQ(size.width, c.width);
    EXPECT_EQ(size.height, c.height);
  }
}

TEST(RequestExport, NumbersOutOfRangeAreNamedBeforeTheOutputs) {
  ScratchDir dir;
  WriteWholeFile(dir / "Tolo.ini", "filename=plan\nsize=4294967297\nprintlocation=" + dir.path() + "/\n");
  const RequestRecord r = LoadRequest(dir / "Tolo.ini");
  Drawing d;
  FillDrawing(d);
  Messages messages;
  EXPECT_TRUE(RequestExport(d, 0, r, "", messages.handler()).ran);
  ASSERT_FALSE(messages.seen.empty());
  EXPECT_EQ(messages.seen.front(), "Request file: size=4294967297 is out of range; 0 taken");
}

TEST(RequestExport, NothingForADrawingWithoutExtent) {
  ScratchDir dir;
  RequestRecord r;
  r.hasRequest = true;
  r.filename = "plan";
  r.size = 100;
  r.savelocation = r.printlocation = dir.path() + "/";
  r.filetype = "pdf";
  r.hasFtpRequest = true;
  r.ftpserver = "127.0.0.1";
  Drawing empty;
  Messages messages;
  EXPECT_FALSE(RequestExport(empty, 0, r, dir / "Tolo.ftp", messages.handler()).ran);
  Drawing line;
  line.Add(MakeRectangle(RectF{-100, 100, 50, 50}));  // no height
  EXPECT_FALSE(RequestExport(line, 0, r, dir / "Tolo.ftp", messages.handler()).upload);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  EXPECT_TRUE(messages.seen.empty());
}

TEST(RequestExport, UploadsWhatWasWritten) {
  FtpServer server;
  const int port = server.Start();
  ASSERT_GT(port, 0);
  std::filesystem::create_directory(server.root() + "/in");
  ScratchDir dir;
  RequestRecord r;
  r.hasRequest = true;
  r.filename = "plan";
  r.size = 200;
  r.printlocation = dir.path() + "/";
  r.hasFtpRequest = true;
  r.ftpserver = "ftp://127.0.0.1:" + std::to_string(port) + "/ignored/path";
  r.username = "zel";
  r.password = "secret";
  r.ftplocation = "in/";
  Drawing d;
  FillDrawing(d);
  // Nobody can be asked: clear text only with the request's own key, and
  // "ftps://" or its TLS key allows nothing but TLS.
  EXPECT_EQ(RequestExport(d, 0, r, dir / "Tolo.ftp", {}).job.clearText, ClearTextChoice::kRefuse);
  RequestRecord secure = r;
  secure.ftpserver = "ftps://127.0.0.1";
  EXPECT_TRUE(RequestExport(d, 0, secure, dir / "Tolo.ftp", {}).job.requireTls);
  secure = r;
  secure.ftptls = true;
  EXPECT_TRUE(RequestExport(d, 0, secure, dir / "Tolo.ftp", {}).job.requireTls);
  EXPECT_FALSE(RequestExport(d, 0, r, dir / "Tolo.ftp", {}).job.requireTls);
  r.ftpcleartext = true;
  RequestExportResult out = RequestExport(d, 0, r, dir / "Tolo.ftp", {});
  ASSERT_TRUE(out.upload);
  EXPECT_EQ(out.job.clearText, ClearTextChoice::kAllow);
  EXPECT_EQ(out.job.server, "127.0.0.1");
  EXPECT_EQ(out.job.first.localPath, "");  // no save folder: no metafile
  EXPECT_EQ(out.job.second.remoteName, "in/plan.jpg");
  EXPECT_EQ(out.job.port, port);
  testing::QuietScreen screen;
  FtpUpload upload(out.job, screen);
  EXPECT_TRUE(upload.Run()) << upload.detail();
  EXPECT_EQ(server.Stored("in/plan.jpg"), ReadWholeFile(dir / "plan.jpg"));
  EXPECT_EQ(ReadWholeFile(dir / "Tolo.ftp"), "&ftp=true");
}

}  // namespace
}  // namespace zel
