#include "shell/zel_doc.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <utility>

#include "interchange/file_dispatch.h"
#include "interchange/file_kind.h"
#include "interchange/picture/bitmap_export.h"
#include "interchange/picture/picture_import.h"
#include "interchange/picture/picture_paths.h"
#include "shell/app_directory.h"
#include "shell/file_filters.h"
#include "shell/shell_settings.h"
#include "shell/template_store.h"
#include "platform/utf16.h"
#include "view/command_ids.h"
#include "view/tool_id.h"
#include "view/view_host.h"
#include "view/zel_view.h"

namespace zel {

namespace {

constexpr std::u16string_view kTemplateExists = u"Template exists - do you want to replace the existing template?";
constexpr std::u16string_view kFileExists = u"File exists - do you want to replace the existing file?";
constexpr std::u16string_view kNotSavedWhole =
    u"The file written holds one page of the drawing, so the drawing still has unsaved changes. "
    u"Save it as a PDF document (.pdf) to keep every page.";

bool FileExists(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0;
}

std::string FileNameOf(const std::string& path) {
  const size_t sep = path.find_last_of("/\\");
  return sep == std::string::npos ? path : path.substr(sep + 1);
}

bool WriteThroughDispatch(Drawing& drawing, const std::string& path, int page, int maxWidth, int maxHeight,
                          const NoticeHandler& notice) {
  return ExportFile(drawing, path, page, maxWidth, maxHeight, notice);
}

// The imported shapes end up selected, which only the selection tool shows.
void SelectTool(CZelView& view) {
  if (view.currentTool() != kSelectToolId) view.ActivateTool(kSelectToolId);
}

// Clears a flag when it goes out of scope.
class FlagGuard {
 public:
  explicit FlagGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagGuard() { flag_ = false; }
  FlagGuard(const FlagGuard&) = delete;
  FlagGuard& operator=(const FlagGuard&) = delete;

