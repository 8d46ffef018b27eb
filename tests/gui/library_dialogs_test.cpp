// The symbol library on a real X server (Xvfb), driven with xdotool: the
// first run seeds the starter library; "Send to Library..." stores the
// selected shape (a store that fails is reported and the dialog stays
// open for another name); "Library" inserts it again; the saved drawing
// holds the original and the inserted copy of the same size.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "docformat/pdf_writer.h"
#include "gui/x_server_fixture.h"
#include "model/shape.h"

namespace zel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ShapeField;
using testing::Spawn;
using testing::Spawned;

class LibraryDialogsTest : public testing::XServerTest {
 protected:
  LibraryDialogsTest() : XServerTest("/tmp/zel-library-XXXXXX") {}

  // Waits up to 20 s for the path to exist.
  static bool WaitForFile(const std::string& path) {
    for (auto end = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(100ms)) {
      if (fs::exists(path)) return true;
    }
    return false;
  }
  void Keys(const std::string& window, std::vector<std::string> keys) {
    std::vector<std::string> argv = {"xdotool", "windowfocus", "--sync", window, "sleep", "0.3"};
    for (std::string& k : keys) {
      argv.insert(argv.end(), {"key", "--clearmodifiers", k, "sleep", "0.4"});
    }
    Tool(argv);
  }
};

TEST_F(LibraryDialogsTest, StoreTheSelectionAndInsertItAgain) {
  if (server_ <= 0) return;
  // One filled box over most of the page: a click in the middle of the
  // fitted view selects it.
  const std::string file = dir_ + "/box.pdf";
  {
    Drawing d;
    d.SetPageSize(1480, 2100);
    auto box = MakeRectangle(RectF{-500, 500, -700, 700});
    box->fillColor = MakeColor(40, 120, 250);
    box->UpdateBounds();
    d.Add(std::move(box));
    ASSERT_TRUE(SavePdf(file, d));
  }
  const std::string library = dir_ + "/home/Library";
  const std::string window = StartEditor({ZEL_PROGRAM, file}, "^box\\.pdf - Orvane Draw 3$");
  ASSERT_FALSE(window.empty());
  // The first run found no library and got the starter library.
  EXPECT_TRUE(fs::exists(library + "/Signs/Exit.ai"));
  EXPECT_TRUE(fs::exists(library + "/Arrows/Arrow up.bmp"));

  Keys(window, {"alt+t", "s"});
  const testing::WindowGeometry frame =
      testing::ParseWindowGeometry(Tool({"xdotool", "getwindowgeometry", "--shell", window}));
  Tool({"xdotool", "mousemove", "--sync", std::to_string(frame.x + frame.width / 2),
        std::to_string(frame.y + frame.height / 2 + 30), "click", "1", "sleep", "0.4"});

  // A name whose file cannot be written (a folder stands there): the
  // replace question, then the writer's message, and the dialog stays.
  fs::create_directories(library + "/Arrows/Blocked.ai");
  Keys(window, {"alt+t", "n"});
  const std::string send = WaitForWindow("^Send to Library$");
  ASSERT_FALSE(send.empty()) << "no Send to Library dialog";
  Tool({"xdotool", "windowfocus", "--sync", send, "sleep", "0.3", "type", "--delay", "20", "Blocked"});
  Keys(send, {"Return"});
  const std::string question = WaitForWindow("^Orvane Draw 3$");
  ASSERT_FALSE(question.empty()) << "no replace question";
  Keys(question, {"Return"});  // Yes
  std::this_thread::sleep_for(500ms);
  const std::string failure = WaitForWindow("^Orvane Draw 3$");
  ASSERT_FALSE(failure.empty()) << "the failed store was not reported";
  Keys(failure, {"Return"});
  std::this_thread::sleep_for(500ms);
  ASSERT_EQ(WaitForWindow("^Send to Library$"), send) << "the dialog closed after a failed store";
  EXPECT_TRUE(fs::is_directory(library + "/Arrows/Blocked.ai"));

  // Another name: stored with its thumbnail, in the first category.
  Keys(send, {"ctrl+a"});
  Tool({"xdotool", "type", "--delay", "20", "AAA box"});
  Keys(send, {"Return"});
  ASSERT_TRUE(WaitForFile(library + "/Arrows/AAA box.ai"));
  EXPECT_TRUE(WaitForFile(library + "/Arrows/AAA box.bmp"));

  // The library opens on that category; the new item sorts first.
  Keys(window, {"alt+t", "i"});
  const std::string dialog = WaitForWindow("^Library$");
  ASSERT_FALSE(dialog.empty()) << "no Library dialog";
  Keys(dialog, {"Home", "Return"});
  std::this_thread::sleep_for(500ms);
  Keys(window, {"ctrl+s"});

  std::string json;
  for (auto end = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < end;
       std::this_thread::sleep_for(200ms)) {
    json = Tool({ZEL_PROGRAM, "--info", file});
    if (json.find("\"index\":1,") != std::string::npos) break;
  }
  ASSERT_NE(json.find("\"index\":1,"), std::string::npos) << "no inserted shape saved: " << json;
  EXPECT_EQ(json.find("\"index\":2,"), std::string::npos) << json;
  EXPECT_EQ(ShapeField(json, 1, "nodes"), 5.0);
  EXPECT_NEAR(ShapeField(json, 1, "xmax") - ShapeField(json, 1, "xmin"), 1000.0, 0.5);
  EXPECT_NEAR(ShapeField(json, 1, "ymax") - ShapeField(json, 1, "ymin"), 1400.0, 0.5);

  const std::optional<int> status = QuitWithCtrlQ();
  ASSERT_TRUE(status.has_value()) << "zel did not end after Ctrl+Q";
  EXPECT_EQ(*status, 0);
}

}  // namespace
}  // namespace zel
