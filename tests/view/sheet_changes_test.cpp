// The properties sheet writes only what the user changed: every page of it,
// opened on selections whose shapes disagree (colours, widths, types,
// sizes, angles, faces), left untouched and closed with OK leaves the
// drawing byte for byte, records no undo step and marks nothing; a change
// to one field changes that attribute of the selected shapes and nothing
// else. The pages are driven through their models, as the window does.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/drawing.h"
#include "model/drawing_editor.h"
#include "model/shape.h"
#include "view/sheets/color_page_model.h"
#include "view/sheets/font_page_model.h"
#include "view/sheets/size_page_model.h"
#include "view/sheets/text_page_model.h"

namespace zel {
namespace {

// The colours differ from one another, so a pen or fill colour written where it should not be
// shows up as a changed byte in the records.
constexpr ColorRef kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kBlack = 0;
// The font list handed to the font page; the paragraph's face is spelt "dejavu sans", which
// matches neither entry exactly, so an untouched OK must not rewrite it to the list's spelling.
const std::vector<std::u16string> kFamilies = {u"DejaVu Sans", u"Liberation Sans"};
// 10.57 points: the font page shows 11.
constexpr float kOddHeight = 10.57f * 3.52777f;

// A 200-wide rectangle starting at x; the offsets -900, -600 and -300 used in SetUp keep the three
// paths apart. Bounds are refreshed after the attributes are set, as Expected does after an edit,
// so both record streams are built the same way.
std::unique_ptr<Shape> Path(float x, ColorRef pen, int32_t width, ColorRef fill, int32_t brush) {
  auto s = MakeRectangle(RectF{x, x + 200, -100, 50});
  PathContent& p = *s->path();
  p.penColor = pen;
  p.lineWidth = width;
  p.brushStyle = brush;
  s->fillColor = fill;
  s->UpdateBounds();
  return s;
}

// The text colour is the shape's fillColor. A paragraph gets a corner at (200, 700) and so a box;
// an artistic text has its corner on its anchor.
std::unique_ptr<Shape> Text(std::u16string text, std::u16string face, int32_t type, float size, float angle,
                            uint32_t bits, ColorRef color) {
  auto s = std::make_unique<Shape>(KindText);
  TextContent& t = *s->text();
  t.text = std::move(text);
  t.faceName = std::move(face);
  t.textType = type;
  t.size = size;
  t.angle = angle;
  t.styleBits = bits;
  t.anchor = {-300, 400};
  t.corner = type == kTextParagraph ? PointF{200, 700} : t.anchor;
  s->fillColor = color;
  s->UpdateBounds();
  return s;
}

// A 4 by 2 pixel, 24-bit picture; the EXPECT catches a failed Create24 rather than testing against
// an empty image.
std::unique_ptr<Shape> Image() {
  auto s = std::make_unique<Shape>(KindImage);
  EXPECT_TRUE(s->image()->dib.Create24(4, 2));
  s->image()->placement = RectF{0, 100, 200, 250};
  s->UpdateBounds();
  return s;
}

// The shapes of the fixture.
enum : int { kThin = 0, kWide = 1, kWider = 2, kArtistic = 3, kParagraph = 4, kPicture = 5 };

// What the sheet's pages hold between opening and OK, and OK itself in the
// order of the pages (the text page applies the font page first, once).
struct SheetRun {
  // Each page loads from the target as the window would. The font and text fields are kept twice,
  // as loaded and as edited, so that Apply can compare the two and write only the fields that
  // differ.
  explicit SheetRun(const SheetTarget& t) : target(t) {
    color.Load(t, kColorModelRgb);
    fontLoaded = font = LoadFontFields(t, kFamilies);
    textLoaded = text = LoadTextFields(t);
    size.Load(t, UnitScale{254.0f, 2, u"in"});
  }
  // Applies the pages in the order PagesFor gives. The flag ensures the font fields are applied
  // once, even when both the font page and the text page are present.
  void Ok() {
    bool fontApplied = false;
    const auto applyFont = [&] {
      if (!fontApplied) ApplyFontFields(target, fontLoaded, font);
      fontApplied = true;
    };
    for (SheetPage page : PagesFor(target)) {
      switch (page) {
        case SheetPage::kColor: color.Apply(target); break;
        case SheetPage::kFont: applyFont(); break;
        case SheetPage::kText:
          applyFont();
          ApplyTextFields(target, textLoaded, text);
          break;
        case SheetPage::kSize: size.Apply(target); break;
      }
    }
  }
  // A reference: a SheetRun must not outlive the fixture whose target_ it reads.
  const SheetTarget& target;
  ColorPageModel color{0xEEF0F1};
  // The loaded copies are never edited; the tests change only font and text.
  FontFields fontLoaded, font;
  TextFields textLoaded, text;
  SizePageModel size;
};

class SheetChangesTest : public ::testing::Test {
 protected:
  // The shapes are added in the order of the index enum above, so kThin through kPicture are their
  // indices. markModified only counts its calls, so a test can tell whether OK marked the
  // document.
  void SetUp() override {
    drawing_.Add(Path(-900, kRed, kLineNormal, kBlue, kBrushSolid));
    drawing_.Add(Path(-600, kBlue, kLineThick, kGreen, kBrushNull));
    drawing_.Add(Path(-300, kRed, 10, kBlue, kBrushSolid));  // wider than the width combo offers
    drawing_.Add(Text(u"one", u"Liberation Sans", kTextArtistic, kOddHeight, 12.5f, kTextBold, kRed));
    // A lone line feed and a face spelt otherwise than the font list.
    drawing_.Add(Text(u"two\nthree", u"dejavu sans", kTextParagraph, 50.0f, 0.0f, kTextItalic, kBlue));
    drawing_.Add(Image());
    editor_.Attach(&drawing_, &selection_, &page_);
    target_.drawing = &drawing_;
    target_.editor = &editor_;
    target_.style = &style_;
    target_.markModified = [this] { ++modified_; };
  }
  // The editor reads selection_ through the pointer given in Attach, while the pages read
  // target_.selection; both must agree. mode chooses which pages PagesFor offers.
  void Select(Selection s, int mode = kSheetProperties) {
    selection_ = s;
    target_.selection = s;
    target_.mode = mode;
  }
  // Concatenates every shape's written record, so comparing two results compares the whole drawing
  // byte for byte, not just the selected shapes.
  static std::vector<uint8_t> Records(const Drawing& d) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < d.Count(); ++i) {
      ByteWriter w;
      d.GetShape(i)->Write(w);
      bytes.insert(bytes.end(), w.bytes().begin(), w.bytes().end());
    }
    return bytes;
  }
  // The drawing as it should be: edit applied to each selected shape.
  std::vector<uint8_t> Expected(const std::function<void(Shape&)>& edit) const {
    Drawing copy;
    for (int i = 0; i < drawing_.Count(); ++i) {
      std::unique_ptr<Shape> s = drawing_.GetShape(i)->Clone();
      if (std::find(selection_.begin(), selection_.end(), i) != selection_.end()) {
        edit(*s);
        s->UpdateBounds();
      }
      copy.Add(std::move(s));
    }
    return Records(copy);
  }

