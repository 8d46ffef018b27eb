// The properties sheet's page logic without a window: what the pages show
// for a selection of mixed shapes, what OK writes (one undo step, undone
// in one), what Cancel-free defaults change, and what input is refused.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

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

// The arguments are corners (x0, y0) and (x1, y1), but RectF takes the x range and then the y
// range, hence the order x0, x1, y0, y1. The colour page reports the pen width kLineNormal as
// width index 1. UpdateBounds comes last so the bounds see the finished shape.
std::unique_ptr<Shape> Rect(float x0, float y0, float x1, float y1, ColorRef pen, ColorRef fill) {
  auto s = MakeRectangle(RectF{x0, x1, y0, y1});
  s->path()->penColor = pen;
  s->path()->lineWidth = kLineNormal;
  s->fillColor = fill;
  s->UpdateBounds();
  return s;
}

// The text is stored with \r\n breaks, which the text page shows as a plain \n. The corner starts
// at the anchor, and the colour lives in fillColor, so a text counts alongside the paths when the
// colour page looks for a common fill.
std::unique_ptr<Shape> Text(std::u16string text, ColorRef color, uint32_t styleBits) {
  auto s = std::make_unique<Shape>(KindText);
  TextContent* t = s->text();
  t->text = std::move(text);
  t->faceName = u"Liberation Sans";
  t->anchor = {100, 100};
  t->corner = t->anchor;
  t->styleBits = styleBits;
  s->fillColor = color;
  s->UpdateBounds();
  return s;
}

// A 4 by 2 pixel, 24-bit picture stretched over 100 by 50 units. Its fillColor stays at 0, which
// the colour page must neither read nor write.
std::unique_ptr<Shape> Image() {
  auto s = std::make_unique<Shape>(KindImage);
  EXPECT_TRUE(s->image()->dib.Create24(4, 2));
  s->image()->placement = RectF{0, 100, 0, 50};
  s->UpdateBounds();
  return s;
}

// ColorRef keeps red in the low byte, so 0x0000FF is red and 0xFF0000 is blue.
constexpr ColorRef kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

// Two rectangles with different pen colours and the same fill, a text in
// that fill colour, and an image.
class PropertyPagesTest : public ::testing::Test {
 protected:
  // Fixes the indices the tests rely on: 0 and 1 are the rectangles, 2 is the bold text and 3 is
  // the image. The editor is attached to the same drawing, selection and page the sheet targets,
  // so the edits Apply makes land in its undo history. markModified only counts its calls.
  void SetUp() override {
    drawing_.Add(Rect(-200, -100, 200, 100, kRed, kBlue));
    drawing_.Add(Rect(300, 0, 500, 100, kGreen, kBlue));
    drawing_.Add(Text(u"one\r\ntwo", kBlue, kTextBold));
    drawing_.Add(Image());
    editor_.Attach(&drawing_, &selection_, &page_);
    target_.drawing = &drawing_;
    target_.editor = &editor_;
    target_.style = &style_;
    target_.markModified = [this] { ++modified_; };
  }
  // The editor reads selection_ and the page models read target_.selection; setting both together
  // keeps them from disagreeing.
  void Select(Selection s) {
    selection_ = s;
    target_.selection = s;
  }
  // Serialises every shape with Write and joins the bytes, so a comparison after an undo checks
  // every stored field, not only the bounds.
  std::vector<uint8_t> Snapshot() const {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < drawing_.Count(); ++i) {
      ByteWriter w;
      drawing_.GetShape(i)->Write(w);
      bytes.insert(bytes.end(), w.bytes().begin(), w.bytes().end());
    }
    return bytes;
  }

  Drawing drawing_;
  DrawingEditor editor_;
  Selection selection_;
  int page_ = 0;
  // Holds the defaults for new shapes; the page models write here instead of to shapes when
  // nothing is selected.
  CurrentStyle style_;
  SheetTarget target_;
  int modified_ = 0;
};

