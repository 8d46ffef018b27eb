// Every drawing command of the view, driven through the recording host: a
// table of commands in given states, each row with the enable and check
// state before and after, what the command did to the drawing and the
// selection, and, for a command that changed the drawing, its one undo step
// (undo gives the drawing back, redo the change and the very same record).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/byte_stream.h"
#include "model/drawing.h"
#include "model/shape.h"
#include "view/command_ids.h"
#include "view/fake_view_host.h"
#include "view/zel_view.h"

namespace zel {
namespace {

using testing::FakeDocument;
using testing::FakeViewHost;
using testing::MemorySettings;

// A view on a one-to-one viewport: pixel (x, y) shows drawing point
// (x - 120, y - 134).
struct Bench {
  // Drawing point (0, 0) is pinned to pixel (120, 134) at scale 1 after OpenView, so these values
  // replace whatever the view set up on opening. The pending invalidation count is then set to one
  // before PaintUntilSettled, so every row starts from a painted view.
  Bench() {
    view = std::make_unique<CZelView>(host, store, unit);
    host.OpenView(*view, doc);
    view->viewport().setOrigin(0.0f, 0.0f, 120, 134);
    view->viewport().setScale(1.0f);
    host.invalidations = 1;
    host.PaintUntilSettled(*view);
  }
  Drawing& d() { return doc.drawing(); }
  Shape& shape(int i) { return *d().GetShape(i); }
  // Subtracts 120 from x and 134 from y; the brace order is x0, x1, y0, y1, the same order
  // FilledRect in the other test uses. Example: Box(20, 20, 60, 40) spans x -100..-60 and y
  // -114..-94.
  static RectF Box(int x0, int y0, int x1, int y1) {
    return RectF{float(x0 - 120), float(x1 - 120), float(y0 - 134), float(y1 - 134)};
  }
  // Page and group are written and the selection flag cleared before UpdateBounds and the
  // hand-over to the drawing. The returned index Count() - 1 is the new shape's only as long as
  // Drawing::Add appends.
  int Add(std::unique_ptr<Shape> s, int page = 0, int group = 0) {
    s->pageIndex = page;
    s->groupId = group;
    s->setSelected(false);
    s->UpdateBounds();
    d().Add(std::move(s));
    return d().Count() - 1;
  }
  int Rect(int x0, int y0, int x1, int y1, int page = 0, int group = 0) {
    return Add(MakeRectangle(Box(x0, y0, x1, y1)), page, group);
  }
  // A path of two rectangles.
  int TwoContours() {
    // The second rectangle's first subpath is appended to the first path, giving one shape with
    // two contours. Add calls UpdateBounds afterwards, so the bounds cover both contours.
    auto s = MakeRectangle(Box(20, 20, 60, 40));
    auto other = MakeRectangle(Box(80, 20, 120, 40));
    s->path()->subPaths.push_back(other->path()->subPaths.front());
    return Add(std::move(s));
  }
  // The anchor is converted from pixels like Box, and the corner starts equal to the anchor. The
  // text is 40 units high, with the given style bits, alignment and angle.
  int Text(std::u16string text, int x, int y, uint32_t bits = 0, int32_t alignment = kAlignLeft, float angle = 0) {
    auto s = std::make_unique<Shape>(KindText);
    TextContent* t = s->text();
    t->text = std::move(text);
    t->faceName = u"DejaVu Sans";
    t->size = 40.0f;
    t->anchor = PointF{float(x - 120), float(y - 134)};
    t->corner = t->anchor;
    t->styleBits = bits;
    t->alignment = alignment;
    t->angle = angle;
    return Add(std::move(s));
  }
  // The select tool is activated first, then the selection list is overwritten directly, and
  // ResyncSelection lets the view catch up with that assignment.
  void Select(Selection s) {
    view->OnCommand(cmd::kToolSelect);
    view->selection() = std::move(s);
    view->ResyncSelection();
  }
  // Fails the current row if the view has no update rule for the id, and returns the enabled and
  // checked state the rule reports.
  CommandUi Ui(int id) {
    CommandUi ui;
    EXPECT_TRUE(view->OnUpdateCommand(id, ui)) << "no update rule for " << id;
    return ui;
  }
  // The drawing as bytes: page count and every shape's record.
  std::vector<uint8_t> Snapshot() {
    ByteWriter w;
    w.I32(d().PageCount());
    for (int i = 0; i < d().Count(); ++i) d().GetShape(i)->Clone()->Write(w);
    return w.bytes();
  }

