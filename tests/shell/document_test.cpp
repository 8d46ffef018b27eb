// The document's file commands with a scripted user: New, Open, Save, Save
// As, the modified flag, the title and the save-changes question.
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "docformat/pdf_writer.h"
#include "interchange/file_dispatch.h"
#include "interchange/picture/bitmap_export.h"
#include "interchange/picture/picture_error.h"
#include "interchange/picture/picture_import.h"
#include "platform/utf16.h"
#include "shell/file_filters.h"
#include "shell/zel_doc.h"
#include "view/command_ids.h"
#include "view/fake_view_host.h"
#include "view/setting_names.h"
#include "view/tool_id.h"
#include "view/zel_view.h"

namespace zel {
namespace {

namespace fs = std::filesystem;
using testing::FakeViewHost;
using testing::MemorySettings;

// Answers message boxes and file dialogs from queues and records what was
// asked.
class ScriptedUi final : public DocumentUi {
 public:
  // Records the text and pops the next scripted answer. An unscripted box fails the test and
  // answers IDCANCEL, so the code takes its cancel path instead of going on.
  int MessageBox(std::u16string_view text, int /*style*/) override {
    messages.emplace_back(text);
    if (answers.empty()) {
      ADD_FAILURE() << "unexpected message box: " << ToUtf8(text);
      return IDCANCEL;
    }
    const int a = answers.front();
    answers.pop_front();
    return a;
  }
  // A nullopt entry plays a cancelled dialog: it returns false and leaves path untouched.
  bool FileDialog(FileDialogKind kind, std::u16string_view proposedName, std::string_view filter, int /*index*/,
                  std::string& path) override {
    dialogs.push_back({kind, std::u16string(proposedName), std::string(filter)});
    if (files.empty()) {
      ADD_FAILURE() << "unexpected file dialog";
      return false;
    }
    const std::optional<std::string> f = files.front();
    files.pop_front();
    if (!f) return false;
    path = *f;
    return true;
  }
  // Joins folder and chosen name with "/" and records the folder, so a test can check that the
  // Templates folder was offered.
  bool ChooseTemplate(const std::string& folder, std::string& path) override {
    templateFolders.push_back(folder);
    if (templates.empty()) {
      ADD_FAILURE() << "unexpected template dialog";
      return false;
    }
    const std::optional<std::string> t = templates.front();
    templates.pop_front();
    if (!t) return false;
    path = folder + "/" + *t;
    return true;
  }
  // Counts on as +1 and off as -1. TearDown expects 0, so every path that turns the cursor on,
  // failing ones too, must turn it off.
  void SetWaitCursor(bool on) override { waiting += on ? 1 : -1; }
  void DocumentTitleChanged() override { ++titleChanges; }

  struct Dialog {
    FileDialogKind kind;
    std::u16string proposed;
    std::string filter;
  };
  std::deque<int> answers;
  std::deque<std::optional<std::string>> files;  // nullopt: cancelled
  std::deque<std::optional<std::string>> templates;  // file names in the folder
  std::vector<std::string> templateFolders;
  std::vector<std::u16string> messages;
  std::vector<Dialog> dialogs;
  int waiting = 0;
  int titleChanges = 0;
};

// A 100 by 100 rectangle from (x, y) on the given page. UpdateBounds follows the field changes so
// the bounds match them.
std::unique_ptr<Shape> Box(float x, float y, int page = 0) {
  auto s = MakeRectangle(RectF{x, x + 100, y, y + 100});
  s->fillColor = 0x3366CC;
  s->pageIndex = page;
  s->UpdateBounds();
  return s;
}

class DocumentTest : public ::testing::Test {
 protected:
  // mkdtemp gives each test its own folder, with the application folder under it, where the
  // Templates folder is made. Document and view are linked both ways before OnNewDocument and
  // OnInitialUpdate. The posted commands and title counter are then cleared so each test sees only
  // its own.
  void SetUp() override {
    char pattern[] = "/tmp/zel-doc-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    doc_ = std::make_unique<CZelDoc>(ui_, store_, dir_ + "/app");
    view_ = std::make_unique<CZelView>(host_, store_, unit_);
    view_->SetDocument(doc_.get());
    doc_->SetView(view_.get());
    ASSERT_TRUE(doc_->OnNewDocument());
    view_->OnInitialUpdate();
    host_.posted.clear();
    ui_.titleChanges = 0;
  }
  // The queue checks catch scripted answers and dialogs the code never asked for. The view is
  // detached from the document before it is destroyed.
  void TearDown() override {
    EXPECT_EQ(ui_.waiting, 0) << "the wait cursor was left on";
    EXPECT_TRUE(ui_.answers.empty()) << "a scripted answer was not asked for";
    EXPECT_TRUE(ui_.files.empty()) << "a scripted file dialog did not open";
    doc_->SetView(nullptr);
    view_.reset();
    fs::remove_all(dir_);
  }