// The expected page lists are ordered. With rectangle 0 ahead of the text, the Color page leads;
// with the text first, Text and Font lead. An empty selection shows nothing in properties mode,
// but colour and text modes still show the style's pages.
TEST_F(PropertyPagesTest, PagesFollowTheKindsSelected) {
  using P = SheetPage;
  struct Case {
    Selection selection;
    int mode;
    std::vector<SheetPage> pages;
  } cases[] = {
      {{0, 1}, kSheetProperties, {P::kColor, P::kSize}},
      {{2}, kSheetProperties, {P::kText, P::kFont, P::kColor, P::kSize}},
      {{3}, kSheetProperties, {P::kSize}},
      {{0, 2, 3}, kSheetProperties, {P::kColor, P::kText, P::kFont, P::kSize}},
      {{0, 3}, kSheetProperties, {P::kColor, P::kSize}},
      {{2, 3}, kSheetProperties, {P::kText, P::kFont, P::kColor, P::kSize}},
      {{}, kSheetProperties, {}},
      {{}, kSheetColor, {P::kColor}},
      {{}, kSheetText, {P::kText, P::kFont, P::kColor}},
  };
  for (const Case& c : cases) {
    Select(c.selection);
    target_.mode = c.mode;
    // The streamed size and mode identify the failing row.
    EXPECT_EQ(PagesFor(target_), c.pages) << c.selection.size() << " selected, mode " << c.mode;
  }
}

TEST_F(PropertyPagesTest, ColorPageShowsOnlyAgreedValuesAndWritesOnlyWhatWasTouched) {
  Select({0, 1, 2, 3});
  ColorPageModel page(0xC0C0C0);
  page.Load(target_, kColorModelRgb);
  EXPECT_TRUE(page.lineControls());
  EXPECT_EQ(page.fillColor(), kBlue);  // paths and text agree; the image does not count
  EXPECT_EQ(page.brushStyle(), kBrushSolid);
  EXPECT_EQ(page.penStyle(), kStyleMixed);  // the pen colours differ
  EXPECT_EQ(page.widthIndex(), 1);
  // The fields are red, green and blue, so kBlue, 0xFF0000, reads (0, 0, 255).
  EXPECT_EQ(page.Fields(), (std::array<int, 3>{0, 0, 255}));

  // OK untouched: nothing to record.
  const std::vector<uint8_t> before = Snapshot();
  EXPECT_FALSE(page.Apply(target_));
  EXPECT_EQ(editor_.UndoCount(), 0u);

  // A new fill from the palette reaches the paths and the text, never the
  // pens: one undo step that takes it all back.
  ColorPalettes palettes;
  page.ShowPalette(false, palettes);
  page.TapPalette(27, palettes);  // 0x00FF00
  EXPECT_EQ(page.fillColor(), kGreen);
  // Only the fill was touched, so Apply writes fillColor and leaves the pen colours as they were.
  // modified_ counts one markModified call for the step.
  ASSERT_TRUE(page.Apply(target_));
  EXPECT_EQ(editor_.UndoCount(), 1u);
  EXPECT_EQ(modified_, 1);
  for (int i : {0, 1, 2}) EXPECT_EQ(drawing_.GetShape(i)->fillColor, kGreen) << i;
  EXPECT_EQ(drawing_.GetShape(0)->path()->penColor, kRed);
  EXPECT_EQ(drawing_.GetShape(1)->path()->penColor, kGreen);
  // The image's fillColor stays 0, because it is outside the fill edit.
  EXPECT_EQ(drawing_.GetShape(3)->fillColor, 0u);
  ASSERT_TRUE(editor_.Undo());
  // Byte-equal snapshots show that the single undo restored every shape.
  EXPECT_EQ(Snapshot(), before);
}

