/*
 * Routes the frame's sharing commands. E-mail and Ftp load the stored FTP account, run the send
 * sheet, and hand what was typed to Send. They do so through a DocumentSendHost, which writes the
 * current page through the document and shows messages and the upload window over the frame.
 * Export Bitmap rereads the request file. When it still matches the request held in request_, the
 * command exports the current page for it, uploads the result when the export asks for that, and
 * posts the exit command. request_ is a reference to the caller's record and is replaced here when
 * the user accepts a changed request.
 */
#include "sharing/sharing_commands.h"

#include <wx/event.h>
#include <wx/filefn.h>

#include "interchange/picture/bitmap_export.h"
#include "platform/utf16.h"
#include "sharing/ftp_upload_dialog.h"
#include "sharing/send_sheet.h"
#include "shell/app_directory.h"
#include "shell/request_export.h"
#include "shell/wx_support.h"
#include "shell/zel_doc.h"
#include "view/command_ids.h"
#include "view/view_host.h"
#include "view/zel_view.h"

namespace zel {

namespace {

constexpr std::u16string_view kRequestChanged = u"Ini file has changed since the application started.\nRestart application?";

// Bridges Send to the open document: every write goes through the document, and every window is
// parented on the frame.
class DocumentSendHost final : public SendHost {
 public:
  DocumentSendHost(wxWindow* frame, CZelDoc& document, SettingsStore& settings)
      : frame_(frame), document_(document), settings_(settings) {}

  bool WriteDrawingCopy(const std::string& path) override { return document_.SaveCopyTo(path); }
  bool WritePicture(const std::string& path) override {
    const CZelView* view = document_.view();
    // Without a view, the picture is page 0 at kDefaultImageResolution without anti-aliasing. With
    // a view, its current page and preferences decide, using the same resolution in both
    // directions.
    const int resolution = view ? view->preferences().imageResolution : kDefaultImageResolution;
    return ExportBitmap(document_.drawing(), path, view ? view->currentPage() : 0, resolution, resolution, false,
                        view && view->preferences().antiAlias);
  }
  void ShowMessage(std::u16string_view text) override { ShowMessageBox(frame_, text, MB_OK | MB_ICONEXCLAMATION); }
  // The settings go to the upload window, so it can store the answer to its clear-text question.
  void Upload(const FtpUploadJob& job) override { FtpUploadDialog(frame_, job, &settings_).Run(); }

 private:
  wxWindow* frame_;
  CZelDoc& document_;
  SettingsStore& settings_;
};

}  // namespace

SharingCommands::SharingCommands(wxWindow* frame, CZelDoc& document, SettingsStore& settings, RequestRecord& request)
    : frame_(frame), document_(document), settings_(settings), request_(request) {}

bool SharingCommands::OnCommand(int id) {
  switch (id) {
    case cmd::kSendMail:
    case cmd::kSendFtp:
      SendCommand(id);
      return true;
    case cmd::kExportBitmap:
      // Returning false lets the command go on to the document when no request file is active.
      if (!request_.hasRequest) return false;
      RequestCommand();
      return true;
    default:
      return false;
  }
}

bool SharingCommands::OnUpdateCommand(int id, bool& enabled) const {
  if (id != cmd::kExportBitmap) return false;
  // Enabled only while the drawing holds at least one item.
  enabled = document_.drawing().Count() > 0;
  return true;
}

void SharingCommands::SendCommand(int id) {
  const SendMode mode = id == cmd::kSendMail ? SendMode::kMail : SendMode::kFtp;
  const FtpAccount stored = LoadFtpAccount(settings_);
  std::string fileName;
  FtpAccount account;
  {
    // The sheet lives in its own block, so it is destroyed, and off screen, before the send writes
    // files and opens other windows.
    CModalSendSheet sheet(frame_, mode, document_.pathName(), stored);
    // Cancel ends the command with nothing written and the stored account unchanged.
    if (sheet.ShowModal() != wxID_OK) return;
    fileName = sheet.FileName();
    account = sheet.Account();
  }
  // The temporary folder keeps the trailing "/" that SendPlace expects.
  const SendPlace place{AppPath("Temp/"), FtpResultPath(AppDirectory())};
  DocumentSendHost host(frame_, document_, settings_);
  Send(mode, fileName, account, place, settings_, host);
  // After every confirmed FTP send the account is stored as typed, whatever Send returned, so the
  // next sheet starts from it.
  if (mode == SendMode::kFtp) SaveFtpAccount(settings_, account);
}

void SharingCommands::RequestCommand() {
  const std::string appDirectory = AppDirectory();
  // The request file is read again, so changes made to it since the start are noticed.
  const RequestRecord fresh = LoadRequest(RequestFilePath(appDirectory));
  // A request that no longer exists ends the command silently.
  if (!fresh.hasRequest) return;
  // A changed request is never exported. The user is only offered to adopt it; on Yes, request_
  // takes the new values and its document opens if the file exists.
  if (!(fresh == request_)) {
    if (ShowMessageBox(frame_, kRequestChanged, MB_YESNO | MB_ICONQUESTION) == IDYES) {
      request_ = fresh;
      if (wxFileExists(PathToWx(fresh.openfile))) document_.OpenDocumentFile(fresh.openfile);
    }
    return;
  }
  const CZelView* view = document_.view();
  const auto message = [this](std::u16string_view text) { ShowMessageBox(frame_, text, MB_OK | MB_ICONEXCLAMATION); };
  const RequestExportResult result =
      RequestExport(document_.drawing(), view ? view->currentPage() : 0, request_, FtpResultPath(appDirectory), message);
  if (result.upload) {
    // The request run cannot stop to ask: its own key decides on clear text.
    FtpUploadJob job = result.job;
    // Only the CA file comes from the settings; this upload window gets no settings store.
    job.caFile = LoadFtpCaFile(settings_);
    FtpUploadDialog(frame_, job).Run();
  }
  // The program ends after a request export (asking about unsaved changes).
  wxCommandEvent exit(wxEVT_MENU, WxIdFromCommand(cmd::kAppExit));
  // Posted rather than handled at once, so the exit runs after this handler has returned.
  wxPostEvent(frame_, exit);
}

}  // namespace zel
