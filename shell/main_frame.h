// CMainFrame: the editor's one top-level window. It carries the menu bar,
// the command bar, the three switchable toolbars with the page indicator
// and the accelerators, holds the view's window, routes every command to
// itself, the view, the document and the application in that order, and
// provides the document's framework services. It also keeps the recent
// files and its own place on the screen, opens or imports dropped files
// and passes touch gestures to the view.
#pragma once

#include <memory>

#include <wx/frame.h>

#include "sharing/sharing_commands.h"
#include "shell/document_ui.h"
#include "shell/recent_files.h"
#include "shell/toolbars.h"
#include "shell/view_window.h"
#include "shell/zel_doc.h"

namespace zel {

class CZelApp;

class CMainFrame final : public wxFrame, public DocumentUi {
 public:
  explicit CMainFrame(CZelApp& app);
  ~CMainFrame() override;

  CZelDoc& document() { return *document_; }
  CZelView* view() const { return viewWindow_ ? viewWindow_->view() : nullptr; }

  // Sends a command along the route; false when nobody handled it.
  bool RouteCommand(int id);
  // A file dropped on the window: opened, or with Ctrl imported.
  void DropFile(const std::string& path, bool ctrlHeld);
  ToolbarSet& toolbars() { return *toolbarSet_; }

  // --- DocumentUi -----------------------------------------------------------------
  int MessageBox(std::u16string_view text, int style) override;
  bool FileDialog(FileDialogKind kind, std::u16string_view proposedName, std::string_view filter, int filterIndex,
                  std::string& path) override;
  bool ChooseTemplate(const std::string& folder, std::string& path) override;
  void SetWaitCursor(bool on) override;
  void DocumentTitleChanged() override;

 private:
  void BuildMenus();
  void RebuildRecentMenu();
  void PlaceOnScreen();
  void SavePlacement();
  void EnableGestures();
  void ShowAbout();
  void OnMenu(wxCommandEvent& event);
  void OnRecentFile(wxCommandEvent& event);
  void OnIdle(wxIdleEvent& event);
  void OnUpdateUi(wxUpdateUIEvent& event);
  void OnClose(wxCloseEvent& event);

  CZelApp& app_;
  CViewWindow* viewWindow_ = nullptr;  // a child window, owned by the frame
  std::unique_ptr<CZelDoc> document_;
  std::unique_ptr<SharingCommands> sharing_;
  std::unique_ptr<ToolbarSet> toolbarSet_;
  wxMenu* recentMenu_ = nullptr;
  RecentFiles recent_;
  std::string lastRecent_;
  int busy_ = 0;
};

}  // namespace zel