// The edited attribute starts as the fill. PickNone clears the brush, EditLine switches to the
// line, and then the colour and width index 3 apply to the pen. One Apply writes both attributes
// to both rectangles.
TEST_F(PropertyPagesTest, ColorPageNoneCellAndLineEdits) {
  Select({0, 1});
  ColorPageModel page;
  page.Load(target_, kColorModelRgb);
  ColorRef c = 0;
  // Checks that spectrum point (3, 3) is the none cell before the test picks none directly.
  ASSERT_EQ(PickFromSpectrum(3, 3, c), SpectrumPick::kNone);
  page.PickNone();
  page.EditLine();
  page.PickColor(kBlue);
  page.ChooseWidth(3);
  ASSERT_TRUE(page.Apply(target_));
  for (int i : {0, 1}) {
    const PathContent& p = *drawing_.GetShape(i)->path();
    EXPECT_EQ(p.brushStyle, kBrushNull);
    EXPECT_EQ(p.penColor, kBlue);
    EXPECT_EQ(p.penStyle, kPenSolid);
    EXPECT_EQ(p.lineWidth, kLineThick);
  }
  // "Set" is refused while the edited attribute is none.
  page.EditFill();
  ColorPalettes palettes;
  EXPECT_FALSE(page.ToggleSet(palettes));
  EXPECT_FALSE(page.setMode());
}

// With no selection, in colour mode, the page loads style_.fillColor.
TEST_F(PropertyPagesTest, ColorFieldsConvertBetweenModelsAndRefuseOutOfRange) {
  Select({});
  target_.mode = kSheetColor;
  style_.fillColor = MakeColor(255, 0, 0);
  ColorPageModel page;
  page.Load(target_, kColorModelRgb);
  // The HLS fields are hue, lightness and saturation; pure red has lightness 50 and saturation
  // 100.
  page.SetColorModel(kColorModelHls);
  const std::array<int, 3> hls = page.Fields();
  EXPECT_EQ(hls, (std::array<int, 3>{60, 50, 100}));  // hue 60 is red
  // Hue 361 and lightness -1 are out of range, and refused input leaves the fields as they were.
  EXPECT_FALSE(page.TypeFields({361, 50, 100}));
  EXPECT_FALSE(page.TypeFields({60, -1, 100}));
  EXPECT_EQ(page.Fields(), hls);
  // Hue 180 is 120 past red's 60, and it converts back to pure green in RGB.
  ASSERT_TRUE(page.TypeFields({180, 50, 100}));  // green
  page.SetColorModel(kColorModelRgb);
  EXPECT_EQ(page.Fields(), (std::array<int, 3>{0, 255, 0}));
  // Without a selection the style for new shapes takes it; nothing is recorded.
  EXPECT_FALSE(page.Apply(target_));
  EXPECT_EQ(style_.fillColor, kGreen);
  // Apply returns false because no undo step was recorded, even though style_ changed.
  EXPECT_EQ(editor_.UndoCount(), 0u);
}

// In text mode the page's fill is the style's text colour. The pen controls are hidden, and
// style_.fillColor keeps kDefaultBrushColor.
TEST_F(PropertyPagesTest, TextModeEditsTheTextColourOfNewText) {
  target_.mode = kSheetText;
  style_.textColor = kRed;
  ColorPageModel page;
  page.Load(target_, kColorModelRgb);
  EXPECT_FALSE(page.lineControls());
  EXPECT_EQ(page.fillColor(), kRed);
  page.PickColor(kBlue);
  page.Apply(target_);
  EXPECT_EQ(style_.textColor, kBlue);
  EXPECT_EQ(style_.fillColor, kDefaultBrushColor);
}

// Each run gets its own temporary folder, named by process id and removed whole in TearDown, so
// runs do not share palette files.
class PaletteFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("zel-pal-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / "custom.pal").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
  std::string path_;
};

