// The Edit and Pages commands on a real X server (Xvfb), used with the
// keyboard and the menus: two shapes drawn, selected, grouped, the group
// undone and redone, deleted and brought back by Ctrl+Z and by Edit > Undo,
// a page added and drawn on, the drawing saved; `zel --info` then shows two
// pages with the group on the first. And the desktop clipboard: what Copy
// puts there another program reads as SVG, and an SVG another program
// copied is pasted. Xvfb, xdotool and xclip are part of the test
// dependencies; a missing one fails the test.
#include <fcntl.h>

#include <cstring>
#include <fstream>

#include <gtest/gtest.h>

#include "docformat/pdf_writer.h"
#include "gui/x_server_fixture.h"
#include "model/drawing.h"
#include "render/page_paint.h"

namespace zel {
namespace {

using namespace std::chrono_literals;
using testing::ReadPpm;
using testing::Screen;
using testing::Spawn;
using testing::Spawned;

class EditCommandsTest : public testing::XServerTest {
 protected:
  EditCommandsTest() : XServerTest("/tmp/zel-edit-XXXXXX") {}

  // Starts the editor on an empty one-page drawing and finds its view: the
  // page is fitted, so the background shows down the view's left edge.
  void OpenEditor() {
    file_ = dir_ + "/drawing.pdf";
    {
      Drawing d;
      d.SetPageSize(1480, 2100);
      ASSERT_TRUE(SavePdf(file_, d));
    }
    window_ = StartEditor({ZEL_PROGRAM, file_}, "^drawing\\.pdf - Orvane Draw 3$");
    ASSERT_FALSE(window_.empty());
    const testing::WindowGeometry frame = Geometry(window_);
    ASSERT_GT(frame.width, 100);
    client_ = WaitForView(frame);
    ASSERT_GT(client_.bottom - client_.top, 100) << "the view never showed; screenshot in " << dir_;
    Focus();
  }

  void Focus() { Tool({"xdotool", "windowfocus", "--sync", window_}); }
  void Keys(const std::vector<std::string>& keys) {
    Focus();
    for (const std::string& k : keys) Tool({"xdotool", "key", "--clearmodifiers", k, "sleep", "0.3"});
  }
  // A menu of the bar by its mnemonic, then an entry by its own.
  void Menu(const std::string& menu, const std::string& entry) { Keys({"alt+" + menu, entry}); }
  void Drag(IntPoint from, IntPoint to) {
    const auto sx = [&](int x) { return std::to_string(client_.left + x); };
    const auto sy = [&](int y) { return std::to_string(client_.top + y); };
    const IntPoint mid{(from.x + to.x) / 2, (from.y + to.y) / 2};
    Tool({"xdotool", "mousemove", "--sync", sx(from.x), sy(from.y), "mousedown", "1", "sleep", "0.1", "mousemove",
          sx(mid.x), sy(mid.y), "sleep", "0.1", "mousemove", sx(to.x), sy(to.y), "sleep", "0.1", "mouseup", "1",
          "sleep", "0.2"});
  }
  // Saves with Ctrl+S and waits until --info shows the pages and shapes.
  std::string SaveAndInfo(const std::string& expect) {
    Keys({"ctrl+s"});
    std::string json;
    for (auto end = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(200ms)) {
      json = Tool({ZEL_PROGRAM, "--info", file_});
      if (json.find(expect) != std::string::npos) break;
    }
    return json;
  }

