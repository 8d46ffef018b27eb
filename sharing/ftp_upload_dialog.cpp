/*
 * Hosts an FtpUpload in a modal wx dialog that is also its FtpUploadScreen: the upload calls
 * ShowState and Pump on it, and the dialog's buttons call back into the upload. Run queues a start
 * command and enters ShowModal. The command runs the whole upload inside the modal loop, and Pump
 * yields to the toolkit so Cancel, Escape and closing the window reach the upload while it is
 * busy. Retry resets the upload and posts the same command; Close ends the modal loop with the
 * result of the last run.
 */
#include "sharing/ftp_upload_dialog.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "platform/utf16.h"
#include "shell/wx_support.h"
#include "view/view_host.h"

namespace zel {

namespace {

// These ids differ from kUploadCommand (1004), so the start command never reaches a button
// handler.
enum { kCancelId = 2001, kCloseId, kRetryId };

// Pumping the toolkit for every chunk would cost more than the sending.
constexpr auto kPumpEvery = std::chrono::milliseconds(20);

void SetText(wxStaticText* label, const std::string& text) {
  const wxString value = wxString::FromUTF8(text);
  // The label is set only when its text changes, which avoids a relayout and repaint on every
  // progress call.
  if (label->GetLabel() != value) label->SetLabel(value);
}

}  // namespace

FtpUploadDialog::FtpUploadDialog(wxWindow* parent, const FtpUploadJob& job, SettingsStore* answers)
    : wxDialog(parent, wxID_ANY, "FTP Uploading", wxDefaultPosition, wxDefaultSize, wxCAPTION) {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  status_ = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxSize(320, -1), wxST_NO_AUTORESIZE);
  bar_ = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxSize(320, -1));
  percent_ = new wxStaticText(this, wxID_ANY, "0 %");
  count_ = new wxStaticText(this, wxID_ANY, "0 files uploaded.");
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  cancel_ = new wxButton(this, kCancelId, "Cancel");
  close_ = new wxButton(this, kCloseId, "Close");
  retry_ = new wxButton(this, kRetryId, "Retry");
  buttons->Add(retry_, 0, wxRIGHT, 8);
  buttons->Add(cancel_);
  buttons->Add(close_);
  sizer->Add(status_, 0, wxEXPAND | wxALL, 10);
  sizer->Add(bar_, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
  sizer->Add(percent_, 0, wxALL, 10);
  sizer->Add(count_, 0, wxLEFT | wxRIGHT, 10);
  sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 10);
  SetSizerAndFit(sizer);
  CentreOnParent();

  Bind(wxEVT_BUTTON, &FtpUploadDialog::OnCancel, this, kCancelId);
  Bind(wxEVT_BUTTON, &FtpUploadDialog::OnCloseButton, this, kCloseId);
  Bind(wxEVT_BUTTON, &FtpUploadDialog::OnRetry, this, kRetryId);
  // The start command is bound by id, so both the first start from Run and Retry's posted event
  // reach StartUpload.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { StartUpload(); }, kUploadCommand);
  Bind(wxEVT_CLOSE_WINDOW, &FtpUploadDialog::OnCloseWindow, this);
  // Escape becomes the Close id and goes to OnCloseButton.
  SetEscapeId(kCloseId);
  // Created last: the FtpUpload constructor calls Reset, which shows the state through ShowState,
  // so all widgets must already exist.
  upload_ = std::make_unique<FtpUpload>(job, *this, answers);
}

FtpUploadDialog::~FtpUploadDialog() = default;

bool FtpUploadDialog::Run() {
  // Opening posts the Upload command to itself: the work starts once the
  // window shows.
  CallAfter([this] {
    // Runs synchronously once the modal loop has started, so the whole upload happens inside that
    // loop.
    wxCommandEvent start(wxEVT_BUTTON, kUploadCommand);
    ProcessWindowEvent(start);
  });
  ShowModal();
  // succeeded_ comes from the last Run, so a successful Retry makes this true.
  return succeeded_;
}

void FtpUploadDialog::StartUpload() {
  succeeded_ = upload_->Run();
}

void FtpUploadDialog::ShowState(const FtpUploadState& state) {
  SetText(status_, state.status);
  SetText(count_, state.count);
  SetText(percent_, PercentText(state.percent));
  if (bar_->GetValue() != state.percent) bar_->SetValue(state.percent);
  const bool running = !state.finished;
  const bool retry = state.finished && !state.succeeded;
  // Buttons are switched only when their visibility differs from the state, so Layout and the
  // focus change happen once per transition rather than on every progress call.
  if (cancel_->IsShown() != running || close_->IsShown() == running || retry_->IsShown() != retry) {
    cancel_->Show(running);
    close_->Show(!running);
    retry_->Show(retry);
    Layout();
    // Return or Escape closes a finished upload.
    if (!running) close_->SetFocus();
  }
}

void FtpUploadDialog::Pump() {
  const auto now = std::chrono::steady_clock::now();
  if (now - lastPump_ < kPumpEvery) return;
  lastPump_ = now;
  // Yield(true) processes pending events, and returns quietly if a yield is already in progress.
  wxTheApp->Yield(true);
}

bool FtpUploadDialog::AllowClearText(const std::string& server) {
  const std::u16string text = u"The server " + Utf16FromUtf8(server) +
                              u" does not offer TLS.\nSend the user name, the password and the drawing in clear "
                              u"text, readable by anyone on the network?";
  // Only Yes allows clear text; any other answer refuses.
  return ShowMessageBox(this, text, MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

void FtpUploadDialog::OnCancel(wxCommandEvent&) { upload_->Cancel(); }

void FtpUploadDialog::OnRetry(wxCommandEvent&) {
  upload_->Reset();
  // Posted rather than processed, so this handler returns before the new run starts.
  wxCommandEvent start(wxEVT_BUTTON, kUploadCommand);
  wxPostEvent(this, start);
}

void FtpUploadDialog::OnCloseButton(wxCommandEvent&) {
  // Escape reaches here too; while the work runs it cancels.
  if (!upload_->state().finished) {
    upload_->Cancel();
    return;
  }
  // A finished run ends the dialog with wxID_OK only after success.
  EndModal(succeeded_ ? wxID_OK : wxID_CANCEL);
}

void FtpUploadDialog::OnCloseWindow(wxCloseEvent& event) {
  // Closing the window while the work runs is a Cancel; the work ends at
  // its next pump and the window stays to show how it ended.
  if (!upload_->state().finished) {
    upload_->Cancel();
    // The close is vetoed when the toolkit allows it, so the window stays open while the upload
    // stops.
    if (event.CanVeto()) event.Veto();
    return;
  }
  EndModal(succeeded_ ? wxID_OK : wxID_CANCEL);
}

}  // namespace zel