  // A document with shapes on `pages` pages, marked modified.
  void MakeEdited(int pages) {
    // The page count is set first, so each Box's page index exists. The boxes are offset 10 units
    // per page.
    Drawing& d = doc_->drawing();
    d.SetPageCount(pages);
    for (int p = 0; p < pages; ++p) d.Add(Box(10.0f * float(p), 0, p));
    doc_->SetModifiedFlag(true);
  }

  std::string dir_;
  ScriptedUi ui_;
  MemorySettings store_;
  FakeViewHost host_;
  int32_t unit_ = kUnitMm;
  std::unique_ptr<CZelDoc> doc_;
  std::unique_ptr<CZelView> view_;
};

TEST_F(DocumentTest, NewDocumentHasOnePageOfTheDefaultSize) {
  // Page sizes are stored in hundredths: 100000 gives 1000.0 and 50050 gives 500.5.
  store_.dwords[std::string(setting::kPageWidth)] = 100000;
  store_.dwords[std::string(setting::kPageHeight)] = 50050;
  MakeEdited(3);
  // IDNO answers the save-changes question and drops the three edited pages.
  ui_.answers = {IDNO};
  ASSERT_TRUE(doc_->NewCommand());
  EXPECT_EQ(ui_.messages.at(0), u"Save changes to Untitled?");
  const Drawing& d = doc_->drawing();
  EXPECT_EQ(d.PageCount(), 1);
  EXPECT_EQ(d.Count(), 0);
  EXPECT_FLOAT_EQ(d.GetPageSize().width, 1000.0f);
  EXPECT_FLOAT_EQ(d.GetPageSize().height, 500.5f);
  EXPECT_EQ(doc_->title(), u"Untitled");
  EXPECT_EQ(doc_->pathName(), "");
  EXPECT_FALSE(doc_->IsModified());
  EXPECT_TRUE(doc_->newDocumentFlag());
  // RunPosted runs the queued commands; a new document is fitted to its page.
  EXPECT_EQ(host_.RunPosted(*view_), std::vector<int>{cmd::kFitPage});
}

// An untitled Save opens the Save As dialog, proposing "Untitled" with the save filter. Afterwards
// the title is the whole path, unlike Open, which titles by file name.
TEST_F(DocumentTest, SaveAsPdfNamesTheDocumentAndClearsTheFlag) {
  MakeEdited(2);
  const std::string path = dir_ + "/two pages.pdf";
  ui_.files = {path};
  ASSERT_TRUE(doc_->SaveCommand());  // untitled: Save asks for a name
  ASSERT_EQ(ui_.dialogs.size(), 1u);
  EXPECT_EQ(ui_.dialogs[0].kind, FileDialogKind::kSave);
  EXPECT_EQ(ui_.dialogs[0].proposed, u"Untitled");
  EXPECT_EQ(ui_.dialogs[0].filter, kSaveAsFilter);
  EXPECT_FALSE(doc_->IsModified());
  EXPECT_EQ(doc_->pathName(), path);
  EXPECT_EQ(doc_->title(), Utf16FromUtf8(path));
  EXPECT_GT(ui_.titleChanges, 0);

  Drawing back;
  ASSERT_TRUE(ImportFile(back, path));
  EXPECT_EQ(back.PageCount(), 2);
  EXPECT_EQ(back.Count(), 2);

  // A later Save writes the same file without asking.
  doc_->drawing().Add(Box(500, 500));
  doc_->SetModifiedFlag(true);
  ASSERT_TRUE(doc_->SaveCommand());
  EXPECT_FALSE(doc_->IsModified());
  ASSERT_TRUE(ImportFile(back, path));
  EXPECT_EQ(back.Count(), 3);
}

struct NameCase {
  const char* file;
  int pages;
  bool takesName;
};

TEST_F(DocumentTest, OnlyAFileHoldingTheWholeDocumentNamesItAndClearsTheFlag) {
  // PDF holds any page count. DXF, AI and EMF name the document only when it has one page, and PLT
  // never does. The writer below only records the page it is given, so only the naming and flag
  // logic run.
  const NameCase cases[] = {
      {"a.pdf", 3, true},  {"a.dxf", 1, true},   {"a.dxf", 3, false}, {"a.AI", 1, true},  {"a.ai", 2, false},
      {"a.emf", 1, true},  {"a.emf", 2, false},  {"a.plt", 1, false}, {"a.plt", 2, false},
  };
  std::vector<int> pagesWritten;
  doc_->SetDrawingWriter([&](Drawing&, const std::string&, int page, int, int, const NoticeHandler&) {
    pagesWritten.push_back(page);
    return true;
  });
  for (const NameCase& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " with " + std::to_string(c.pages) + " pages");
    // Resets the document between rows; it is called directly, so no question is asked.
    doc_->OnNewDocument();
    MakeEdited(c.pages);
    view_->SetCurrentPage(c.pages - 1);
    const std::string path = dir_ + "/" + c.file;
    ASSERT_TRUE(doc_->SaveDocumentTo(path, -1, -1));
    // The writer receives the view's current page, here the last one.
    EXPECT_EQ(pagesWritten.back(), c.pages - 1);
    EXPECT_EQ(doc_->IsModified(), !c.takesName);
    EXPECT_EQ(doc_->pathName(), c.takesName ? path : "");
    EXPECT_EQ(doc_->title(), c.takesName ? Utf16FromUtf8(path) : u"Untitled");
  }
}

TEST_F(DocumentTest, YesForSeveralPagesNamedAfterAOnePageFormatOffersAPdf) {
  // A drawing saved as a DXF of one page, grown to two pages.
  std::vector<std::string> written;
  doc_->SetDrawingWriter([&](Drawing& d, const std::string& path, int page, int w, int h, const NoticeHandler& n) {
    written.push_back(path);
    return ExportFile(d, path, page, w, h, n);
  });
  MakeEdited(1);
  const std::string dxf = dir_ + "/plan.dxf";
  ASSERT_TRUE(doc_->SaveDocumentTo(dxf, -1, -1));
  EXPECT_FALSE(doc_->IsModified());
  // Reads the DXF back, to prove it is never rewritten.
  const auto dxfBytes = [&] {
    std::ifstream in(dxf, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string kept = dxfBytes();
  doc_->drawing().AddPages(1);
  view_->SetCurrentPage(1);  // the empty page
  doc_->SetModifiedFlag(true);
  const std::u16string why = u"plan.dxf holds only one page, and this drawing has 2. Save it as a PDF document to keep every page.";

  // Yes: the one-page file is never written; Save As proposes a PDF of the
  // same name. Cancelled there, the drawing stays, and so does the file.
  ui_.answers = {IDYES, IDOK};
  // IDYES answers the save-changes question and IDOK the explanation. The nullopt cancels the Save
  // As that follows, so SaveModified returns false.
  ui_.files = {std::nullopt};
  EXPECT_FALSE(doc_->SaveModified());
  // The question names the full DXF path, and the explanation follows it as the last box.
  EXPECT_EQ(ui_.messages.at(ui_.messages.size() - 2), u"Save changes to " + Utf16FromUtf8(dxf) + u"?");
  EXPECT_EQ(ui_.messages.back(), why);
  ASSERT_EQ(ui_.dialogs.size(), 1u);
  EXPECT_EQ(ui_.dialogs[0].proposed, u"plan.pdf");
  EXPECT_TRUE(doc_->IsModified());
  EXPECT_EQ(dxfBytes(), kept);
  // Only the first one-page save reached the writer.
  EXPECT_EQ(written.size(), 1u);

  // Another one-page file chosen there is written (the user chose it), but
  // the drawing is not saved whole: the user is told why it stays.
  ui_.answers = {IDYES, IDOK, IDOK, IDOK};
  // TearDown requires all four answers to be used, so this path shows four message boxes.
  ui_.files = {dir_ + "/page.emf"};
  EXPECT_FALSE(doc_->SaveModified());
  EXPECT_TRUE(fs::exists(dir_ + "/page.emf"));
  EXPECT_NE(ui_.messages.back().find(u"still has unsaved changes"), std::u16string::npos);
  EXPECT_TRUE(doc_->IsModified());
  EXPECT_EQ(dxfBytes(), kept);

  // A PDF holds both pages: Exit, New and Open may go on.
  ui_.answers = {IDYES, IDOK};
  ui_.files = {dir_ + "/plan.pdf"};
  EXPECT_TRUE(doc_->SaveModified());
  EXPECT_FALSE(doc_->IsModified());
  EXPECT_EQ(doc_->pathName(), dir_ + "/plan.pdf");
  Drawing back;
  ASSERT_TRUE(ImportFile(back, dir_ + "/plan.pdf"));
  EXPECT_EQ(back.PageCount(), 2);
  EXPECT_EQ(back.Count(), 1);
  EXPECT_EQ(dxfBytes(), kept);
  // Written: the first one-page save, page.emf and plan.pdf; never the DXF again.
  EXPECT_EQ(written, (std::vector<std::string>{dxf, dir_ + "/page.emf", dir_ + "/plan.pdf"}));

  // Save itself does the same.
  doc_->OnNewDocument();
  MakeEdited(1);
  ASSERT_TRUE(doc_->SaveDocumentTo(dxf, -1, -1));
  doc_->drawing().AddPages(1);
  const std::string before = dxfBytes();
  ui_.answers = {IDOK};
  ui_.files = {std::nullopt};
  EXPECT_FALSE(doc_->SaveCommand());
  EXPECT_EQ(dxfBytes(), before);
}

TEST_F(DocumentTest, ThePageNoticeOfTheWriterIsShown) {
  // The writer reports a notice through the handler, and the document shows it in a box that IDOK
  // dismisses.
  doc_->SetDrawingWriter([](Drawing&, const std::string&, int, int, int, const NoticeHandler& notice) {
    notice(kSinglePageNotice);
    return true;
  });
  MakeEdited(2);
  ui_.answers = {IDOK};
  ASSERT_TRUE(doc_->SaveDocumentTo(dir_ + "/a.emf", -1, -1));
  EXPECT_EQ(ui_.messages.back(), kSinglePageNotice);
}

TEST_F(DocumentTest, SaveAsPictureKeepsTheNameAndTheFlag) {
  MakeEdited(1);
  const std::string picture = dir_ + "/copy.bmp";
  ui_.files = {picture};
  ASSERT_TRUE(doc_->SaveAsCommand());
  // More than a bare 54-byte BMP header, so pixel data was written.
  EXPECT_TRUE(fs::file_size(picture) > 54);
  EXPECT_TRUE(doc_->IsModified());
  EXPECT_EQ(doc_->title(), u"Untitled");
  EXPECT_EQ(doc_->pathName(), "");
}

TEST_F(DocumentTest, SaveChangesQuestionAnswersSavedOnlyWhenNothingIsLeftUnsaved) {
  // Not modified: no question.
  EXPECT_TRUE(doc_->SaveModified());
  EXPECT_TRUE(ui_.messages.empty());

  MakeEdited(1);
  ui_.answers = {IDCANCEL};
  EXPECT_FALSE(doc_->SaveModified());
  ui_.answers = {IDNO};
  EXPECT_TRUE(doc_->SaveModified());
  // No returns true so the caller may go on, yet the flag stays set until the drawing is replaced.
  EXPECT_TRUE(doc_->IsModified());  // No drops the changes; it does not save them

  // Yes, then the name dialog cancelled: nothing saved, nothing dropped.
  ui_.answers = {IDYES};
  ui_.files = {std::nullopt};
  EXPECT_FALSE(doc_->SaveModified());

  // Yes, then a picture: a copy of one page, the drawing itself unsaved,
  // and the user is told why the drawing stays.
  ui_.answers = {IDYES, IDOK};
  ui_.files = {dir_ + "/copy.jpg"};
  EXPECT_FALSE(doc_->SaveModified());
  EXPECT_TRUE(fs::exists(dir_ + "/copy.jpg"));
  EXPECT_NE(ui_.messages.back().find(u"still has unsaved changes"), std::u16string::npos);

  // Yes, then a plotter file: written, but the document keeps no name and
  // stays modified.
  doc_->SetDrawingWriter([](Drawing&, const std::string&, int, int, int, const NoticeHandler&) { return true; });
  ui_.answers = {IDYES, IDOK};
  ui_.files = {dir_ + "/plot.plt"};
  EXPECT_FALSE(doc_->SaveModified());
  EXPECT_NE(ui_.messages.back().find(u"still has unsaved changes"), std::u16string::npos);
  doc_->SetDrawingWriter(ExportFile);

  // Yes, then a failing save (a format nobody writes).
  ui_.answers = {IDYES, IDOK};
  ui_.files = {dir_ + "/drawing.xyz"};
  EXPECT_FALSE(doc_->SaveModified());
  EXPECT_TRUE(doc_->IsModified());

  // Yes, then a document file: saved, so the drawing may go.
  ui_.answers = {IDYES};
  ui_.files = {dir_ + "/kept.pdf"};
  EXPECT_TRUE(doc_->SaveModified());
  EXPECT_FALSE(doc_->IsModified());
  EXPECT_TRUE(fs::exists(dir_ + "/kept.pdf"));
}

TEST_F(DocumentTest, TemplatesAreSavedInTheTemplatesFolder) {
  MakeEdited(1);
  // A ".tpl" is stored under the application's Templates folder by its file name, whatever folder
  // the path names. The document keeps no name and stays modified.
  ASSERT_TRUE(doc_->SaveDocumentTo("/nowhere/in/particular/logo.tpl", -1, -1));
  const std::string stored = dir_ + "/app/Templates/logo.tpl";
  EXPECT_TRUE(fs::exists(stored));
  EXPECT_EQ(doc_->title(), u"Untitled");
  EXPECT_TRUE(doc_->IsModified());

  ui_.answers = {IDNO};
  // The file name after the backslash is "logo.tpl" again, so the replace question comes: No fails
  // the save and Yes replaces the template.
  EXPECT_FALSE(doc_->SaveDocumentTo("C:\\work\\logo.tpl", -1, -1));
  EXPECT_EQ(ui_.messages.back(), u"Template exists - do you want to replace the existing template?");
  ui_.answers = {IDYES};
  EXPECT_TRUE(doc_->SaveDocumentTo("logo.tpl", -1, -1));
}

TEST_F(DocumentTest, SavingWithoutAViewFails) {
  MakeEdited(1);
  // Without a view the save fails with a message and writes no file. The view is reattached
  // afterwards for TearDown.
  doc_->SetView(nullptr);
  ui_.answers = {IDOK};
  EXPECT_FALSE(doc_->SaveDocumentTo(dir_ + "/a.pdf", -1, -1));
  EXPECT_EQ(ui_.messages.back(), u"Failed to save file!");
  EXPECT_FALSE(fs::exists(dir_ + "/a.pdf"));
  doc_->SetView(view_.get());
}

TEST_F(DocumentTest, OpenReadsTheFileAndNamesTheDocumentAfterIt) {
  Drawing source;
  source.SetPageSize(1000, 700);
  source.SetPageCount(2);
  source.Add(Box(0, 0, 0));
  source.Add(Box(50, 50, 1));
  const std::string path = dir_ + "/source.pdf";
  ASSERT_TRUE(SavePdf(path, source));

  // Open sets the current page back to 0 and titles the document by its file name, not its path.
  view_->SetCurrentPage(0);
  ui_.files = {path};
  ASSERT_TRUE(doc_->OpenCommand());
  EXPECT_EQ(ui_.dialogs.at(0).kind, FileDialogKind::kOpen);
  EXPECT_EQ(ui_.dialogs.at(0).filter, kOpenFilter);
  EXPECT_EQ(doc_->pathName(), path);
  EXPECT_EQ(doc_->title(), u"source.pdf");
  EXPECT_FALSE(doc_->IsModified());
  EXPECT_EQ(doc_->drawing().Count(), 2);
  EXPECT_EQ(doc_->drawing().PageCount(), 2);
  EXPECT_NEAR(doc_->drawing().GetPageSize().width, 1000.0f, 0.1f);
  EXPECT_EQ(view_->currentPage(), 0);
  // The view is fitted to the loaded shapes once the open is over.
  EXPECT_EQ(host_.RunPosted(*view_), std::vector<int>{cmd::kFitDrawing});
}

TEST_F(DocumentTest, CancellingTheQuestionLeavesTheDocumentAlone) {
  MakeEdited(2);
  ui_.answers = {IDCANCEL};
  // Cancel at the question stops before any reading, so a file that does not exist is never looked
  // at.
  EXPECT_FALSE(doc_->OpenDocumentFile(dir_ + "/whatever.pdf"));
  EXPECT_TRUE(doc_->IsModified());
  EXPECT_EQ(doc_->drawing().Count(), 2);
}

TEST_F(DocumentTest, AFileThatCannotBeReadLeavesANewDocument) {
  std::ofstream(dir_ + "/broken.pdf") << "not a document";
  for (const std::string& path : {dir_ + "/missing.pdf", dir_ + "/broken.pdf"}) {
    SCOPED_TRACE(path);
    MakeEdited(1);
    // IDNO drops the edits and IDOK dismisses the read error. Either failure leaves a fresh
    // untitled document of one empty page.
    ui_.answers = {IDNO, IDOK};
    EXPECT_FALSE(doc_->OpenDocumentFile(path));
    EXPECT_FALSE(ui_.messages.back().empty());
    EXPECT_EQ(doc_->drawing().Count(), 0);
    EXPECT_EQ(doc_->drawing().PageCount(), 1);
    EXPECT_EQ(doc_->title(), u"Untitled");
    EXPECT_EQ(doc_->pathName(), "");
    EXPECT_FALSE(doc_->IsModified());
  }
  // Index 1 is the first row's error, coming after its question at index 0.
  EXPECT_EQ(ui_.messages.at(1), u"Failed to open file!");
}

// A drawing made from a picture is untitled: Save asks for a name and
// proposes the picture's with ".pdf".
TEST_F(DocumentTest, OpeningAPictureMakesAnUntitledDrawingOfIt) {
  Drawing source;
  source.Add(Box(0, 0));
  const std::string picture = dir_ + "/box.bmp";
  ASSERT_TRUE(ExportBitmap(source, picture, 0, 64, 64, true, false));
  // A picture opens as one image shape with no path, so Save asks for a name built from the
  // picture's stem.
  ASSERT_TRUE(doc_->OpenDocumentFile(picture));
  ASSERT_EQ(doc_->drawing().Count(), 1);
  EXPECT_EQ(doc_->drawing().GetShape(0)->kind(), KindImage);
  EXPECT_EQ(doc_->title(), u"Untitled");
  EXPECT_EQ(doc_->pathName(), "");
  ui_.files = {dir_ + "/box.pdf"};
  ASSERT_TRUE(doc_->SaveCommand());
  EXPECT_EQ(ui_.dialogs.at(0).kind, FileDialogKind::kSave);
  EXPECT_EQ(ui_.dialogs.at(0).proposed, u"box.pdf");
  EXPECT_EQ(doc_->pathName(), dir_ + "/box.pdf");
  EXPECT_TRUE(fs::exists(dir_ + "/box.pdf"));
}

// An unfinished Bezier path belongs to the drawing it was placed in: it is
// finished there before the drawing is replaced, so the save-changes
// question covers it and the next document starts without it.
TEST_F(DocumentTest, APendingBezierPathStaysWithItsDrawing) {
  const std::string saved = dir_ + "/other.pdf";
  {
    Drawing other;
    other.Add(Box(0, 0));
    ASSERT_TRUE(SavePdf(saved, other));
  }
  for (const bool open : {false, true}) {
    SCOPED_TRACE(open ? "open" : "new");
    ASSERT_TRUE(doc_->OnNewDocument());
    ASSERT_FALSE(doc_->IsModified());
    // Two clicks with the Bezier tool start a path without finishing it. The pending path counts
    // as a change: exactly one question comes, and after IDNO the next document holds only its own
    // shapes.
    view_->OnCommand(cmd::kToolBezier);
    for (IntPoint p : {IntPoint{20, 20}, IntPoint{80, 40}}) {
      view_->OnStylusDown(0, p);
      view_->OnStylusUp(0, p);
    }
    ui_.answers = {IDNO};
    const size_t asked = ui_.messages.size();
    ASSERT_TRUE(open ? doc_->OpenDocumentFile(saved) : doc_->NewCommand());
    ASSERT_EQ(ui_.messages.size(), asked + 1);
    EXPECT_EQ(ui_.messages.back(), u"Save changes to Untitled?");
    EXPECT_EQ(doc_->drawing().Count(), open ? 1 : 0);
    EXPECT_FALSE(doc_->IsModified());
    host_.posted.clear();
  }
}

TEST(DocumentPaths, PictureAndWholeDocumentExtensions) {
  // IsBitmapPath matches bmp, jpg, jpeg, gif, png and 2bp in any case. A name with no dot, a name
  // that is only an extension, a final extension other than these ("a.bmp.pdf") and tif do not
  // match. Only pdf and tpl hold a whole document.
  for (const char* p : {"a.bmp", "a.JPG", "x.jpeg", "y.Gif", "z.png", "w.2BP"}) EXPECT_TRUE(CZelDoc::IsBitmapPath(p)) << p;
  for (const char* p : {"a.pdf", "bmp", ".bm", "a.bmp.pdf", "a.tif", ""}) EXPECT_FALSE(CZelDoc::IsBitmapPath(p)) << p;
  EXPECT_TRUE(CZelDoc::IsWholeDocumentFormat("x.PDF"));
  EXPECT_TRUE(CZelDoc::IsWholeDocumentFormat("x.tpl"));
  EXPECT_FALSE(CZelDoc::IsWholeDocumentFormat("x.dxf"));
}

// A document read from a foreign format is never written back over the
// original by Save: the writer would lose what the format cannot hold.
TEST_F(DocumentTest, SaveAfterOpeningAForeignFileAsksForANewPdf) {
  const std::string data = ZEL_TEST_DATA;
  // Each foreign file opens with no path. Save proposes the same stem with ".pdf", and neither the
  // cancelled nor the completed Save changes the original's size. Dialogs and posted commands are
  // cleared per file, so index 0 is this file's dialog.
  for (const std::string& source :
       {data + "/dxf/inkscape_r14_shapes.dxf", data + "/wmf/inkscape_curves.wmf",
        data + "/hpgl/handmade_basic_square.plt", data + "/ai/pdfai_inkscape_shapes.ai"}) {
    SCOPED_TRACE(source);
    const std::string copy = dir_ + "/" + fs::path(source).filename().string();
    fs::copy_file(source, copy, fs::copy_options::overwrite_existing);
    const auto before = fs::file_size(copy);
    ASSERT_TRUE(doc_->OpenDocumentFile(copy));
    EXPECT_EQ(doc_->pathName(), "");
    doc_->SetModifiedFlag(true);
    // Save asks for a name; cancelling writes nothing.
    ui_.files = {std::nullopt};
    EXPECT_FALSE(doc_->SaveCommand());
    ASSERT_EQ(ui_.dialogs.size(), 1u);
    EXPECT_EQ(ui_.dialogs[0].proposed, Utf16FromUtf8(fs::path(copy).replace_extension(".pdf").filename().string()));
    EXPECT_EQ(fs::file_size(copy), before);
    const std::string pdf = fs::path(copy).replace_extension(".pdf").string();
    ui_.files = {pdf};
    ASSERT_TRUE(doc_->SaveCommand());
    EXPECT_EQ(doc_->pathName(), pdf);
    EXPECT_FALSE(doc_->IsModified());
    EXPECT_EQ(fs::file_size(copy), before);
    ui_.dialogs.clear();
    host_.posted.clear();
  }
}

// A PDF another program wrote is a foreign drawing too: it opens with its
// pages, untitled, and Save asks before anything replaces it; imported, its
// shapes join the current page.
TEST_F(DocumentTest, APdfOfAnotherProgramOpensUntitledAndImports) {
  const std::string copy = dir_ + "/cairo_shapes.pdf";
  fs::copy_file(std::string(ZEL_TEST_DATA) + "/pdf_import/cairo_shapes.pdf", copy, fs::copy_options::overwrite_existing);
  const auto before = fs::file_size(copy);
  ASSERT_TRUE(doc_->OpenDocumentFile(copy));
  // No path, yet the title is the file name.
  EXPECT_EQ(doc_->pathName(), "");
  EXPECT_EQ(doc_->title(), u"cairo_shapes.pdf");
  EXPECT_EQ(doc_->drawing().Count(), 13);
  doc_->SetModifiedFlag(true);
  ui_.files = {std::nullopt};
  EXPECT_FALSE(doc_->SaveCommand());
  ASSERT_EQ(ui_.dialogs.size(), 1u);
  EXPECT_EQ(fs::file_size(copy), before);

  const int shapes = doc_->drawing().Count();
  // Importing the same file adds its 13 shapes to the current drawing.
  EXPECT_TRUE(doc_->ImportFileIntoView(copy));
  EXPECT_EQ(doc_->drawing().Count(), shapes + 13);
}

TEST_F(DocumentTest, ImportedPictureIsOneSelectedUndoableShapeAtTheViewCorner) {
  // A non-select tool is active first, so the switch to the select tool after import shows.
  view_->OnCommand(cmd::kToolRectangle);
  ui_.files = {std::string(ZEL_TEST_DATA) + "/pictures/jpeg/jpeg_640x480.jpg"};
  ASSERT_TRUE(doc_->ImportCommand());
  EXPECT_EQ(ui_.dialogs.at(0).filter, kImportFilter);
  ASSERT_EQ(doc_->drawing().Count(), 1);
  const Shape& shape = *doc_->drawing().GetShape(0);
  ASSERT_EQ(shape.kind(), KindImage);
  // 640 by 480 becomes 220 by 165, both scaled by 0.34375.
  EXPECT_EQ(shape.image()->dib.header.width, 220);
  EXPECT_EQ(shape.image()->dib.header.height, 165);
  // The picture's corner is the model point under screen pixel (10, 10).
  const PointF corner = view_->viewport().fromScreen(IntPoint{10, 10});
  EXPECT_NEAR(shape.image()->placement.xmin, corner.x, 0.5f);
  EXPECT_NEAR(shape.image()->placement.ymin, corner.y, 0.5f);
  EXPECT_EQ(view_->selection(), std::vector<int>{0});
  EXPECT_EQ(view_->currentTool(), kSelectToolId);
  EXPECT_TRUE(doc_->IsModified());
  // One Undo removes the import whole.
  ASSERT_TRUE(view_->editor().Undo());
  EXPECT_EQ(doc_->drawing().Count(), 0);
}

TEST_F(DocumentTest, ImportedVectorShapesJoinTheCurrentPageAsOneStep) {
  MakeEdited(2);
  view_->SetCurrentPage(1);
  ui_.files = {std::string(ZEL_TEST_DATA) + "/dxf/inkscape_r14_shapes.dxf"};
  ASSERT_TRUE(doc_->ImportCommand());
  const int added = doc_->drawing().Count() - 2;
  ASSERT_GT(added, 0);
  // Every added shape sits on the current page 1 and all are selected; one Undo removes them all.
  for (int i = 2; i < doc_->drawing().Count(); ++i) EXPECT_EQ(doc_->drawing().GetShape(i)->pageIndex, 1);
  EXPECT_EQ(int(view_->selection().size()), added);
  ASSERT_TRUE(view_->editor().Undo());
  EXPECT_EQ(doc_->drawing().Count(), 2);
}

// A file that cannot be read is reported as Open reports it, and nothing
// changes.
TEST_F(DocumentTest, ImportOfAnUnreadableFileSaysWhy) {
  const std::string data = ZEL_TEST_DATA;
  struct Case {
    std::string path;
    std::u16string message;  // empty: the reader's own text, whatever it is
  };
  const Case cases[] = {
      {data + "/pictures/bmp/corrupt_bmp_plain_text.bmp", std::u16string(kPictureNotRecognised)},
      {dir_ + "/text.dxf", u""},
      {dir_ + "/missing.emf", u""},
  };
  // A text file with a DXF name, so the DXF reader fails on content rather than on a missing file.
  std::ofstream(dir_ + "/text.dxf") << "no drawing here\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ui_.files = {c.path};
    // IDOK dismisses the reader's message. Afterwards nothing is added and the flag stays clear.
    ui_.answers = {IDOK};
    EXPECT_FALSE(doc_->ImportCommand());
    ASSERT_FALSE(ui_.messages.empty());
    EXPECT_FALSE(ui_.messages.back().empty());
    if (!c.message.empty()) {
      EXPECT_EQ(ui_.messages.back(), c.message);
    }
    EXPECT_EQ(doc_->drawing().Count(), 0);
    EXPECT_FALSE(doc_->IsModified());
  }
}

TEST_F(DocumentTest, TemplateStartsAnUntitledDocumentWithItsContent) {
  MakeEdited(1);
  // A relative ".tpl" name goes into Templates too, giving the document something to load.
  ASSERT_TRUE(doc_->SaveDocumentTo("Plan.TPL", -1, -1));
  // Unsaved changes: Cancel keeps the document and loads nothing.
  ui_.templates = {"Plan.TPL"};
  ui_.answers = {IDCANCEL};
  EXPECT_FALSE(doc_->TemplateCommand());
  EXPECT_EQ(ui_.templateFolders.back(), dir_ + "/app/Templates");
  EXPECT_TRUE(doc_->IsModified());
  EXPECT_EQ(doc_->drawing().Count(), 1);
  // No: a new document holding the template, untitled and unmodified.
  doc_->drawing().Add(Box(300, 300));
  ui_.templates = {"Plan.TPL"};
  ui_.answers = {IDNO};
  ASSERT_TRUE(doc_->TemplateCommand());
  EXPECT_EQ(doc_->drawing().Count(), 1);
  EXPECT_EQ(doc_->title(), u"Untitled");
  EXPECT_EQ(doc_->pathName(), "");
  EXPECT_FALSE(doc_->IsModified());
  ASSERT_GE(host_.posted.size(), 2u);
  // The last two posted commands fit the drawing, then select the select tool.
  EXPECT_EQ(std::vector<int>(host_.posted.end() - 2, host_.posted.end()), (std::vector<int>{cmd::kFitDrawing, cmd::kToolSelect}));
  // A cancelled dialog does nothing at all.
  ui_.templates = {std::nullopt};
  // A cancelled template dialog returns false and asks nothing.
  EXPECT_FALSE(doc_->TemplateCommand());
}

TEST_F(DocumentTest, ExportBitmapWritesTheCurrentPageAndKeepsTheName) {
  MakeEdited(1);
  ui_.files = {dir_ + "/page.jpg"};
  // Writes the current page with the bitmap filter, proposing "Untitled". The picture reads back,
  // and the document's name and flag stay as they were.
  ASSERT_TRUE(doc_->ExportBitmapCommand());
  EXPECT_EQ(ui_.dialogs.at(0).filter, kBitmapFilter);
  EXPECT_EQ(ui_.dialogs.at(0).proposed, u"Untitled");
  Drawing back;
  EXPECT_TRUE(ReadPictureDrawing(back, dir_ + "/page.jpg"));
  EXPECT_TRUE(doc_->IsModified());
  EXPECT_EQ(doc_->pathName(), "");
}

}  // namespace
}  // namespace zel