// A missing file gives the default custom palette; cells 0, 4, 8 and 9 are spot checks of it.
TEST_F(PaletteFileTest, MissingShortAndFullFiles) {
  ColorPalettes missing;
  missing.LoadOnce(path_);
  EXPECT_EQ(missing.custom[0], 0xFFFFFFu);
  EXPECT_EQ(missing.custom[4], 0x808080u);
  EXPECT_EQ(missing.custom[8], 0u);
  EXPECT_EQ(missing.custom[9], 0xFFFFFFu);

  // 100 bytes of 0x11 is short of a full file, so none of its bytes are taken.
  std::ofstream(path_, std::ios::binary) << std::string(100, '\x11');
  ColorPalettes shortFile;
  shortFile.LoadOnce(path_);
  EXPECT_EQ(shortFile.custom[0], 0xFFFFFFu);  // the default palette reversed
  EXPECT_EQ(shortFile.custom[39], 0u);

  // Saved and read back whole; the file is exactly 160 bytes.
  ColorPalettes saved = missing;
  // Cell i holds 0x010203 times i, for example 0x020406 for cell 2. Every cell differs, so a
  // shifted or dropped cell fails the comparison.
  for (int i = 0; i < kPaletteCells; ++i) saved.custom[size_t(i)] = 0x010203u * ColorRef(i);
  saved.modified = true;
  // A successful Save clears modified.
  ASSERT_TRUE(saved.Save(path_));
  EXPECT_FALSE(saved.modified);
  EXPECT_EQ(std::filesystem::file_size(path_), kPaletteFileBytes);
  ColorPalettes again;
  again.LoadOnce(path_);
  EXPECT_EQ(again.custom, saved.custom);

  // A save that cannot complete leaves the old file as it was.
  ColorPalettes failing = saved;
  failing.modified = true;
  // A missing parent folder makes Save fail and leaves modified set.
  EXPECT_FALSE(failing.Save((dir_ / "no-such-folder" / "custom.pal").string()));
  EXPECT_TRUE(failing.modified);
  // A folder at the target name also makes Save fail. Reading path_ afterwards shows the earlier
  // save intact.
  std::filesystem::create_directory(dir_ / "taken.pal");
  EXPECT_FALSE(failing.Save((dir_ / "taken.pal").string()));
  ColorPalettes kept;
  kept.LoadOnce(path_);
  EXPECT_EQ(kept.custom, saved.custom);
}

// Index 4 is a second text without bold, so bold differs across the selection and the fields
// become three-state.
TEST_F(PropertyPagesTest, FontPageMixedStylesSizeAndAngle) {
  drawing_.Add(Text(u"plain", kBlue, 0));
  Select({2, 4});
  const FontFields loaded = LoadFontFields(target_, {u"Liberation Sans"});
  EXPECT_EQ(loaded.face, u"Liberation Sans");
  EXPECT_TRUE(loaded.threeState);
  EXPECT_EQ(loaded.bold, TriState::kMixed);
  EXPECT_EQ(loaded.size, u"20");

  FontFields f = loaded;
  f.size = u"12";
  f.italic = TriState::kTicked;
  f.angle = u"30";
  // Only fields that differ from loaded are written: size, italic and angle change, while the
  // mixed bold stays as it was on each shape.
  ASSERT_TRUE(ApplyFontFields(target_, loaded, f));
  EXPECT_EQ(editor_.UndoCount(), 1u);
  const TextContent& a = *drawing_.GetShape(2)->text();
  const TextContent& b = *drawing_.GetShape(4)->text();
  // 12 points is 12/72 inch, or 4.2333 mm, stored as 42.333 tenths of a millimetre.
  EXPECT_NEAR(a.size, 42.333, 1e-3);
  EXPECT_EQ(a.styleBits, kTextBold | kTextItalic);  // bold left as it was
  EXPECT_EQ(b.styleBits, kTextItalic);
  EXPECT_EQ(b.angle, 30.0f);

  // A paragraph text keeps angle 0.
  drawing_.GetShape(4)->text()->textType = kTextParagraph;
  f.angle = u"45";
  ASSERT_TRUE(ApplyFontFields(target_, loaded, f));
  // Shape 4, now a paragraph, ignores the angle, while shape 2 takes 45.
  EXPECT_EQ(drawing_.GetShape(4)->text()->angle, 0.0f);
  EXPECT_EQ(drawing_.GetShape(2)->text()->angle, 45.0f);
}

