// The send sheet's logic without its window: the list of types, the name
// proposed from the document's path, the temporary file's name, the checks
// of OK, and the send itself (write the copy, hand it to the mail program
// or upload it, tidy the temporary folder).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sharing/ftp_upload.h"
#include "shell/shell_settings.h"
#include "view/settings_store.h"

namespace zel {

enum class SendMode { kMail, kFtp };

inline constexpr const char* kSendTypes[] = {
    "PDF Document (PDF)",     "Adobe Illustrator v10 (AI)", "AutoCAD 2002 (DXF)", "Enhanced Metafile (EMF)",
    "Windows Metafile (WMF)", "HPGL Plotter file (PLT)",    "BMP Bitmap (BMP)",   "JPG Image (JPG)",
    "Scalable Vector Graphics (SVG)",
};
inline constexpr int kSendTypeCount = int(std::size(kSendTypes));

inline constexpr std::u16string_view kEnterFilename = u"Please enter a valid filename.";
inline constexpr std::u16string_view kEnterServer = u"Please enter a server address.";
inline constexpr std::u16string_view kEnterUsername = u"Please enter a username.";
inline constexpr std::u16string_view kEnterPort = u"Please enter a valid port.";

// The entry's text between its parentheses in lower case; "pdf" without.
std::string SendExtension(int typeIndex);

struct SendProposal {
  std::string name = "Untitled";
  int typeIndex = 0;
};
// The document's file name without its extension, and the type of that
// extension (PDF when none matches).
SendProposal ProposeSend(std::string_view documentPath);

// The typed name after its last folder separator, cut at its first ".",
// with the type's extension; empty when no name is left.
std::string SendFileName(std::string_view typedName, int typeIndex);

// The account as the upload uses it: the host of what was typed as the
// server (and its port, when it names one), the folder as "/a/b/", TLS
// required when the box is ticked or the server was typed as "ftps://".
FtpAccount UsableAccount(const FtpAccount& typed);

// The message of the first check that OK fails, or empty.
std::u16string_view CheckSend(SendMode mode, const std::string& fileName, const FtpAccount& account);

// What the send needs from the document and the windows.
class SendHost {
 public:
  virtual ~SendHost() = default;
  // The current page as a drawing file (the format by extension); failures
  // are shown by the host.
  virtual bool WriteDrawingCopy(const std::string& path) = 0;
  // The current page as a picture, sized as Save As does it; the send
  // reports a failure.
  virtual bool WritePicture(const std::string& path) = 0;
  virtual void ShowMessage(std::u16string_view text) = 0;
  // Runs the upload window to its end; the window asks before clear text
  // and remembers the answer in the settings.
  virtual void Upload(const FtpUploadJob& job) = 0;
};

struct SendPlace {
  std::string tempFolder;  // ends with "/"
  std::string resultPath;  // the upload's result file
};

// Writes the temporary file and sends it. True when it was handed over
// (mail) or the upload window ran (FTP).
bool Send(SendMode mode, const std::string& fileName, const FtpAccount& account, const SendPlace& place,
          SettingsStore& settings, SendHost& host);

}  // namespace zel
