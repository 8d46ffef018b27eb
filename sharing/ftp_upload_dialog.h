// FtpUploadDialog: the modal window of an upload. It starts the work by
// itself once shown, shows the steps, a progress bar and the count of
// files sent, and offers Cancel while it runs, then Close and, after a
// failure, Retry.
#pragma once

#include <chrono>
#include <memory>

#include <wx/dialog.h>

#include "sharing/ftp_upload.h"

class wxButton;
class wxGauge;
class wxStaticText;

namespace zel {

class FtpUploadDialog final : public wxDialog, public FtpUploadScreen {
 public:
  // The hidden "Upload" command that starts the work.
  static constexpr int kUploadCommand = 1004;

  // `answers` remembers per server whether clear text was allowed.
  FtpUploadDialog(wxWindow* parent, const FtpUploadJob& job, SettingsStore* answers = nullptr);
  ~FtpUploadDialog() override;

  // Runs the window to its end; true when every file arrived.
  bool Run();

  // FtpUploadScreen
  void ShowState(const FtpUploadState& state) override;
  void Pump() override;
  bool AllowClearText(const std::string& server) override;

 private:
  void StartUpload();
  void OnCancel(wxCommandEvent& event);
  void OnRetry(wxCommandEvent& event);
  void OnCloseButton(wxCommandEvent& event);
  void OnCloseWindow(wxCloseEvent& event);

  std::unique_ptr<FtpUpload> upload_;
  wxStaticText* status_ = nullptr;
  wxGauge* bar_ = nullptr;
  wxStaticText* percent_ = nullptr;
  wxStaticText* count_ = nullptr;
  wxButton* cancel_ = nullptr;
  wxButton* close_ = nullptr;
  wxButton* retry_ = nullptr;
  std::chrono::steady_clock::time_point lastPump_{};
  bool succeeded_ = false;
};

}  // namespace zel
