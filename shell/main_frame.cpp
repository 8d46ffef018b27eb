/*
 * The application's top-level window. It builds the menus, toolbars and view window, creates the
 * document and links document, view and clipboard to each other, and keeps the recent-file menu
 * and the saved window placement. Menu commands go through RouteCommand, which offers each id to
 * the toolbars, the about box, the view, sharing, the document and finally the app, stopping at
 * the first that handles it; update-UI events follow a similar chain. The frame also provides
 * message boxes, file dialogs, template choice, a nesting wait cursor and title updates, and the
 * document is constructed with a reference to it.
 */
#include "shell/main_frame.h"

#include <wx/aboutdlg.h>
#include <wx/display.h>
#include <wx/dnd.h>
#include <wx/filename.h>
#include <wx/iconbndl.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "shell/app_directory.h"
#include "shell/drop_action.h"
#include "shell/menu_bar.h"
#include "shell/shipped_data.h"
#include "shell/template_dialog.h"
#include "shell/toolbar_icons.h"
#include "shell/window_placement.h"
#include "shell/wx_support.h"
#include "shell/zel_app.h"
#include "view/command_ids.h"

namespace zel {

namespace {

// Recent-file ids run from here for kMaxRecentFiles entries and are matched by one ranged Bind.
constexpr int kRecentFileFirstId = 5600;  // inside the toolkit's free id range

// Files dropped anywhere on the window.
class FileDrop final : public wxFileDropTarget {
 public:
  explicit FileDrop(CMainFrame& frame) : frame_(frame) {}
  bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) override {
    // Only one document is open at a time: a drop opens or imports the
    // first file; several pictures are imported one after another.
    const bool ctrl = wxGetKeyState(WXK_CONTROL);
    for (size_t i = 0; i < files.size(); ++i) {
      frame_.DropFile(PathFromWx(files[i]), ctrl);
      // Without Control the loop stops after the first file, so three dropped files open only the
      // first.
      if (!ctrl) break;
    }
    // The drop is reported as accepted even when DropFile refuses the file; the refusal shows up
    // as a message instead.
    return true;
  }

 private:
  CMainFrame& frame_;
};

}  // namespace

CMainFrame::CMainFrame(CZelApp& app)
    : wxFrame(nullptr, wxID_ANY, ToWx(kAppTitle), wxDefaultPosition, wxSize(800, 600)), app_(app) {
  SetIcons(wxIconBundle(AppIcon().GetIcon(wxSize(48, 48))));
  BuildMenus();
  toolbarSet_ = std::make_unique<ToolbarSet>(this);
  viewWindow_ = new CViewWindow(this, this);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  // Top toolbars, then the view taking the spare space, then the bottom toolbars; the sizer order
  // is the order on screen.
  toolbarSet_->AddTop(sizer);
  sizer->Add(viewWindow_, 1, wxEXPAND);
  SetSizer(sizer);
  toolbarSet_->AddBottom(sizer);

  // The document is created after the view window and before the view is attached, because the
  // view and the document are each given a pointer to the other.
  document_ = std::make_unique<CZelDoc>(*this, app_.settings(), AppDirectory());
  // A first start finds the templates that come with the program.
  const std::string shipped = ShippedDataFolder();
  // Seeding is skipped when no shipped data folder is found.
  if (!shipped.empty()) SeedTemplates(document_->templatesFolder(), shipped + "/templates");
  viewWindow_->SetView(std::make_unique<CZelView>(*viewWindow_, app_.settings(), app_.measurementUnit()));
  viewWindow_->view()->SetDocument(document_.get());
  viewWindow_->view()->SetClipboard(&app_.clipboardDrawing());
  // This completes the two-way link between view and document; the destructor breaks it.
  document_->SetView(viewWindow_->view());
  sharing_ = std::make_unique<SharingCommands>(this, *document_, app_.settings(), app_.request());

  // The recent list is loaded before the menu is filled from it.
  recent_.Load(app_.settings());
  RebuildRecentMenu();
  SetDropTarget(new FileDrop(*this));
  EnableGestures();
  SetMinSize(FromDIP(wxSize(kMinWindowWidth, kMinWindowHeight)));
  PlaceOnScreen();

  Bind(wxEVT_MENU, &CMainFrame::OnRecentFile, this, kRecentFileFirstId, kRecentFileFirstId + kMaxRecentFiles - 1);
  Bind(wxEVT_MENU, &CMainFrame::OnMenu, this);
  Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateUi, this);
  Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
  Bind(wxEVT_IDLE, &CMainFrame::OnIdle, this);
  // Sets the first title; while the document has no path, nothing is added to the recent list.
  DocumentTitleChanged();
}

CMainFrame::~CMainFrame() {
  // The view (and with it the settings it writes back) goes before the
  // document it points to.
  if (document_) document_->SetView(nullptr);
  // The children, the view window among them, are destroyed here while document_ still exists.
  DestroyChildren();
  viewWindow_ = nullptr;
  while (busy_ > 0) SetWaitCursor(false);
}

