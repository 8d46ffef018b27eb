// CModalSendSheet: the "Send" sheet of the E-mail and Ftp commands. Its
// page CSendPage names the file and chooses its type; in FTP mode a second
// page, CFtpPreparePage, holds the server settings. OK checks the entries
// and leaves the sheet open on a fault; the caller then sends.
#pragma once

#include <string>

#include <wx/dialog.h>
#include <wx/panel.h>

#include "sharing/send_plan.h"
#include "shell/shell_settings.h"

class wxCheckBox;
class wxChoice;
class wxTextCtrl;

namespace zel {

class CSendPage final : public wxPanel {
 public:
  CSendPage(wxWindow* parent, const std::string& documentPath);
  // The temporary file's name, or empty.
  std::string FileName() const;
  void FocusName();

 private:
  wxTextCtrl* name_ = nullptr;
  wxChoice* type_ = nullptr;
};

class CFtpPreparePage final : public wxPanel {
 public:
  CFtpPreparePage(wxWindow* parent, const FtpAccount& account);
  // The values as typed.
  FtpAccount Account() const;

 private:
  wxTextCtrl* server_ = nullptr;
  wxTextCtrl* folder_ = nullptr;
  wxTextCtrl* user_ = nullptr;
  wxTextCtrl* password_ = nullptr;
  wxTextCtrl* port_ = nullptr;
  wxCheckBox* secure_ = nullptr;
};

class CModalSendSheet final : public wxDialog {
 public:
  // The account is shown on the FTP page in FTP mode.
  CModalSendSheet(wxWindow* parent, SendMode mode, const std::string& documentPath, const FtpAccount& account);

  std::string FileName() const { return sendPage_->FileName(); }
  FtpAccount Account() const;

 private:
  void OnOk(wxCommandEvent& event);

  SendMode mode_;
  FtpAccount account_;
  CSendPage* sendPage_ = nullptr;
  CFtpPreparePage* ftpPage_ = nullptr;
};

}  // namespace zel