 private:
  bool& flag_;
};

}  // namespace

CZelDoc::CZelDoc(DocumentUi& ui, SettingsStore& settings, std::string appDirectory)
    : ui_(ui),
      settings_(settings),
      appDirectory_(std::move(appDirectory)),
      writer_(WriteThroughDispatch) {}

bool CZelDoc::IsBitmapPath(std::string_view path) { return zel::IsBitmapPath(path); }

bool CZelDoc::IsWholeDocumentFormat(std::string_view path) { return IsWholeDocumentPath(path); }

void CZelDoc::SetModifiedFlag(bool modified) {
  if (modified_ == modified) return;
  modified_ = modified;
  ui_.DocumentTitleChanged();
}

void CZelDoc::SetPathName(const std::string& path, std::u16string title) {
  pathName_ = path;
  proposedName_.clear();
  title_ = std::move(title);
  ui_.DocumentTitleChanged();
}

int CZelDoc::CurrentPage() const { return view_ ? view_->currentPage() : 0; }

void CZelDoc::ShowLastError() {
  const std::u16string& text = drawing_.LastError();
  ui_.MessageBox(text.empty() ? kFailedToSave : std::u16string_view(text), MB_OK | MB_ICONEXCLAMATION);
}

void CZelDoc::ResetDrawing() {
  drawing_.Reset();
  const PageSize page = LoadDefaultPageSize(settings_);
  drawing_.SetPageSize(page.width, page.height);
}

bool CZelDoc::OnNewDocument() {
  ResetDrawing();
  modified_ = false;
  SetPathName("", std::u16string(kUntitled));
  if (view_) view_->ResetToInitialState();
  newDocument_ = true;
  return true;
}

bool CZelDoc::OnOpenDocument(const std::string& path) {
  // The previous drawing goes first, whatever becomes of the file.
  ResetDrawing();
  modified_ = false;
  SetPathName("", std::u16string(kUntitled));
  if (!std::ifstream(path, std::ios::binary)) {
    ui_.MessageBox(kFailedToOpen, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  ResetDrawing();
  if (view_) view_->SetCurrentPage(0);
  const bool ok = IsBitmapPath(path) ? ReadPictureDrawing(drawing_, path) : ImportFile(drawing_, path);
  if (!ok) {
    ShowLastError();
    // A reader that gave up half way may have left shapes behind.
    ResetDrawing();
  }
  return ok;
}

bool CZelDoc::SaveModified() {
  if (questionOpen_) return false;
  // A path still being placed belongs to this drawing: finished now, it is
  // covered by the question and never lands in the next document.
  if (view_) view_->FinishPendingEdit();
  if (!modified_) return true;
  FlagGuard open(questionOpen_);
  const std::u16string name = pathName_.empty() ? title_ : Utf16FromUtf8(pathName_);
  const int answer = ui_.MessageBox(u"Save changes to " + name + u"?", MB_YESNOCANCEL | MB_ICONQUESTION);
  if (answer == IDCANCEL) return false;
  if (answer != IDYES) return true;
  // A cancelled dialog or a failed write (already reported) keeps the drawing.
  if (!SaveCommand()) return false;
  if (!modified_) return true;
  // A picture, a plotter file or one page of several is written without the
  // document becoming unmodified; only a save that holds everything lets the
  // drawing go, and the user learns why it stays.
  ui_.MessageBox(kNotSavedWhole, MB_OK | MB_ICONINFORMATION);
  return false;
}

bool CZelDoc::NewCommand() {
  if (!SaveModified()) return false;
  return OnNewDocument();
}

bool CZelDoc::OpenCommand() {
  std::string path;
  if (!ui_.FileDialog(FileDialogKind::kOpen, u"", kOpenFilter, 0, path)) return false;
  return OpenDocumentFile(path);
}

bool CZelDoc::OpenDocumentFile(const std::string& path) {
  if (!SaveModified()) return false;
  WaitCursor wait(ui_);
  const bool ok = OnOpenDocument(path);
  if (ok && IsBitmapPath(path)) {
    // A drawing made from a picture is untitled, as after New: no writer
    // takes the picture's extension. Save proposes its name as a document.
    SetPathName("", std::u16string(kUntitled));
    proposedName_ = Utf16FromUtf8(ReplaceExtension(FileNameOf(path), "pdf"));
  } else if (ok && IsForeignDrawing(path)) {
    // Writing a foreign format back loses what it cannot hold, so Save
    // never replaces the original: the document has no path yet and Save
    // asks for a name, proposing the original's as a PDF document.
    SetPathName("", Utf16FromUtf8(FileNameOf(path)));
    proposedName_ = Utf16FromUtf8(ReplaceExtension(FileNameOf(path), "pdf"));
  } else if (ok) {
    SetPathName(path, Utf16FromUtf8(FileNameOf(path)));
  }
  newDocument_ = !ok;
  if (view_) view_->ResetToInitialState();
  return ok;
}

bool CZelDoc::SaveCommand() {
  if (pathName_.empty()) return SaveAsCommand();
  if (!IsWholeDocumentFormat(pathName_) && drawing_.PageCount() > 1) {
    // The document's file holds one page, and the drawing has grown more:
    // writing it would replace the file with one page of them. The whole
    // drawing goes to a PDF document of the user's choosing instead.
    const std::u16string file = Utf16FromUtf8(FileNameOf(pathName_));
    ui_.MessageBox(file + u" holds only one page, and this drawing has " +
                       Utf16FromUtf8(std::to_string(drawing_.PageCount())) +
                       u". Save it as a PDF document to keep every page.",
                   MB_OK | MB_ICONINFORMATION);
    return SaveAsProposing(Utf16FromUtf8(ReplaceExtension(FileNameOf(pathName_), "pdf")));
  }
  return SaveDocumentTo(pathName_, -1, -1);
}

bool CZelDoc::SaveAsCommand() { return SaveAsProposing(proposedName_.empty() ? title_ : proposedName_); }

bool CZelDoc::SaveAsProposing(const std::u16string& proposed) {
  std::string path;
  if (!ui_.FileDialog(FileDialogKind::kSave, proposed, kSaveAsFilter, 0, path)) return false;
  if (!IsBitmapPath(path)) return SaveDocumentTo(path, -1, -1);
  // A picture is a copy of one page: the document keeps its name and flag.
  return WriteBitmap(path);
}

bool CZelDoc::WriteBitmap(const std::string& path) {
  WaitCursor wait(ui_);
  const int resolution = view_ ? view_->preferences().imageResolution : kDefaultImageResolution;
  const bool antialias = view_ && view_->preferences().antiAlias;
  if (!ExportBitmap(drawing_, path, CurrentPage(), resolution, resolution, false, antialias)) {
    ShowLastError();
    return false;
  }
  return true;
}

std::string CZelDoc::templatesFolder() const { return TemplatesFolder(appDirectory_); }

bool CZelDoc::TemplateCommand() {
  std::string path;
  if (!ui_.ChooseTemplate(templatesFolder(), path)) return false;
  ClearNewDocumentFlag();
  NewCommand();
  if (!newDocument_) return false;
  WaitCursor wait(ui_);
  if (!ImportFile(drawing_, path)) {
    ShowLastError();
    ResetDrawing();
    if (view_) view_->ResetToInitialState();
    return false;
  }
  // The template is only the starting content: the document stays
  // untitled and unmodified.
  if (view_) {
    view_->host().PostCommand(cmd::kFitDrawing);
    view_->host().PostCommand(cmd::kToolSelect);
  }
  return true;
}

bool CZelDoc::ImportCommand() {
  if (!view_) return false;
  std::string path;
  if (!ui_.FileDialog(FileDialogKind::kOpen, u"", kImportFilter, 0, path)) return false;
  return ImportFileIntoView(path);
}

bool CZelDoc::ImportFileIntoView(const std::string& path) {
  if (!view_) return false;
  WaitCursor wait(ui_);
  DrawingEditor& editor = view_->editor();
  const int page = view_->currentPage();
  if (IsBitmapPath(path)) {
    PictureError error;
    std::unique_ptr<Shape> picture = ImportPicture(path, view_->viewport(), page, &error);
    if (!picture) {
      ui_.MessageBox(error.message.empty() ? kFailedToOpen : std::u16string_view(error.message),
                     MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    picture->pageIndex = page;
    if (!editor.AddShape(std::move(picture))) return false;
    SelectTool(*view_);
    view_->selection().assign(1, drawing_.Count() - 1);
  } else {
    // The shapes come in through a scratch drawing, so the user's
    // clipboard stays as it was, and join the current page as a paste
    // does, where the file put them.
    Drawing scratch;
    scratch.SetPageSize(drawing_.GetPageSize().width, drawing_.GetPageSize().height);
    if (!ImportFile(scratch, path)) {
      drawing_.SetLastError(scratch.LastError());
      ShowLastError();
      return false;
    }
    if (scratch.Count() == 0) return true;
    RectF box = scratch.GetShape(0)->bounds;
    for (int i = 0; i < scratch.Count(); ++i) {
      Shape* s = scratch.GetShape(i);
      s->pageIndex = page;
      const RectF& b = s->bounds;
      box = RectF{std::min(box.xmin, b.xmin), std::max(box.xmax, b.xmax), std::min(box.ymin, b.ymin),
                  std::max(box.ymax, b.ymax)};
    }
    SelectTool(*view_);
    if (!editor.Paste(scratch, PointF{box.xmin, box.ymin})) return false;
  }
  view_->ResyncSelection();
  SetModifiedFlag(true);
  view_->host().Invalidate(true);
  return true;
}

bool CZelDoc::ExportBitmapCommand() {
  if (!view_) return false;
  std::string path;
  if (!ui_.FileDialog(FileDialogKind::kSave, title_, kBitmapFilter, 1, path)) return false;
  return WriteBitmap(path);
}

bool CZelDoc::OnCommand(int id) {
  switch (id) {
    case cmd::kFileSave:
      SaveCommand();
      return true;
    case cmd::kFileSaveAs:
      SaveAsCommand();
      return true;
    case cmd::kTemplate:
      TemplateCommand();
      return true;
    case cmd::kImport:
      ImportCommand();
      return true;
    case cmd::kExportBitmap:
      ExportBitmapCommand();
      return true;
    default:
      return false;
  }
}

bool CZelDoc::SaveDocumentTo(const std::string& path, int emfWidth, int emfHeight) {
  WaitCursor wait(ui_);
  std::string target = path;
  bool takeName = true;
  if (path.size() > 4) {
    const FileKind kind = DrawingKindOf(path, true);
    if (kind == FileKind::kTemplate) {
      // Templates live in their own folder, whatever folder was chosen.
      const std::string folder = appDirectory_ + "/Templates";
      MakeFolders(folder, 0755);
      target = folder + "/" + FileNameOf(path);
      if (FileExists(target) && ui_.MessageBox(kTemplateExists, MB_YESNO | MB_ICONQUESTION) == IDNO) return false;
      takeName = false;
    } else if (kind == FileKind::kHpgl) {
      takeName = false;
    }
  }
  if (!view_) {
    ui_.MessageBox(kFailedToSave, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  const auto notice = [this](std::u16string_view message) { ui_.MessageBox(message, MB_OK | MB_ICONINFORMATION); };
  if (!writer_(drawing_, target, CurrentPage(), emfWidth, emfHeight, notice)) {
    ShowLastError();
    return false;
  }
  // A single-page format holds the whole document only while it has one
  // page; otherwise the file is a copy and the document stays modified, so
  // the other pages are never dropped without a question.
  if (takeName && (IsWholeDocumentFormat(target) || drawing_.PageCount() <= 1)) {
    modified_ = false;
    SetPathName(path, Utf16FromUtf8(path));
  }
  return true;
}

bool CZelDoc::SaveCopyTo(const std::string& path) {
  if (FileExists(path) && ui_.MessageBox(kFileExists, MB_YESNO | MB_ICONQUESTION) == IDNO) return false;
  WaitCursor wait(ui_);
  if (!view_) {
    ui_.MessageBox(kFailedToSave, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (!writer_(drawing_, path, CurrentPage(), -1, -1, {})) {
    ShowLastError();
    return false;
  }
  return true;
}

}  // namespace zel