TEST_F(PropertyPagesTest, FontPageRefusesSizesAndAnglesItCannotTake) {
  Select({2});
  const std::vector<uint8_t> before = Snapshot();
  const FontFields loaded = LoadFontFields(target_, {});
  // None of these sizes is accepted: ValidateFontFields gives a message for each one, and
  // ApplyFontFields writes nothing.
  for (const char16_t* size : {u"abc", u"0", u"-3", u"100000", u"1e9"}) {
    FontFields f = loaded;
    f.size = size;
    std::u16string message;
    EXPECT_FALSE(ValidateFontFields(loaded, f, message)) << std::string(size, size + std::char_traits<char16_t>::length(size));
    EXPECT_FALSE(message.empty());
    EXPECT_FALSE(ApplyFontFields(target_, loaded, f));
  }
  FontFields f = loaded;
  // An out-of-range angle on its own also stops the apply; the snapshot shows that no shape
  // changed.
  f.angle = u"99999";
  EXPECT_FALSE(ApplyFontFields(target_, loaded, f));
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(editor_.UndoCount(), 0u);
}

TEST_F(PropertyPagesTest, TextPageContentTypeAndDefaults) {
  Select({2});
  const TextFields loaded = LoadTextFields(target_);
  TextFields f = loaded;
  // The page shows \r\n breaks as \n and writes them back as \r\n.
  EXPECT_EQ(f.text, u"one\ntwo");
  EXPECT_EQ(f.type, kTextArtistic);
  const RectF bounds = drawing_.GetShape(2)->bounds;
  f.text = u"f(x) = 2 (draft)\nnext";
  f.type = kTextParagraph;
  ASSERT_TRUE(ApplyTextFields(target_, loaded, f));
  const TextContent& t = *drawing_.GetShape(2)->text();
  EXPECT_EQ(t.text, u"f(x) = 2 (draft)\r\nnext");
  EXPECT_EQ(t.textType, kTextParagraph);
  // Turning artistic text into a paragraph sets its corner to the far corner of the text's old
  // bounds, which gives the paragraph a box.
  EXPECT_EQ(t.corner.x, bounds.xmax);
  EXPECT_EQ(t.corner.y, bounds.ymax);
  ASSERT_TRUE(editor_.Undo());
  EXPECT_EQ(drawing_.GetShape(2)->text()->text, u"one\r\ntwo");

  // The new text's sheet: the style takes it, an empty edit keeps the old text.
  Select({});
  target_.mode = kSheetText;
  style_.angle = 30;
  // An empty text leaves style_.text at its default, and the paragraph type resets the style's
  // angle from 30 to 0.
  ApplyTextFields(target_, LoadTextFields(target_), TextFields{u"", kTextParagraph});
  EXPECT_EQ(style_.text, u"my text");
  EXPECT_EQ(style_.textType, kTextParagraph);
  EXPECT_EQ(style_.angle, 0.0f);
}

TEST_F(PropertyPagesTest, SizePageScalesAboutTheCentreInTheUnit) {
  Select({0});  // 400 x 200 about (0, 0)
  SizePageModel page;
  // 100 drawing units per centimetre, shown with two decimals, so 400 units read 4.00. Width and
  // height are linked: typing 8 doubles both, and Apply scales about the centre (0, 0) to give
  // -400..400 by -200..200.
  page.Load(target_, UnitScale{100.0f, 2, u"cm"});
  ASSERT_TRUE(page.ready());
  EXPECT_EQ(page.fields().width, u"4.00");
  EXPECT_EQ(page.fields().height, u"2.00");
  page.TypeWidth(u"8");
  EXPECT_EQ(page.fields().height, u"4.00");
  EXPECT_EQ(page.fields().widthPercent, u"200");
  EXPECT_EQ(page.fields().heightPercent, u"200");
  ASSERT_TRUE(page.Apply(target_));
  const RectF b = drawing_.GetShape(0)->bounds;
  EXPECT_NEAR(b.xmin, -400, 0.01);
  EXPECT_NEAR(b.xmax, 400, 0.01);
  EXPECT_NEAR(b.ymin, -200, 0.01);
  EXPECT_NEAR(b.ymax, 200, 0.01);
  EXPECT_EQ(editor_.UndoCount(), 1u);
  ASSERT_TRUE(editor_.Undo());
  EXPECT_NEAR(drawing_.GetShape(0)->bounds.xmax, 200, 0.01);

  // Percentages, rotation and a flip.
  page.Load(target_, UnitScale{10.0f, 1, u"mm"});
  ASSERT_TRUE(page.TypeHeightPercent(u"50"));
  EXPECT_EQ(page.fields().width, u"20.0");
  EXPECT_FALSE(page.TypeWidthPercent(u"401"));  // refused, fields unchanged
  EXPECT_EQ(page.fields().widthPercent, u"50");
  page.fields().height = u"20.0";
  page.fields().width = u"40.0";
  page.fields().rotate = u"90";
  ASSERT_TRUE(page.Apply(target_));
  const RectF r = drawing_.GetShape(0)->bounds;
  EXPECT_NEAR(r.xmax - r.xmin, 200, 0.05);
  EXPECT_NEAR(r.ymax - r.ymin, 400, 0.05);
}