  // Declaration order matters: the view is declared last, so it is destroyed first, while the
  // host, settings store, unit and document it was built on are still alive.
  MemorySettings store;
  FakeViewHost host;
  int32_t unit = 0;
  FakeDocument doc;
  std::unique_ptr<CZelView> view;
  // Holds a shape's bounds from before the command, for rows that compare against the old
  // geometry.
  RectF remembered;
};

struct Row {
  const char* name;
  int command;
  // May be null; RunRows then starts from the empty drawing Bench made.
  std::function<void(Bench&)> arrange;
  CommandUi before;  // enabled, checked
  bool changes;      // the drawing changes, as one undo step
  // May be null, when the enable state and the snapshot and undo checks are all the row asserts.
  std::function<void(Bench&)> check;
  CommandUi after;
};

// CommandUi is {enabled, checked}: kOn is enabled and unchecked, kOff disabled, kChecked enabled
// and checked.
constexpr CommandUi kOn{true, false};
constexpr CommandUi kOff{false, false};
constexpr CommandUi kChecked{true, true};

// In drawing units the first box spans x -100..-60, y -114..-94 and the second x -20..20, y
// -34..26; the align rows' numbers come from these.
void TwoRects(Bench& b) {
  b.Rect(20, 20, 60, 40);
  b.Rect(100, 100, 140, 160);
}
void TwoRectsSelected(Bench& b) {
  TwoRects(b);
  b.Select({0, 1});
}
void ExpectSelection(Bench& b, Selection s) { EXPECT_EQ(b.view->selection(), s); }
void ExpectCount(Bench& b, int n) { EXPECT_EQ(b.d().Count(), n); }

std::vector<Row> EditRows() {
  // The align rows' expectations, worked from TwoRects: the selection spans x -100..20 and y
  // -114..26. So Left gives xmin -100, Right xmax 20, Center xmin+xmax = 2 × -40 = -80, Top ymin
  // -114, Middle ymin+ymax = 2 × -44 = -88, Bottom ymax 26. Rows whose before state is kOff still
  // run OnCommand, which must return true and leave the drawing alone.
  return {
      {"Copy without the selection tool", cmd::kCopy, [](Bench& b) { TwoRects(b); b.view->OnCommand(cmd::kToolSelect); b.view->selection() = {0}; b.view->OnCommand(cmd::kToolRectangle); },
       kOff, false, [](Bench& b) { EXPECT_EQ(b.view->clipboard().Count(), 0); }, kOff},
      {"Copy one of two", cmd::kCopy, [](Bench& b) { TwoRects(b); b.Select({1}); }, kOn, false,
       [](Bench& b) {
         // Copy fills the view's clipboard and makes exactly one desktop offer holding one shape,
         // and the selection stays as it was.
         EXPECT_EQ(b.view->clipboard().Count(), 1);
         ASSERT_EQ(b.host.desktopOffers.size(), 1u);
         EXPECT_EQ(b.host.desktopOffers[0].Count(), 1);
         ExpectSelection(b, {1});
       },
       kOn},
      {"Cut one of two", cmd::kCut, [](Bench& b) { TwoRects(b); b.Select({0}); }, kOn, true,
       [](Bench& b) {
         // The cut shape leaves the drawing and the selection empties, so the command reads
         // disabled afterwards.
         ExpectCount(b, 1);
         EXPECT_EQ(b.view->clipboard().Count(), 1);
         EXPECT_EQ(b.host.desktopOffers.size(), 1u);
         ExpectSelection(b, {});
       },
       kOff},
      {"Delete both", cmd::kDelete, TwoRectsSelected, kOn, true, [](Bench& b) { ExpectCount(b, 0); ExpectSelection(b, {}); }, kOff},
      {"Delete a group", cmd::kDelete,
       [](Bench& b) { b.Rect(20, 20, 60, 40, 0, 1); b.Rect(100, 100, 140, 160, 0, 1); b.Select({0, 1}); }, kOn, true,
       [](Bench& b) { ExpectCount(b, 0); }, kOff},
      {"Delete with nothing selected", cmd::kDelete, [](Bench& b) { TwoRects(b); b.Select({}); }, kOff, false, nullptr, kOff},
      {"Paste the copied shape", cmd::kPaste,
       [](Bench& b) { TwoRects(b); b.Select({0}); b.view->OnCommand(cmd::kCopy); b.view->OnCommand(cmd::kToolPan); },
       kOn, true,
       [](Bench& b) {
         // The pasted shape is appended as index 2 and selected alone. The tool switches back from
         // pan to select.
         ExpectCount(b, 3);
         ExpectSelection(b, {2});
         EXPECT_EQ(b.view->currentTool(), kSelectToolId);
         // Its top-left corner under pixel (10, 10).
         EXPECT_NEAR(b.shape(2).bounds.xmin, -110.0f, 0.01f);
         EXPECT_NEAR(b.shape(2).bounds.ymin, -124.0f, 0.01f);
       },
       kOn},
      {"Paste with nothing copied", cmd::kPaste, TwoRects, kOff, false, [](Bench& b) { ExpectCount(b, 2); }, kOff},
      {"Select All from another tool", cmd::kSelectAll,
       [](Bench& b) { TwoRects(b); b.Rect(0, 0, 10, 10, 1); b.view->OnCommand(cmd::kToolLine); }, kOn, false,
       [](Bench& b) { ExpectSelection(b, {0, 1}); EXPECT_EQ(b.view->currentTool(), kSelectToolId); }, kOn},
      {"Select All on an empty page", cmd::kSelectAll, [](Bench& b) { b.Rect(0, 0, 10, 10, 1); b.d().SetPageCount(2); },
       kOff, false, [](Bench& b) { ExpectSelection(b, {}); }, kOff},
      {"Join two paths", cmd::kJoin, TwoRectsSelected, kOn, true,
       [](Bench& b) {
         // Both paths end up in shape 0 with one subpath each, and the merged shape is the
         // selection.
         ExpectCount(b, 1);
         EXPECT_EQ(b.shape(0).path()->subPaths.size(), 2u);
         ExpectSelection(b, {0});
       },
       kOff},
      {"Join with a text selected", cmd::kJoin, [](Bench& b) { TwoRects(b); b.Text(u"T", 50, 200); b.Select({0, 1, 2}); },
       kOff, false, [](Bench& b) { ExpectCount(b, 3); }, kOff},
      {"Break Apart two contours", cmd::kBreakApart, [](Bench& b) { b.TwoContours(); b.Select({0}); }, kOn, true,
       [](Bench& b) {
         // The two-contour shape becomes two shapes of one subpath each, both selected.
         ExpectCount(b, 2);
         ExpectSelection(b, {0, 1});
         EXPECT_EQ(b.shape(1).path()->subPaths.size(), 1u);
       },
       kOff},
      {"Break Apart one contour does nothing", cmd::kBreakApart, [](Bench& b) { TwoRects(b); b.Select({0}); }, kOff, false,
       [](Bench& b) { ExpectCount(b, 2); }, kOff},
      {"Group two", cmd::kGroup, TwoRectsSelected, kOn, true,
       [](Bench& b) {
         // Both shapes get group id 1 and stay selected; Group stays enabled afterwards.
         EXPECT_EQ(b.shape(0).groupId, 1);
         EXPECT_EQ(b.shape(1).groupId, 1);
         ExpectSelection(b, {0, 1});
       },
       kOn},
      {"Group one", cmd::kGroup, [](Bench& b) { TwoRects(b); b.Select({0}); }, kOff, false, nullptr, kOff},
      {"Ungroup a group", cmd::kUngroup,
       [](Bench& b) { b.Rect(20, 20, 60, 40, 0, 1); b.Rect(100, 100, 140, 160, 0, 1); b.Select({0, 1}); }, kOn, true,
       [](Bench& b) { EXPECT_EQ(b.shape(0).groupId + b.shape(1).groupId, 0); }, kOn},
      {"Bring to Front the bottom shape", cmd::kBringToFront, [](Bench& b) { TwoRects(b); b.Select({0}); }, kOn, true,
       [](Bench& b) {
         // Shape 1 now has xmin -100, so it is the shape that was at index 0. The selection
         // follows it to index 1.
         EXPECT_NEAR(b.shape(1).bounds.xmin, -100.0f, 0.01f);
         ExpectSelection(b, {1});
       },
       kOn},
      {"Bring to Front the top shape does nothing", cmd::kBringToFront, [](Bench& b) { TwoRects(b); b.Select({1}); },
       kOn, false, [](Bench& b) { ExpectSelection(b, {1}); }, kOn},
      {"Send to Back the top shape", cmd::kSendToBack, [](Bench& b) { TwoRects(b); b.Select({1}); }, kOn, true,
       [](Bench& b) {
         // xmin -20 is pixel 100 minus 120, so the former top shape now sits at index 0, with the
         // selection following it.
         EXPECT_NEAR(b.shape(0).bounds.xmin, -20.0f, 0.01f);
         ExpectSelection(b, {0});
       },
       kOn},
      {"Send to Back the bottom shape does nothing", cmd::kSendToBack, [](Bench& b) { TwoRects(b); b.Select({0}); }, kOn,
       false, nullptr, kOn},
      {"Order with one shape in the drawing", cmd::kSendToBack, [](Bench& b) { b.Rect(0, 0, 9, 9); b.Select({0}); }, kOff,
       false, nullptr, kOff},
      {"Align Left", cmd::kAlignLeft, TwoRectsSelected, kOn, true,
       [](Bench& b) { EXPECT_FLOAT_EQ(b.shape(1).bounds.xmin, -100.0f); EXPECT_FLOAT_EQ(b.shape(0).bounds.xmin, -100.0f); }, kOn},
      {"Align Right", cmd::kAlignRight, TwoRectsSelected, kOn, true,
       [](Bench& b) { EXPECT_FLOAT_EQ(b.shape(0).bounds.xmax, 20.0f); }, kOn},
      {"Align Center", cmd::kAlignCenter, TwoRectsSelected, kOn, true,
       [](Bench& b) { EXPECT_FLOAT_EQ(b.shape(0).bounds.xmin + b.shape(0).bounds.xmax, -80.0f); }, kOn},
      {"Align Top", cmd::kAlignTop, TwoRectsSelected, kOn, true,
       [](Bench& b) { EXPECT_FLOAT_EQ(b.shape(1).bounds.ymin, -114.0f); }, kOn},
      {"Align Middle", cmd::kAlignMiddle, TwoRectsSelected, kOn, true,
       [](Bench& b) { EXPECT_FLOAT_EQ(b.shape(0).bounds.ymin + b.shape(0).bounds.ymax, -88.0f); }, kOn},
      {"Align Bottom", cmd::kAlignBottom, TwoRectsSelected, kOn, true,
       [](Bench& b) { EXPECT_FLOAT_EQ(b.shape(0).bounds.ymax, 26.0f); }, kOn},
      {"Align one shape", cmd::kAlignLeft, [](Bench& b) { TwoRects(b); b.Select({1}); }, kOff, false, nullptr, kOff},
      {"Properties of the selection", cmd::kProperties, [](Bench& b) { TwoRects(b); b.Select({1}); }, kOn, false,
       [](Bench& b) { EXPECT_EQ(b.host.dialogs, std::vector<int>{cmd::kProperties}); }, kOn},
      {"Properties of nothing", cmd::kProperties, TwoRects, kOff, false, [](Bench& b) { EXPECT_TRUE(b.host.dialogs.empty()); },
       kOff},
      {"Send to Library", cmd::kSendToLibrary, [](Bench& b) { TwoRects(b); b.Select({1}); }, kOn, false,
       [](Bench& b) { EXPECT_EQ(b.host.dialogs, std::vector<int>{cmd::kSendToLibrary}); }, kOn},
      {"Send to Library without a selection", cmd::kSendToLibrary, TwoRects, kOff, false,
       [](Bench& b) { EXPECT_TRUE(b.host.dialogs.empty()); }, kOff},
  };
}

// Three paths, the middle one unfilled and without a line.
void ThreePaths(Bench& b) {
  // Three 10×10 rectangles at pixel x 0, 20 and 40, giving the style rows a mixed selection.
  b.Rect(0, 0, 10, 10);
  b.Rect(20, 0, 30, 10);
  b.Rect(40, 0, 50, 10);
  b.shape(1).path()->brushStyle = kBrushNull;
  b.shape(1).path()->penStyle = kPenNull;
  b.Select({0, 1, 2});
}
// Dereferences path() of every shape, so it is only for drawings made entirely of paths.
void AllPaths(Bench& b, const std::function<void(const PathContent&)>& f) {
  for (int i = 0; i < b.d().Count(); ++i) f(*b.shape(i).path());
}

// The No Fill rows show the toggle: on a mixed selection it is unchecked and makes every path
// unfilled. When all are unfilled it is checked and fills them solid. Rows with a null arrange act
// on the view's style for new shapes and leave the drawing unchanged. pickMode reads 1 after
// picking a fill colour, 3 after picking a text colour, and stays 0 when the pick is disabled.
std::vector<Row> StyleRows() {
  return {
      {"No Fill on paths one of which is unfilled", cmd::kNoFill, ThreePaths, kOn, true,
       [](Bench& b) { AllPaths(b, [](const PathContent& p) { EXPECT_EQ(p.brushStyle, kBrushNull); }); }, kChecked},
      {"No Fill on unfilled paths fills them", cmd::kNoFill,
       [](Bench& b) { ThreePaths(b); AllPaths(b, [](const PathContent& p) { const_cast<PathContent&>(p).brushStyle = kBrushNull; }); },
       kChecked, true, [](Bench& b) { AllPaths(b, [](const PathContent& p) { EXPECT_EQ(p.brushStyle, kBrushSolid); }); }, kOn},
      {"No Fill without a selection toggles the new shapes' fill", cmd::kNoFill, TwoRects, kOn, false,
       [](Bench& b) { EXPECT_EQ(b.view->style().brushStyle, kBrushNull); }, kChecked},
      {"No Line on the selection", cmd::kNoLine, ThreePaths, kOn, true,
       [](Bench& b) { AllPaths(b, [](const PathContent& p) { EXPECT_EQ(p.penStyle, kPenNull); }); }, kChecked},
      {"No Line without a selection", cmd::kNoLine, [](Bench& b) { b.view->style().penStyle = kPenNull; }, kChecked, false,
       [](Bench& b) { EXPECT_EQ(b.view->style().penStyle, kPenSolid); }, kOn},
      {"Bold line also on a path without a line", cmd::kWidthBold, ThreePaths, kOn, true,
       [](Bench& b) {
         AllPaths(b, [](const PathContent& p) { EXPECT_EQ(p.penStyle, kPenSolid); EXPECT_EQ(p.lineWidth, kLineBold); });
       },
       kChecked},
      {"Fine line is the new shapes' width", cmd::kWidthFine, nullptr, kChecked, false,
       [](Bench& b) { EXPECT_EQ(b.view->style().lineWidth, kLineFine); }, kChecked},
      {"Thick line without a selection", cmd::kWidthThick, nullptr, kOn, false,
       [](Bench& b) { EXPECT_EQ(b.view->style().lineWidth, kLineThick); }, kChecked},
      {"Normal line with only a text selected", cmd::kWidthNormal, [](Bench& b) { b.Text(u"T", 50, 50); b.Select({0}); },
       kOff, false, nullptr, kOff},
      {"Pick fill colour", cmd::kPickFillColor, [](Bench& b) { b.Text(u"T", 50, 50); b.Select({0}); }, kOn, false,
       [](Bench& b) { EXPECT_EQ(b.view->pickMode(), 1); }, kChecked},
      {"Pick line colour with only a text selected", cmd::kPickLineColor,
       [](Bench& b) { b.Text(u"T", 50, 50); b.Select({0}); }, kOff, false, [](Bench& b) { EXPECT_EQ(b.view->pickMode(), 0); },
       kOff},
      {"Pick line colour", cmd::kPickLineColor, nullptr, kOn, false, nullptr, kChecked},
      {"Pick text colour", cmd::kPickTextColor, ThreePaths, kOn, false, [](Bench& b) { EXPECT_EQ(b.view->pickMode(), 3); },
       kChecked},
      {"Color sheet", cmd::kColor, nullptr, kOn, false,
       [](Bench& b) { EXPECT_EQ(b.host.dialogs, std::vector<int>{cmd::kColor}); }, kOn},
  };
}

// Five pages, one rectangle on each, on page index 2.
void FivePagesOnThird(Bench& b) {
  // Shape p lies on page p, so shape index equals page index until a page is inserted. The current
  // page index 2 shows as "3/5"; the indicator is one-based, current over total.
  b.d().SetPageCount(5);
  for (int p = 0; p < 5; ++p) b.Rect(10 * p, 0, 10 * p + 5, 5, p);
  b.view->SetCurrentPage(2);
}
void ExpectPage(Bench& b, const char* indicator) { EXPECT_EQ(b.host.pageIndicator, indicator); }

std::vector<Row> PageRows() {
  return {
      {"Add Page on page 1 of 2", cmd::kAddPage, [](Bench& b) { b.d().SetPageCount(2); b.Rect(0, 0, 9, 9); b.Select({0}); },
       kOn, true,
       [](Bench& b) {
         // A third page is appended and becomes current (index 2, "3/3"), and the selection from
         // the old page is dropped.
         ExpectPage(b, "3/3");
         EXPECT_EQ(b.view->currentPage(), 2);
         ExpectSelection(b, {});
       },
       kOn},
      {"Insert Page Before on page 3 of 5", cmd::kInsertPageBefore, FivePagesOnThird, kOn, true,
       [](Bench& b) {
         // The new empty page takes index 2, so the shape of old page 2 moves to page 3, and the
         // indicator keeps position 3 of now 6.
         ExpectPage(b, "3/6");
         EXPECT_EQ(b.d().ShapesOnPage(2), 0);
         EXPECT_EQ(b.shape(2).pageIndex, 3);
       },
       kOn},
      {"Insert Page After on page 3 of 6", cmd::kInsertPageAfter,
       [](Bench& b) { FivePagesOnThird(b); b.view->OnCommand(cmd::kInsertPageBefore); }, kOn, true,
       [](Bench& b) {
         // After insert-before the view is on index 2 of 6; insert-after adds index 3 and moves
         // there, giving "4/7".
         ExpectPage(b, "4/7");
         EXPECT_EQ(b.d().ShapesOnPage(3), 0);
       },
       kOn},
      {"Delete Page on the last of three", cmd::kDeletePage,
       [](Bench& b) { b.d().SetPageCount(3); for (int p = 0; p < 3; ++p) b.Rect(0, 0, 9, 9, p); b.view->SetCurrentPage(2); },
       kOn, true,
       [](Bench& b) {
         // The last page goes with its one shape, leaving two shapes and showing page 2 of 2.
         ExpectPage(b, "2/2");
         ExpectCount(b, 2);
       },
       kOn},
      {"Delete Page on a one-page drawing", cmd::kDeletePage, TwoRects, kOff, false, nullptr, kOff},
      {"Next Page", cmd::kNextPage, FivePagesOnThird, kOn, false, [](Bench& b) { ExpectPage(b, "4/5"); }, kOn},
      {"Previous Page", cmd::kPreviousPage, FivePagesOnThird, kOn, false, [](Bench& b) { ExpectPage(b, "2/5"); }, kOn},
      {"First Page", cmd::kFirstPage, FivePagesOnThird, kOn, false, [](Bench& b) { ExpectPage(b, "1/5"); }, kOn},
      {"Last Page", cmd::kLastPage, FivePagesOnThird, kOn, false, [](Bench& b) { ExpectPage(b, "5/5"); }, kOn},
      {"Next Page on the last page", cmd::kNextPage,
       [](Bench& b) { FivePagesOnThird(b); b.view->SetCurrentPage(4); b.host.invalidations = 0; b.host.pageIndicator.clear(); },
       kOn, false,
       [](Bench& b) {
         // The arrange step cleared both records, so an untouched count and an empty indicator
         // show that Next Page on the last page repainted nothing and did not report a page.
         EXPECT_EQ(b.host.invalidations, 0);
         EXPECT_EQ(b.host.pageIndicator, "");
       },
       kOn},
  };
}

void BoldAndPlain(Bench& b) {
  b.Text(u"Bold", 20, 50, kTextBold);
  b.Text(u"Plain", 20, 100);
  b.Select({0, 1});
}
// Checks only shapes that have text content; shapes whose text() is null are skipped.
void ExpectBits(Bench& b, uint32_t bits) {
  for (int i = 0; i < b.d().Count(); ++i) {
    if (const TextContent* t = b.shape(i).text()) {
      EXPECT_EQ(t->styleBits, bits);
    }
  }
}

// Bold toggles like No Fill: a mixed selection makes every text bold. When all are bold, only the
// bold bit is removed, and other bits such as italic stay.
std::vector<Row> TextRows() {
  return {
      {"Bold on a bold and a plain text", cmd::kBold, BoldAndPlain, kOn, true, [](Bench& b) { ExpectBits(b, kTextBold); },
       kChecked},
      {"Bold on two bold texts", cmd::kBold,
       [](Bench& b) { BoldAndPlain(b); b.shape(1).text()->styleBits = kTextBold | kTextItalic; }, kChecked, true,
       [](Bench& b) {
         // Shape 0 had only bold, so it drops to 0, while shape 1 keeps its italic bit.
         EXPECT_EQ(b.shape(0).text()->styleBits, 0u);
         EXPECT_EQ(b.shape(1).text()->styleBits, kTextItalic);
       },
       kOn},
      {"Italic without a selection", cmd::kItalic, nullptr, kOn, false,
       [](Bench& b) { EXPECT_EQ(b.view->style().styleBits, kTextItalic); }, kChecked},
      {"Underline on paths only", cmd::kUnderline, TwoRectsSelected, kOn, false, nullptr, kOn},
      {"Align center on differently aligned texts", cmd::kTextCenter,
       [](Bench& b) { BoldAndPlain(b); b.shape(1).text()->alignment = kAlignRight; }, kOn, true,
       [](Bench& b) {
         EXPECT_EQ(b.shape(0).text()->alignment, kAlignCenter);
         EXPECT_EQ(b.shape(1).text()->alignment, kAlignCenter);
       },
       kChecked},
      {"Align right on paths only", cmd::kTextRight, TwoRectsSelected, kOn, false, nullptr, kOn},
      {"Align left without a selection", cmd::kTextLeft, [](Bench& b) { b.view->style().alignment = kAlignRight; }, kOn, false,
       [](Bench& b) { EXPECT_EQ(b.view->style().alignment, kAlignLeft); }, kChecked},
      {"Paragraph on a turned artistic text", cmd::kParagraph,
       [](Bench& b) {
         // A turned text at 30 degrees; its bounds are kept before the command, for comparing the
         // paragraph box.
         b.Text(u"Turned", 20, 50, 0, kAlignLeft, 30.0f);
         b.remembered = b.shape(0).bounds;
         b.Select({0});
       },
       kOn, true,
       [](Bench& b) {
         // Turning into a paragraph resets the angle to 0 and places the box corner at the old
         // bounds' maximum.
         const TextContent& t = *b.shape(0).text();
         EXPECT_EQ(t.textType, kTextParagraph);
         EXPECT_EQ(t.angle, 0.0f);
         // The box reaches to where the turned text reached.
         EXPECT_EQ(t.corner.x, b.remembered.xmax);
         EXPECT_EQ(t.corner.y, b.remembered.ymax);
       },
       kChecked},
      {"Artistic without a selection", cmd::kArtistic, [](Bench& b) { b.view->style().textType = kTextParagraph; }, kOn, false,
       [](Bench& b) { EXPECT_EQ(b.view->style().textType, kTextArtistic); }, kChecked},
  };
}

// Each row gets a fresh Bench. The modified flag is cleared after arrange, so only the command
// itself can set it. The command must return true whether enabled or not. A row that changes
// nothing must leave the bytes and the undo count as they were. A changing row must add exactly
// one undo step, which undo reverts and redo replays with an identical record.
void RunRows(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Bench b;
    if (row.arrange) row.arrange(b);
    b.doc.SetModifiedFlag(false);
    const CommandUi before = b.Ui(row.command);
    EXPECT_EQ(before.enabled, row.before.enabled);
    EXPECT_EQ(before.checked, row.before.checked);
    const std::vector<uint8_t> original = b.Snapshot();
    const size_t steps = b.view->editor().UndoCount();

    EXPECT_TRUE(b.view->OnCommand(row.command));
    if (row.check) row.check(b);
    const CommandUi after = b.Ui(row.command);
    EXPECT_EQ(after.enabled, row.after.enabled);
    EXPECT_EQ(after.checked, row.after.checked);
    // A depth of 0 shows that every wait cursor the command raised was lowered again.
    EXPECT_EQ(b.host.waitCursorDepth, 0);

    const std::vector<uint8_t> changed = b.Snapshot();
    // Every command that changes the drawing marks the document modified;
    // one that does not leaves the flag alone.
    EXPECT_EQ(b.doc.IsModified(), row.changes);
    if (!row.changes) {
      EXPECT_EQ(changed, original);
      EXPECT_EQ(b.view->editor().UndoCount(), steps);
      continue;
    }
    EXPECT_NE(changed, original);
    ASSERT_EQ(b.view->editor().UndoCount(), steps + 1);
    const auto record = b.view->editor().NewestRecord(true);
    // Cleared again, so the next check sees that undo itself marks the document modified.
    b.doc.SetModifiedFlag(false);
    EXPECT_TRUE(b.Ui(cmd::kUndo).enabled);
    ASSERT_TRUE(b.view->OnCommand(cmd::kUndo));
    EXPECT_EQ(b.Snapshot(), original);
    EXPECT_TRUE(b.doc.IsModified());
    EXPECT_TRUE(b.Ui(cmd::kRedo).enabled);
    ASSERT_TRUE(b.view->OnCommand(cmd::kRedo));
    EXPECT_EQ(b.Snapshot(), changed);
    // Redo must bring back a record with the same code and payload as the one the command first
    // made.
    const auto again = b.view->editor().NewestRecord(true);
    EXPECT_EQ(again.code, record.code);
    EXPECT_EQ(again.payload, record.payload);
    // After the one redo, nothing is left to redo.
    EXPECT_FALSE(b.Ui(cmd::kRedo).enabled);
    EXPECT_EQ(b.host.waitCursorDepth, 0);
  }
}

TEST(ViewCommands, EditCommands) { RunRows(EditRows()); }
TEST(ViewCommands, StyleAndColorCommands) { RunRows(StyleRows()); }
TEST(ViewCommands, PageCommands) { RunRows(PageRows()); }
TEST(ViewCommands, TextCommands) { RunRows(TextRows()); }

}  // namespace
}  // namespace zel
