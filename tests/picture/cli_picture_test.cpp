// Pictures through the command line: zel --export reads and writes them,
// with --size and --antialias; failures exit 1 with the message and leave
// the output file alone.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/picture/bmp_builder.h"
#include "tests/picture/magick.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

// The zel executable of the same build: <build>/app/zel beside <build>/tests/.
std::string Zel() {
  // The running test binary's path; going up two levels assumes it sits directly in <build>/tests,
  // so moving the test binary deeper would point this at a wrong zel.
  const fs::path self = fs::read_symlink("/proc/self/exe");
  return (self.parent_path().parent_path() / "app" / "zel").string();
}

// status stays -1 when popen fails or zel does not exit normally, so no expected exit code can
// match by accident.
struct Result {
  int status = -1;
  std::string output;  // standard output and error
};

// Runs zel through the shell, so callers must quote every path with Q. 2>&1 folds error output
// into Result::output, which lets the failure test compare zel's messages exactly.
Result RunZel(const std::string& args) {
  EXPECT_TRUE(fs::exists(Zel())) << Zel() << " is not built";
  Result r;
  std::FILE* p = ::popen((test::ShellQuote(Zel()) + " " + args + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) r.output.append(buffer, n);
  const int status = ::pclose(p);
  // WEXITSTATUS only means something after a normal exit; a death by signal is reported as -1.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string Q(const std::string& s) { return test::ShellQuote(s); }

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Binary read of the whole file. A missing file gives an empty string because the stream fails.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class CliPicture : public ::testing::Test {
 protected:
  // Each test gets a fresh 300 x 200 input. The 3:2 shape drives the derived sizes below, such as
  // 100000 x 66667 for --size 100000.
  void SetUp() override {
    test::BmpSpec spec;
    spec.width = 300;
    spec.height = 200;
    ASSERT_TRUE(test::WriteFileBytes(folder_.File("in.bmp"), test::BuildBmp(spec)));
  }
  std::string File(const std::string& name) const { return folder_.File(name); }
  test::TempFolder folder_;
};

TEST_F(CliPicture, PictureToDocumentToPictures) {
  ZEL_REQUIRE_IMAGEMAGICK();
  Result r = RunZel("--export " + Q(File("doc.pdf")) + " " + Q(File("in.bmp")));
  ASSERT_EQ(r.status, 0) << r.output;
  r = RunZel("--info " + Q(File("doc.pdf")));
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("\"kind\":\"image\""), std::string::npos) << r.output;
  // The info output is matched as raw text, so the key order and spacing are part of what is
  // tested.
  EXPECT_NE(r.output.find("\"pixels\":{\"width\":220,\"height\":146}"), std::string::npos) << r.output;

  // The page's content is 220 x 146 screen pixels: written at that size.
  for (const char* name : {"out.jpg", "out.png", "out.bmp"}) {
    r = RunZel("--export " + Q(File(name)) + " " + Q(File("doc.pdf")));
    ASSERT_EQ(r.status, 0) << name << ": " << r.output;
    const std::string id = test::MagickIdentify(File(name));
    EXPECT_NE(id.find(" 220 146"), std::string::npos) << name << ": " << id;
  }
  // --size: the longer side; --antialias smooths.
  r = RunZel("--export " + Q(File("big.png")) + " --size 600 --antialias " + Q(File("doc.pdf")));
  ASSERT_EQ(r.status, 0) << r.output;
  // --size sets the longer side and the other follows the page's ratio: 600 * 146 / 220 = 398.2,
  // written as 398.
  EXPECT_EQ(test::MagickIdentify(File("big.png")), "PNG 600 398");
  r = RunZel("--export " + Q(File("sharp.png")) + " --size 600 " + Q(File("doc.pdf")));
  ASSERT_EQ(r.status, 0) << r.output;
  // Both pictures have the same size, so only the pixel bytes can tell antialiasing apart.
  EXPECT_NE(ReadText(File("big.png")), ReadText(File("sharp.png")));

  // A picture straight to a picture; --size also keeps more of the input.
  r = RunZel("--export " + Q(File("copy.png")) + " --size 300 " + Q(File("in.bmp")));
  ASSERT_EQ(r.status, 0) << r.output;
  // --size 300 equals the input's own width, so all 300 x 200 pixels survive.
  EXPECT_EQ(test::MagickIdentify(File("copy.png")), "PNG 300 200");
  // ".jpeg" is written under ".jpg".
  r = RunZel("--export " + Q(File("photo.jpeg")) + " " + Q(File("in.bmp")));
  ASSERT_EQ(r.status, 0) << r.output;
  // The file exists under the .jpg name; photo.jpeg itself is not checked.
  EXPECT_TRUE(fs::exists(File("photo.jpg")));
}

TEST_F(CliPicture, FailuresExitOneAndLeaveTheOutputAlone) {
  // Known contents checked at the end prove that no failing case wrote to an output.
  std::ofstream(File("out.jpg")) << "precious";
  std::ofstream(File("out.pdf")) << "precious";
  // Only the PNG signature and two zero bytes: recognised as PNG, then found cut short.
  ASSERT_TRUE(test::WriteFileBytes(File("cut.png"), {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0}));
  // A picture one pixel tall: asked for 65501 pixels wide, within the pixel
  // cap but beyond what JPEG can hold.
  test::BmpSpec thin;
  // 65501 wide gives about 298 rows, so 65501 * 298 = 19519298 pixels. That is under the 67108864
  // cap, so the JPEG writer's own limit is what fails.
  thin.width = 220;
  thin.height = 1;
  ASSERT_TRUE(test::WriteFileBytes(File("thin.bmp"), test::BuildBmp(thin)));
  struct Case {
    std::string args;
    std::string message;
  };
  const Case cases[] = {
      {"--export " + Q(File("out.pdf")) + " " + Q(File("cut.png")), "zel: " + File("cut.png") + ": The picture file is damaged or incomplete.\n"},
      {"--export " + Q(File("out.pdf")) + " " + Q(File("none.gif")), "zel: " + File("none.gif") + ": Failed to open file!\n"},
      {"--export " + Q(File("out.jpg")) + " --size 65501 " + Q(File("thin.bmp")),
       "zel: " + File("out.jpg") + ": The picture could not be written as JPEG: Maximum supported image dimension is 65500 pixels.\n"},
      {"--export " + Q(File("out.jpg")) + " --size 100000 " + Q(File("in.bmp")),
       "zel: " + File("out.jpg") + ": The picture would be 100000 x 66667 pixels; at most 67108864 pixels can be exported.\n"},
      {"--export " + Q(File("out.jpg")) + " --size 0 " + Q(File("in.bmp")),
       "zel: --size needs a number of pixels of 1 or more\n"},
      {"--export " + Q(File("out.jpg")) + " --size", "zel: --size needs a number of pixels\n"},
      {"--export " + Q(File("out.jpg")) + " --page 2 " + Q(File("in.bmp")), "zel: " + File("out.jpg") + ": The drawing has no such page.\n"},
  };
  for (const Case& c : cases) {
    const Result r = RunZel(c.args);
    // Exit status and full output are both exact, so any extra line or warning fails the case.
    EXPECT_EQ(r.status, 1) << c.args;
    EXPECT_EQ(r.output, c.message) << c.args;
  }
  // Every case targets out.jpg or out.pdf, so these two checks cover all seven cases.
  EXPECT_EQ(ReadText(File("out.jpg")), "precious");
  EXPECT_EQ(ReadText(File("out.pdf")), "precious");
}

}  // namespace
}  // namespace zel
