/*
 * Builds the send sheet's window around the logic declared in send_plan.h. CSendPage fills its
 * name and type from ProposeSend and turns them back into a file name with SendFileName.
 * CFtpPreparePage shows a stored FtpAccount field by field and reads the fields back.
 * CModalSendSheet puts one page, or both in FTP mode, in a notebook above OK and Cancel. OK runs
 * CheckSend on the typed values and closes only when it returns no message, so the caller reads
 * FileName() and Account() from a sheet whose entries passed the checks.
 */
#include "sharing/send_sheet.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "shell/wx_support.h"
#include "view/view_host.h"

namespace zel {

namespace {

// Adds one labelled row to a two-column grid: the label, centred vertically, in the left column,
// and the field in the right column with a width of 220 pixels and the height left to the toolkit.
// style passes flags such as wxTE_PASSWORD. The page owns both controls; the grid only places
// them.
wxTextCtrl* AddField(wxWindow* page, wxFlexGridSizer* grid, const char* label, const wxString& value,
                     long style = 0) {
  grid->Add(new wxStaticText(page, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
  auto* field = new wxTextCtrl(page, wxID_ANY, value, wxDefaultPosition, wxSize(220, -1), style);
  grid->Add(field, 1, wxEXPAND);
  return field;
}

wxFlexGridSizer* FieldGrid(wxWindow* page) {
  // Two columns, 6 pixels between rows and 8 between columns. Only the field column grows, so
  // labels keep their width when the sheet is widened.
  auto* grid = new wxFlexGridSizer(2, 6, 8);
  grid->AddGrowableCol(1);
  auto* outer = new wxBoxSizer(wxVERTICAL);
  // The 10-pixel margin sits on an outer box, so the grid itself fills the rest of the page.
  outer->Add(grid, 1, wxEXPAND | wxALL, 10);
  page->SetSizer(outer);
  return grid;
}

}  // namespace

CSendPage::CSendPage(wxWindow* parent, const std::string& documentPath) : wxPanel(parent) {
  const SendProposal proposal = ProposeSend(documentPath);
  auto* grid = FieldGrid(this);
  name_ = AddField(this, grid, "Name:", wxString::FromUTF8(proposal.name));
  grid->Add(new wxStaticText(this, wxID_ANY, "Type:"), 0, wxALIGN_CENTER_VERTICAL);
  type_ = new wxChoice(this, wxID_ANY);
  for (const char* entry : kSendTypes) type_->Append(entry);
  // kSendTypes was appended in its own order, so proposal.typeIndex selects the proposed type
  // directly.
  type_->SetSelection(proposal.typeIndex);
  grid->Add(type_, 1, wxEXPAND);
}

void CSendPage::FocusName() {
  // Typing replaces the proposed name.
  name_->SetFocus();
  name_->SelectAll();
}

std::string CSendPage::FileName() const {
  // The text is passed on as UTF-8. The selection is the index into kSendTypes that SendFileName
  // uses to pick the extension.
  return SendFileName(std::string(name_->GetValue().utf8_str()), type_->GetSelection());
}

CFtpPreparePage::CFtpPreparePage(wxWindow* parent, const FtpAccount& account) : wxPanel(parent) {
  auto* grid = FieldGrid(this);
  server_ = AddField(this, grid, "Server:", ToWx(account.server));
  folder_ = AddField(this, grid, "Folder:", ToWx(account.folder));
  user_ = AddField(this, grid, "Username:", ToWx(account.username));
  password_ = AddField(this, grid, "Password:", ToWx(account.password), wxTE_PASSWORD);
  port_ = AddField(this, grid, "Port:", wxString::Format("%u", account.port));
  // Only digits can be typed, so Account() sees either an empty text or a number.
  port_->SetValidator(wxTextValidator(wxFILTER_DIGITS));
  // Fills the label column, so the check box lands in the field column under the port.
  grid->AddSpacer(0);
  secure_ = new wxCheckBox(this, wxID_ANY, "Secure (TLS)");
  secure_->SetToolTip("Send nothing unless the server speaks TLS with a certificate that verifies");
  secure_->SetValue(account.secure);
  grid->Add(secure_);
}

FtpAccount CFtpPreparePage::Account() const {
  FtpAccount a;
  a.server = FromWx(server_->GetValue());
  a.folder = FromWx(folder_->GetValue());
  a.username = FromWx(user_->GetValue());
  a.password = FromWx(password_->GetValue());
  unsigned long port = 0;
  // Anything that does not parse, or exceeds 65535, becomes 0. For example, "21" gives 21, while
  // "70000" and "" give 0, leaving the verdict to CheckSend.
  a.port = port_->GetValue().ToULong(&port) && port <= 65535 ? uint32_t(port) : 0;
  a.secure = secure_->GetValue();
  return a;
}

CModalSendSheet::CModalSendSheet(wxWindow* parent, SendMode mode, const std::string& documentPath,
                                 const FtpAccount& account)
    : wxDialog(parent, wxID_ANY, mode == SendMode::kMail ? "E-mail" : "Ftp"), mode_(mode), account_(account) {
  auto* notebook = new wxNotebook(this, wxID_ANY);
  sendPage_ = new CSendPage(notebook, documentPath);
  notebook->AddPage(sendPage_, "Send");
  // Mail mode has no server page and ftpPage_ stays null, which Account() relies on.
  if (mode == SendMode::kFtp) {
    ftpPage_ = new CFtpPreparePage(notebook, account);
    notebook->AddPage(ftpPage_, "Ftp Server");
  }
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(notebook, 1, wxEXPAND | wxALL, 6);
  sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 6);
  SetSizerAndFit(sizer);
  CentreOnParent();
  // Bound on the dialog for wxID_OK. OnOk does not skip the event, so the dialog's own OK handling
  // never runs, and only EndModal in OnOk closes the sheet with wxID_OK.
  Bind(wxEVT_BUTTON, &CModalSendSheet::OnOk, this, wxID_OK);
  // Once shown: the toolkit gives the focus to a button when the window
  // appears.
  CallAfter([this] { sendPage_->FocusName(); });
}

// In mail mode the account is returned exactly as the constructor received it.
FtpAccount CModalSendSheet::Account() const { return ftpPage_ ? ftpPage_->Account() : account_; }

void CModalSendSheet::OnOk(wxCommandEvent&) {
  const std::u16string_view fault = CheckSend(mode_, FileName(), UsableAccount(Account()));
  // On a fault the sheet stays open with every entry kept, so the user can correct it.
  if (!fault.empty()) {
    ShowMessageBox(this, fault, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  EndModal(wxID_OK);
}

}  // namespace zel