void CMainFrame::BuildMenus() {
  const MenuBarParts parts = BuildMenuBar(app_.request().hasRequest);
  recentMenu_ = parts.recentFiles;
  SetMenuBar(parts.bar);
  const std::vector<wxAcceleratorEntry> keys = BuildAccelerators();
  SetAcceleratorTable(wxAcceleratorTable(int(keys.size()), keys.data()));
}

void CMainFrame::RebuildRecentMenu() {
  while (recentMenu_->GetMenuItemCount() > 0) recentMenu_->Destroy(recentMenu_->FindItemByPosition(0));
  const std::vector<std::string>& paths = recent_.paths();
  for (size_t i = 0; i < paths.size(); ++i) {
    // Labels are numbered from 1 as mnemonics and show only the file name; the full path is the
    // help text. The third path /tmp/plan.pdf becomes "&3 plan.pdf".
    wxString label = wxString::Format("&%d ", int(i + 1)) + wxFileName(PathToWx(paths[i])).GetFullName();
    recentMenu_->Append(kRecentFileFirstId + int(i), label, PathToWx(paths[i]));
  }
  // An empty list shows a disabled placeholder, so the submenu is never blank.
  if (paths.empty()) recentMenu_->Append(wxID_ANY, "(none)")->Enable(false);
}

void CMainFrame::OnRecentFile(wxCommandEvent& event) {
  // The id's offset from the first id is the position in recent_; an index out of range is
  // ignored.
  const size_t index = size_t(event.GetId() - kRecentFileFirstId);
  if (index >= recent_.paths().size()) return;
  const std::string path = recent_.paths()[index];
  // A file that no longer exists is reported, removed from the list and from the settings, and the
  // menu is rebuilt.
  if (!wxFileExists(PathToWx(path))) {
    MessageBox(kFailedToOpen, MB_OK | MB_ICONEXCLAMATION);
    recent_.Remove(path);
    recent_.Save(app_.settings());
    RebuildRecentMenu();
    return;
  }
  document_->OpenDocumentFile(path);
}

void CMainFrame::DropFile(const std::string& path, bool ctrlHeld) {
  switch (ChooseDropAction(path, ctrlHeld)) {
    case DropAction::kOpen:
      document_->OpenDocumentFile(path);
      break;
    case DropAction::kImport:
      document_->ImportFileIntoView(path);
      break;
    case DropAction::kRefuse:
      // When Control turns an openable file into a refused import, a specific message says so;
      // other refusals get the general message.
      MessageBox(ctrlHeld && ChooseDropAction(path, false) == DropAction::kOpen ? kDropImportRefused : kDropRefused,
                 MB_OK | MB_ICONEXCLAMATION);
      break;
  }
}

void CMainFrame::PlaceOnScreen() {
  const WindowPlacement stored = LoadWindowPlacement(app_.settings());
  int displayIndex = wxNOT_FOUND;
  // The display is found from the stored top-left corner. An unknown point or a missing placement
  // uses display 0.
  if (stored.valid) displayIndex = wxDisplay::GetFromPoint(wxPoint(stored.rect.left, stored.rect.top));
  const wxDisplay display(displayIndex == wxNOT_FOUND ? 0u : unsigned(displayIndex));
  const wxRect area = display.GetClientArea();
  // wxRect's right and bottom are inclusive, so one is added to get the exclusive edges that
  // IntRect widths use. A 1920-wide area at x 0 gives a right edge of 1920.
  const IntRect r = PlaceWindow(stored, IntRect{area.GetLeft(), area.GetTop(), area.GetRight() + 1, area.GetBottom() + 1});
  SetSize(r.left, r.top, r.right - r.left, r.bottom - r.top);
  // Maximising happens after the normal size is set, so restoring returns to that size.
  if (stored.maximized) Maximize();
}

void CMainFrame::SavePlacement() {
  WindowPlacement p;
  // A maximised window keeps the size it had before, for the next restore.
  const wxRect r = IsMaximized() || IsIconized() ? wxRect(GetPosition(), GetSize()) : GetRect();
  p.rect = IntRect{r.GetLeft(), r.GetTop(), r.GetRight() + 1, r.GetBottom() + 1};
  p.maximized = IsMaximized();
  p.valid = true;
  SaveWindowPlacement(app_.settings(), p);
}

void CMainFrame::EnableGestures() {
  // Only the pinch: its centre carries the drawing along, so two fingers
  // moving pan the view as well. The toolkit's pan gesture follows a single
  // point, an ordinary mouse drag or one finger drawing among them, and
  // would move the view under the tool in use.
  if (!viewWindow_->EnableTouchEvents(wxTOUCH_ZOOM_GESTURE)) return;
  viewWindow_->Bind(wxEVT_GESTURE_ZOOM, [this](wxZoomGestureEvent& e) {
    CZelView* v = view();
    if (!v) return;
    // Each pinch event becomes a start, update or end phase and is passed to the current view with
    // its zoom factor and centre point; with no view the event is dropped.
    const GesturePhase phase = e.IsGestureStart() ? GesturePhase::kStart
                               : e.IsGestureEnd() ? GesturePhase::kEnd
                                                  : GesturePhase::kUpdate;
    v->OnPinch(phase, float(e.GetZoomFactor()), IntPoint{e.GetPosition().x, e.GetPosition().y});
  });
}