  Drawing drawing_;
  DrawingEditor editor_;
  Selection selection_;
  int page_ = 0;
  CurrentStyle style_;
  SheetTarget target_;
  int modified_ = 0;
};

TEST_F(SheetChangesTest, OkOnUntouchedPagesChangesNothing) {
  struct Case {
    const char* name;
    Selection selection;
    int mode;
  } cases[] = {
      {"everything", {kThin, kWide, kWider, kArtistic, kParagraph, kPicture}, kSheetProperties},
      {"paths of three widths and two fills", {kThin, kWide, kWider}, kSheetProperties},
      {"texts of both types", {kArtistic, kParagraph}, kSheetProperties},
      {"a text of 10.57 points at 12.5 degrees", {kArtistic}, kSheetProperties},
      {"a paragraph with a lone line feed", {kParagraph}, kSheetProperties},
      {"a path and a text from the colour button", {kWider, kParagraph}, kSheetColor},
      {"a picture", {kPicture}, kSheetProperties},
  };
  // Recorded once: no case may change anything, so every case is compared against the same bytes.
  const std::vector<uint8_t> before = Records(drawing_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Select(c.selection, c.mode);
    // Guards against a case that opens no page and so would pass without testing anything.
    ASSERT_FALSE(PagesFor(target_).empty());
    SheetRun sheet(target_);
    sheet.Ok();
    EXPECT_EQ(Records(drawing_), before);
    EXPECT_EQ(editor_.UndoCount(), 0u);
    EXPECT_EQ(modified_, 0);
  }
}