TEST_F(PropertyPagesTest, SizePageTakesLinesOfNoWidthOrHeight) {
  // A horizontal line: its height is 0, which must never be divided by.
  auto line = std::make_unique<Shape>(KindPath);
  line->path()->subPaths.push_back(SubPath{PathNode{{-100, 50}, {-100, 50}, {-100, 50}, 0},
                                           PathNode{{100, 50}, {100, 50}, {100, 50}, 0}});
  line->UpdateBounds();
  drawing_.Add(std::move(line));
  Select({4});
  SizePageModel page;
  // One unit per shown unit, with no decimals: the 200 by 0 line reads 200 and 0.
  page.Load(target_, UnitScale{1.0f, 0, u"mm/10"});
  EXPECT_EQ(page.fields().height, u"0");
  // A zero height gives no ratio, so the height percent stays 100 and the width is untouched.
  // Typing a width of 400 then gives 200% without moving the height percent.
  page.TypeHeight(u"30");
  EXPECT_EQ(page.fields().heightPercent, u"100");
  EXPECT_EQ(page.fields().width, u"200");
  page.TypeWidth(u"400");
  EXPECT_EQ(page.fields().widthPercent, u"200");
  EXPECT_EQ(page.fields().heightPercent, u"100");
  page.fields().height = u"0";
  page.fields().rotate = u"90";
  ASSERT_TRUE(page.Apply(target_));
  const RectF b = drawing_.GetShape(4)->bounds;
  EXPECT_TRUE(std::isfinite(b.xmin) && std::isfinite(b.ymax));
  EXPECT_NEAR(b.ymax - b.ymin, 400, 0.05);  // scaled to 400, then turned upright
  EXPECT_NEAR(b.xmax - b.xmin, 0, 0.05);
}

// 30000 is the limit the message names. Validate and Apply each refuse every width here.
TEST_F(PropertyPagesTest, SizePageRefusesSizesAndAnglesOutOfRange) {
  Select({0});
  const std::vector<uint8_t> before = Snapshot();
  for (const char16_t* width : {u"0", u"40000", u"-40000", u"1e300"}) {
    SizePageModel page;
    page.Load(target_, UnitScale{1.0f, 0, u"mm/10"});
    page.fields().width = width;
    std::u16string message;
    EXPECT_FALSE(page.Validate(message));
    EXPECT_NE(message.find(u"30000"), std::u16string::npos);
    EXPECT_FALSE(page.Apply(target_));
  }
  SizePageModel page;
  page.Load(target_, UnitScale{1.0f, 0, u"mm/10"});
  // A rotation that is not a number also stops Apply.
  page.fields().rotate = u"x";
  EXPECT_FALSE(page.Apply(target_));
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(editor_.UndoCount(), 0u);

  // Texts and images: the size is shown and cannot be changed.
  Select({0, 3});
  page.Load(target_, UnitScale{1.0f, 0, u"mm/10"});
  // With the image in the selection the page is read-only, and Apply writes nothing.
  EXPECT_TRUE(page.readOnly());
  page.TypeWidth(u"999");
  EXPECT_FALSE(page.Apply(target_));
}

}  // namespace
}  // namespace zel