void CMainFrame::ShowAbout() {
  wxAboutDialogInfo info;
  info.SetName(ToWx(kAppTitle));
  info.SetVersion("3.01", "Orvane Draw Version 3.01");
  info.SetIcon(AppIcon().GetIcon(FromDIP(wxSize(48, 48))));
  wxAboutBox(info, this);
}

bool CMainFrame::RouteCommand(int id) {
  // The first handler that claims the id wins, so the toolbars see a command before the view,
  // sharing, the document or the app.
  if (toolbarSet_ && toolbarSet_->OnCommand(id)) return true;
  if (id == cmd::kAppAbout) {
    ShowAbout();
    return true;
  }
  if (CZelView* v = view(); v && v->OnCommand(id)) return true;
  if (sharing_ && sharing_->OnCommand(id)) return true;
  if (document_ && document_->OnCommand(id)) return true;
  return app_.OnCommand(id);
}

void CMainFrame::OnMenu(wxCommandEvent& event) {
  // Unhandled commands are skipped, so the toolkit's default handling can still run.
  if (!RouteCommand(CommandFromWxId(event.GetId()))) event.Skip();
}

void CMainFrame::OnUpdateUi(wxUpdateUIEvent& event) {
  const int id = CommandFromWxId(event.GetId());
  // Toolbar items only set the check state and sharing only sets the enabled state, and each
  // returns as soon as it claims the id.
  if (bool checked = false; toolbarSet_ && toolbarSet_->OnUpdateCommand(id, checked)) {
    event.Check(checked);
    return;
  }
  if (bool enabled = true; sharing_ && sharing_->OnUpdateCommand(id, enabled)) {
    event.Enable(enabled);
    return;
  }
  // Export Bitmap is enabled only for a non-empty drawing, except when the app was started with a
  // request, in which case the id falls through to the view.
  if (id == cmd::kExportBitmap && !app_.request().hasRequest) {
    event.Enable(document_ && document_->drawing().Count() > 0);
    return;
  }
  CommandUi ui;
  // Ids that no handler claims are left as the toolkit has them.
  if (CZelView* v = view(); v && v->OnUpdateCommand(id, ui)) {
    event.Enable(ui.enabled);
    if (event.IsCheckable()) event.Check(ui.checked);
  }
}

void CMainFrame::OnIdle(wxIdleEvent& event) {
  // Skip lets other idle handlers run as well.
  event.Skip();
  if (CZelView* v = view(); v && document_) {
    // The page indicator and the colour face are refreshed on every idle event while a view and a
    // document exist.
    toolbarSet_->UpdatePageIndicator(v->currentPage(), document_->drawing().PageCount());
    toolbarSet_->UpdateColorFace(v);
  }
}

void CMainFrame::OnClose(wxCloseEvent& event) {
  // A close that can be vetoed first asks the document to save changes, and a false result keeps
  // the window open. A forced close skips the question.
  if (event.CanVeto() && document_ && !document_->SaveModified()) {
    event.Veto();
    return;
  }
  // The placement is saved before the window is destroyed, while its size and state can still be
  // read.
  SavePlacement();
  Destroy();
}

int CMainFrame::MessageBox(std::u16string_view text, int style) {
  // Before the frame is shown, the box is given no parent.
  return ShowMessageBox(IsShown() ? this : nullptr, text, style);
}

bool CMainFrame::FileDialog(FileDialogKind kind, std::u16string_view proposedName, std::string_view filter,
                            int filterIndex, std::string& path) {
  return ShowFileDialog(this, kind, proposedName, filter, filterIndex, path);
}

bool CMainFrame::ChooseTemplate(const std::string& folder, std::string& path) {
  return RunTemplateDialog(this, folder, app_.settings(), path);
}

void CMainFrame::SetWaitCursor(bool on) {
  if (on) {
    // Calls nest: each "on" needs a matching "off", and busy_ counts them so an extra "off" does
    // nothing.
    ++busy_;
    wxBeginBusyCursor();
  } else if (busy_ > 0) {
    --busy_;
    wxEndBusyCursor();
  }
}

void CMainFrame::DocumentTitleChanged() {
  if (!document_) return;
  SetTitle(ToWx(document_->title()) + " - " + ToWx(kAppTitle));
  // Every document that gets a name on disk (opened or saved) is a recent file.
  const std::string& path = document_->pathName();
  // lastRecent_ stops repeated title changes for the same path from adding and saving it again.
  // The menu must already exist.
  if (!path.empty() && path != lastRecent_ && recentMenu_) {
    lastRecent_ = path;
    wxFileName name(PathToWx(path));
    // The path is made absolute so the same file is not listed under two spellings.
    name.MakeAbsolute();
    recent_.Add(PathFromWx(name.GetFullPath()));
    recent_.Save(app_.settings());
    RebuildRecentMenu();
  }
}

}  // namespace zel