TEST_F(SheetChangesTest, OneChangedFieldChangesOnlyItsAttribute) {
  struct Case {
    const char* name;
    std::function<void(SheetRun&)> user;
    std::function<void(Shape&)> expected;  // null: nothing changes
  } cases[] = {
      {"the Fill and Line toggles touched, the shown fields echoed back",
       [](SheetRun& s) {
         // Switching between line and fill, and retyping the values already shown, must count as
         // no change.
         s.color.EditLine();
         EXPECT_TRUE(s.color.TypeFields(s.color.Fields()));
         s.color.EditFill();
         EXPECT_TRUE(s.color.TypeFields(s.color.Fields()));
       },
       nullptr},
      {"a line colour picked: widths stay",
       [](SheetRun& s) {
         s.color.EditLine();
         s.color.PickColor(kBlack);
         // kThin, kWide and kWider have three different widths, so no width entry is shown, and
         // picking a colour must not write one.
         EXPECT_EQ(s.color.widthIndex(), -1);  // the widths still disagree
       },
       [](Shape& sh) {
         if (PathContent* p = sh.path()) {
           p->penColor = kBlack;
           // Picking a line colour also sets the pen style to solid.
           p->penStyle = kPenSolid;
         }
       }},
      {"a fill colour picked",
       [](SheetRun& s) { s.color.PickColor(kGreen); },
       [](Shape& sh) {
         // A picture keeps its fillColor; paths also switch their brush to solid.
         if (sh.kind() == KindImage) return;
         sh.fillColor = kGreen;
         if (PathContent* p = sh.path()) p->brushStyle = kBrushSolid;
       }},
      {"no fill picked: the fill colours stay",
       [](SheetRun& s) { s.color.PickNone(); },
       [](Shape& sh) {
         if (PathContent* p = sh.path()) p->brushStyle = kBrushNull;
       }},
      {"a width chosen",
       [](SheetRun& s) { s.color.ChooseWidth(2); },
       [](Shape& sh) {
         if (PathContent* p = sh.path()) p->lineWidth = kLineBold;
       }},
      {"a font size typed: angles stay",
       [](SheetRun& s) { s.font.size = u"12"; },
       [](Shape& sh) {
         if (TextContent* t = sh.text()) t->size = HeightFromPoints(12);
       }},
      {"an angle typed: sizes stay, a paragraph keeps 0",
       [](SheetRun& s) { s.font.angle = u"30"; },
       [](Shape& sh) {
         // The paragraph's angle already reads 0, so only the artistic text changes.
         if (TextContent* t = sh.text(); t && !t->paragraph()) t->angle = 30.0f;
       }},
      {"bold ticked where the texts disagree",
       [](SheetRun& s) { s.font.bold = TriState::kTicked; },
       [](Shape& sh) {
         // The artistic text is already bold, so only the paragraph gains the bit.
         if (TextContent* t = sh.text()) t->styleBits |= kTextBold;
       }},
      {"a face chosen",
       [](SheetRun& s) { s.font.face = u"DejaVu Sans"; },
       [](Shape& sh) {
         if (TextContent* t = sh.text()) t->faceName = u"DejaVu Sans";
       }},
      {"paragraph chosen for texts of both types",
       [](SheetRun& s) {
         // With one text of each type selected, no type is shown, so the type field reads 0.
         EXPECT_EQ(s.text.type, 0);  // no type shown
         s.text.type = kTextParagraph;
       },
       [](Shape& sh) {
         TextContent* t = sh.text();
         if (!t || t->paragraph()) return;
         t->angle = 0.0f;
         // The bounds read here are the ones from before the edit, since Expected refreshes them
         // only afterwards; the artistic text's box becomes its corner and its angle drops to 0.
         t->corner = PointF{sh.bounds.xmax, sh.bounds.ymax};
         t->textType = kTextParagraph;
       }},
      {"a text typed",
       [](SheetRun& s) { s.text.text = u"new\nlines"; },
       [](Shape& sh) {
         // The typed line feed is stored as a carriage return followed by a line feed.
         if (TextContent* t = sh.text()) t->text = u"new\r\nlines";
       }},
  };
  Select({kThin, kWide, kWider, kArtistic, kParagraph, kPicture});
  const std::vector<uint8_t> original = Records(drawing_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built before the sheet runs, from the drawing as it stands at the start of the case.
    const std::vector<uint8_t> expected = c.expected ? Expected(c.expected) : original;
    SheetRun sheet(target_);
    c.user(sheet);
    sheet.Ok();
    EXPECT_EQ(Records(drawing_), expected);
    // However many shapes and pages change, one OK records one undo step and marks the document
    // once.
    EXPECT_EQ(editor_.UndoCount(), c.expected ? 1u : 0u);
    EXPECT_EQ(modified_, c.expected ? 1 : 0);
    // Back to the start for the next case, in the one step recorded.
    if (editor_.UndoCount() > 0) {
      ASSERT_TRUE(editor_.Undo());
    }
    EXPECT_EQ(Records(drawing_), original);
    // The counter is not reset by undo, so it is cleared here before the next case.
    modified_ = 0;
  }
}

// Validation looks only at fields that differ from the loaded copy. The text's own 5000 points is
// accepted because it is untouched, while a typed 4999 is refused.
TEST_F(SheetChangesTest, UntouchedFontFieldsAreNotCheckedEither) {
  // A size the page would refuse if typed is the text's own: OK keeps it.
  drawing_.GetShape(kArtistic)->text()->size = HeightFromPoints(5000);
  Select({kArtistic});
  SheetRun sheet(target_);
  std::u16string message;
  EXPECT_TRUE(ValidateFontFields(sheet.fontLoaded, sheet.font, message));
  sheet.font.size = u"4999";
  EXPECT_FALSE(ValidateFontFields(sheet.fontLoaded, sheet.font, message));
}

}  // namespace
}  // namespace zel
