/*
 * Prepares a document for sending by mail or by FTP. It proposes a name and type from the
 * document's path, builds the file name with the chosen type's extension, and normalizes and
 * checks the typed FTP account. Send then writes the file into the temp folder and hands it on. A
 * mailed file stays until the next Send, which deletes it through the name saved in settings; an
 * uploaded file is deleted once host.Upload returns.
 */
#include "sharing/send_plan.h"

#include <sys/stat.h>
#include <unistd.h>

#include "interchange/file_dispatch.h"
#include "platform/utf16.h"
#include "sharing/ftp_address.h"
#include "sharing/mail_handoff.h"

namespace zel {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return out;
}

// The part after the last "/" or "\"; empty when that is the last character.
std::string_view AfterLastSeparator(std::string_view path) {
  const size_t sep = path.find_last_of("/\\");
  return sep == std::string_view::npos ? path : path.substr(sep + 1);
}

bool IsFile(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string SendExtension(int typeIndex) {
  // An out-of-range index falls back to "pdf".
  if (typeIndex < 0 || typeIndex >= kSendTypeCount) return "pdf";
  const std::string_view entry = kSendTypes[typeIndex];
  const size_t open = entry.find('(');
  const size_t close = entry.find(')', open);
  if (open == std::string_view::npos || close == std::string_view::npos) return "pdf";
  // The extension is the text between the first "(" and the next ")", lower-cased; an entry
  // containing "(PNG)" yields "png".
  return Lower(entry.substr(open + 1, close - open - 1));
}

SendProposal ProposeSend(std::string_view documentPath) {
  SendProposal p;
  if (documentPath.empty()) return p;
  std::string_view name = AfterLastSeparator(documentPath);
  if (name.empty()) return p;
  std::string extension = "pdf";
  // "plan.v2.PDF" gives the name "plan.v2" and the search text "(PDF)"; "plan." keeps "pdf"; a
  // name with no dot keeps the whole name and "pdf".
  if (const size_t dot = name.rfind('.'); dot != std::string_view::npos) {
    if (dot + 1 < name.size()) extension = std::string(name.substr(dot + 1));
    name = name.substr(0, dot);
  }
  p.name = std::string(name);
  const std::string wanted = std::string("(").append(Upper(extension)).append(")");
  // The first type whose entry contains the search text wins; without a match typeIndex keeps its
  // default.
  for (int i = 0; i < kSendTypeCount; ++i) {
    if (std::string_view(kSendTypes[i]).find(wanted) != std::string_view::npos) {
      p.typeIndex = i;
      break;
    }
  }
  return p;
}

std::string SendFileName(std::string_view typedName, int typeIndex) {
  std::string_view name = AfterLastSeparator(typedName);
  // The cut is at the first dot, so a typed "a.b.c" becomes "a" plus the type's extension; a name
  // that starts with a dot becomes empty.
  name = name.substr(0, name.find('.'));
  if (name.empty()) return std::string();
  return std::string(name) + "." + SendExtension(typeIndex);
}

FtpAccount UsableAccount(const FtpAccount& typed) {
  FtpAccount a = typed;
  // Every field is taken from the typed server text through the ftp_address helpers; secure stays
  // on when either the check box or the server text asks for TLS.
  a.server = Utf16FromUtf8(FtpHostOf(ToUtf8(typed.server)));
  a.port = uint32_t(FtpPortOf(ToUtf8(typed.server), int(typed.port)));
  a.secure = typed.secure || FtpRequiresTls(ToUtf8(typed.server));
  a.folder = Utf16FromUtf8(FtpFolderOf(ToUtf8(typed.folder)));
  return a;
}

std::u16string_view CheckSend(SendMode mode, const std::string& fileName, const FtpAccount& account) {
  if (fileName.empty()) return kEnterFilename;
  // Mail needs only a file name.
  if (mode != SendMode::kFtp) return {};
  if (account.server.empty()) return kEnterServer;
  if (account.username.empty()) return kEnterUsername;
  // The port is unsigned, so the lower bound catches only 0.
  if (account.port < 1 || account.port > 65535) return kEnterPort;
  return {};
}

bool Send(SendMode mode, const std::string& fileName, const FtpAccount& typedAccount, const SendPlace& place,
          SettingsStore& settings, SendHost& host) {
  const FtpAccount account = UsableAccount(typedAccount);
  // The file of the previous e-mail has had its time.
  if (const std::u16string last = LoadLastTempFile(settings); !last.empty()) {
    const std::string name(AfterLastSeparator(ToUtf8(last)));
    if (!name.empty()) ::unlink((place.tempFolder + name).c_str());
    SaveLastTempFile(settings, u"");
  }
  ::mkdir(place.tempFolder.c_str(), 0700);
  const std::string path = place.tempFolder + fileName;
  // With no dot, rfind gives npos and npos + 1 wraps to 0, so the whole name is lower-cased and
  // compared.
  const std::string ext = Lower(fileName.substr(fileName.rfind('.') + 1));
  if (ext == "bmp" || ext == "jpg") {
    // An empty page makes no picture: never hand on a path without a file.
    if (!host.WritePicture(path) || !IsFile(path)) {
      host.ShowMessage(kFailedToSave);
      return false;
    }
  } else if (!host.WriteDrawingCopy(path) || !IsFile(path)) {
    return false;
  }
  if (mode == SendMode::kMail) {
    // The recipient is left empty for the user to fill in.
    const MailMessage message{"", fileName, "Attachment: " + fileName, path};
    std::string error;
    if (!HandToMail(message, &error)) {
      host.ShowMessage(MailFailureText(error));
      ::unlink(path.c_str());
      return false;
    }
    // The file is kept for the mail program, and its name is saved so the next Send deletes it.
    SaveLastTempFile(settings, Utf16FromUtf8(fileName));
    return true;
  }
  FtpUploadJob job;
  job.server = ToUtf8(account.server);
  job.port = int(account.port);
  job.user = ToUtf8(account.username);
  job.password = ToUtf8(account.password);
  job.first = {path, ToUtf8(account.folder) + fileName};
  job.resultPath = place.resultPath;
  job.requireTls = account.secure;
  job.caFile = LoadFtpCaFile(settings);
  host.Upload(job);
  ::unlink(path.c_str());
  return true;
}

}  // namespace zel