  std::string file_;
  std::string window_;
  IntRect client_;
};

// The "group" values of the shapes of each page, in order.
std::vector<std::vector<int>> GroupsByPage(const std::string& json) {
  std::vector<std::vector<int>> pages;
  for (size_t at = json.find("{\"shapes\":"); at != std::string::npos; at = json.find("{\"shapes\":", at + 1)) {
    pages.emplace_back();
    const size_t end = json.find("{\"shapes\":", at + 1);
    for (size_t g = json.find("\"group\":", at); g != std::string::npos && g < end; g = json.find("\"group\":", g + 1))
      pages.back().push_back(std::atoi(json.c_str() + g + 8));
  }
  return pages;
}

TEST_F(EditCommandsTest, GroupUndoRedoDeleteAndAPageByKeysAndMenus) {
  if (server_ <= 0) return;
  OpenEditor();
  if (HasFailure()) return;
  Menu("t", "r");
  Drag({300, 120}, {380, 170});
  Menu("t", "e");
  Drag({420, 150}, {500, 260});
  Keys({"ctrl+a", "ctrl+g"});  // select all, group
  Keys({"ctrl+z", "ctrl+y"});  // the group undone and made again
  Keys({"Delete"});
  std::string json = SaveAndInfo("\"shapes\":[]");
  EXPECT_NE(json.find("\"shapes\":[]"), std::string::npos) << "not deleted: " << json;

  Keys({"ctrl+z"});  // the two shapes back, still grouped
  Keys({"ctrl+a", "Delete"});
  Menu("e", "u");  // Edit > Undo
  json = SaveAndInfo("\"index\":1,");
  EXPECT_EQ(GroupsByPage(json), (std::vector<std::vector<int>>{{1, 1}})) << json;

  Menu("p", "a");  // Pages > Add Page
  Menu("t", "r");
  Drag({320, 200}, {400, 300});
  json = SaveAndInfo("\"pageCount\":2");
  EXPECT_NE(json.find("\"pageCount\":2"), std::string::npos) << json;
  EXPECT_EQ(GroupsByPage(json), (std::vector<std::vector<int>>{{1, 1}, {0}})) << json;

  // Going back a page and undoing the rectangle and the page by keys.
  Keys({"Prior", "ctrl+z", "ctrl+z"});
  json = SaveAndInfo("\"pageCount\":1");
  EXPECT_EQ(GroupsByPage(json), (std::vector<std::vector<int>>{{1, 1}})) << json;

  const std::optional<int> status = QuitWithCtrlQ();
  ASSERT_TRUE(status.has_value()) << "zel did not end after Ctrl+Q";
  EXPECT_EQ(*status, 0);
}

TEST_F(EditCommandsTest, CopyIsReadByOtherProgramsAndTheirSvgIsPasted) {
  if (server_ <= 0) return;
  OpenEditor();
  if (HasFailure()) return;
  Menu("t", "r");
  Drag({300, 120}, {380, 170});
  Keys({"ctrl+a", "ctrl+c"});
  std::string svg;
  for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end && svg.empty();
       std::this_thread::sleep_for(200ms)) {
    svg = Tool({"xclip", "-o", "-selection", "clipboard", "-t", "image/svg+xml"});
  }
  EXPECT_NE(svg.find("<svg"), std::string::npos) << svg;
  EXPECT_NE(svg.find("<path"), std::string::npos) << svg;
  const std::string targets = Tool({"xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"});
  EXPECT_NE(targets.find("image/png"), std::string::npos) << targets;

  // Another program copies an SVG drawing of two shapes: Paste takes it.
  const std::string copied = dir_ + "/copied.svg";
  std::ofstream(copied) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100mm\" height=\"50mm\" "
                           "viewBox=\"0 0 100 50\"><rect x=\"5\" y=\"5\" width=\"30\" height=\"20\" fill=\"red\"/>"
                           "<circle cx=\"70\" cy=\"25\" r=\"15\" fill=\"blue\"/></svg>";
  // xclip stays to serve the clipboard until another program takes it over.
  const int devnull = ::open("/dev/null", O_WRONLY);
  const Spawned xclip = Spawn({"xclip", "-selection", "clipboard", "-t", "image/svg+xml", "-i", copied}, Env(), devnull);
  ::close(devnull);
  ASSERT_GE(xclip.pid, 0) << "cannot run xclip: " << std::strerror(xclip.error);
  std::this_thread::sleep_for(500ms);
  Keys({"ctrl+v"});
  const std::string json = SaveAndInfo("\"index\":2,");
  EXPECT_NE(json.find("\"index\":2,"), std::string::npos) << "the copied drawing was not pasted: " << json;
  testing::Stop(xclip.pid);

  const std::optional<int> status = QuitWithCtrlQ();
  ASSERT_TRUE(status.has_value()) << "zel did not end after Ctrl+Q";
  EXPECT_EQ(*status, 0);
}

}  // namespace
}  // namespace zel
