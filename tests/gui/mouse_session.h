// A fixture for window tests that work with the mouse: the editor opened on
// a drawing of one diagonal line (so that the view opens fitted to it), the
// view found on the screen, the same view built headless for the mapping of
// window pixels to drawing units, and the pointer moves the tests share.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "docformat/pdf_writer.h"
#include "gui/x_server_fixture.h"
#include "interchange/file_dispatch.h"
#include "model/drawing.h"
#include "model/shape.h"
#include "model/viewport.h"
#include "view/fake_view_host.h"
#include "view/zel_view.h"

namespace zel::testing {

class MouseSessionTest : public XServerTest {
 protected:
  using XServerTest::XServerTest;

  // Saves the line drawing, starts the editor on it and measures the view;
  // on failure the test has failed and the caller returns.
  void OpenLineDrawing() {
    file_ = dir_ + "/drawing.pdf";
    Drawing d;
    d.SetPageSize(1480, 2100);
    auto line = std::make_unique<Shape>(KindPath);
    line->path()->subPaths.push_back(SubPath{PathNode{{-500, -700}, {-500, -700}, {-500, -700}, 0},
                                             PathNode{{500, 700}, {500, 700}, {500, 700}, 0}});
    line->path()->brushStyle = kBrushNull;
    line->UpdateBounds();
    d.Add(std::move(line));
    ASSERT_TRUE(SavePdf(file_, d));
    window_ = StartEditor({ZEL_PROGRAM, file_}, "^drawing\\.pdf - Orvane Draw 3$");
    ASSERT_FALSE(window_.empty());
    const WindowGeometry frame = Geometry(window_);
    ASSERT_GT(frame.width, 100);
    // The view lies between the bars along the top and the toolbar along
    // the bottom; the fitted page leaves the background down its left edge.
    client_ = WaitForView(frame);
    ASSERT_GT(client_.bottom - client_.top, 100) << "the view never showed; screenshot in " << dir_;

    MemorySettings store;
    FakeViewHost host;
    host.client = {0, 0, client_.right - client_.left, client_.bottom - client_.top};
    FakeDocument doc;
    ASSERT_TRUE(ImportFile(doc.drawing(), file_));
    int32_t unit = 2;
    CZelView view(host, store, unit);
    host.OpenView(view, doc);
    vp_ = view.viewport();
  }

  std::string X(int x) const { return std::to_string(client_.left + x); }
  std::string Y(int y) const { return std::to_string(client_.top + y); }

  // "mousemove --sync" waits for the pointer to move, so the pointer first
  // steps beside the place: it may already be there.
  void MoveTo(IntPoint p) { Tool({"xdotool", "mousemove", X(p.x + 1), Y(p.y + 1), "mousemove", "--sync", X(p.x), Y(p.y)}); }
  void Drag(IntPoint from, IntPoint to) {
    const IntPoint mid{(from.x + to.x) / 2, (from.y + to.y) / 2};
    MoveTo(from);
    Tool({"xdotool", "mousedown", "1", "sleep", "0.1", "mousemove", X(mid.x), Y(mid.y), "sleep", "0.1", "mousemove",
          X(to.x), Y(to.y), "sleep", "0.1", "mouseup", "1", "sleep", "0.3"});
  }
  void Tap(IntPoint p) {
    MoveTo(p);
    Tool({"xdotool", "click", "1", "sleep", "0.3"});
  }
  // A tool of the Tools menu, by its underlined letter.
  void PickTool(const char* mnemonic) {
    Tool({"xdotool", "windowfocus", "--sync", window_});
    Tool({"xdotool", "key", "--clearmodifiers", "alt+t", "sleep", "0.3", "key", mnemonic, "sleep", "0.3"});
  }
  // Ctrl+S, then `zel --info` of the file once it lists shape `index`
  // (empty after 20 s).
  std::string SaveAndInfoWith(int index) {
    using namespace std::chrono_literals;
    Tool({"xdotool", "key", "--clearmodifiers", "ctrl+s"});
    const std::string wanted = "\"index\":" + std::to_string(index) + ",";
    for (auto end = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(200ms)) {
      const std::string json = Tool({ZEL_PROGRAM, "--info", file_});
      if (json.find(wanted) != std::string::npos) return json;
      if (HasFailure()) break;
    }
    return std::string();
  }
  // One screen pixel in drawing units, with a little room for rounding.
  float Pixel() const { return 1.01f / vp_.getScale(); }

  std::string file_;
  std::string window_;
  IntRect client_;
  Viewport vp_;
};

}  // namespace zel::testing
