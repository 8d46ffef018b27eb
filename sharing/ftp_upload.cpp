/*
 * Runs the upload of one or two local files through an FtpClient subclass. The client's progress
 * and waiting callbacks come back into FtpUpload, which pumps the screen, notices Cancel and turns
 * the fraction of the current file into an overall percentage. Run goes through connecting, TLS or
 * a clear-text decision, login, data protection, binary type, then one Store per present file,
 * showing a status and checking for Cancel between steps. Per-server settings notes decide clear
 * text: a server once seen with TLS is refused without it, and a clear-text answer is asked once
 * and then remembered. Finish sets the final state, and it is the only place success is written to
 * the result file.
 */
#include "sharing/ftp_upload.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/tls_context.h"
#include "sharing/ftp_server_notes.h"
#include "sharing/ftp_client.h"

namespace zel {

namespace {

// The size the percentage counts with: 0 for a missing file, at least 1.
int64_t UploadSize(const std::string& path) {
  struct stat st{};
  // An empty path, a stat failure or a file that is not regular gives 0, which Run reads as the
  // file being absent.
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  // An empty file counts as 1 byte, so it still counts as present and the total for the percentage
  // is not zero.
  return std::max<int64_t>(st.st_size, 1);
}

// The name shown in the status line: the path after its last separator.
std::string ShownName(const std::string& path) {
  const size_t sep = path.find_last_of("/\\");
  return sep == std::string::npos ? path : path.substr(sep + 1);
}

class UploadClient final : public FtpClient {
 public:
  explicit UploadClient(FtpUpload& run) : run_(run) {}

 protected:
  // Each client callback is forwarded to the upload; false from either asks the client to stop.
  bool Progress(double fraction) override { return run_.Pump(fraction); }
  bool KeepWaiting() override { return run_.PumpWhileWaiting(); }

 private:
  FtpUpload& run_;
};

}  // namespace

bool WriteFtpResult(const std::string& path, bool success) {
  if (path.empty()) return false;
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  // The result of fputs and the result of fclose are both kept, because buffered data may fail to
  // be written only at the close.
  const bool ok = std::fputs(success ? kFtpResultTrue : kFtpResultFalse, f) >= 0;
  return std::fclose(f) == 0 && ok;
}

std::string PercentText(int percent) { return std::to_string(percent) + " %"; }

FtpUpload::FtpUpload(FtpUploadJob job, FtpUploadScreen& screen, SettingsStore* answers)
    : job_(std::move(job)), screen_(screen), answers_(answers) {
  Reset();
}

void FtpUpload::Reset() {
  // Clearing the state also clears cancelled, so a Retry after a Cancel runs again;
  // clearTextAnswer_ is left as it was.
  state_ = FtpUploadState{};
  sendingSecond_ = false;
  firstSize_ = UploadSize(job_.first.localPath);
  secondSize_ = UploadSize(job_.second.localPath);
  detail_.clear();
  Show();
}

bool FtpUpload::Finish(bool success, std::string status) {
  state_.status = std::move(status);
  state_.running = false;
  state_.finished = true;
  state_.succeeded = success;
  // Forced to 100 because the truncation in Pump can leave a finished upload showing 99.
  if (success) state_.percent = 100;
  // Only success is written here: Run writes the false line before connecting, and this line
  // replaces it.
  if (!job_.resultPath.empty() && success) WriteFtpResult(job_.resultPath, true);
  Show();
  return success;
}

bool FtpUpload::Cancelled() {
  screen_.Pump();
  return state_.cancelled;
}

bool FtpUpload::ClearTextAllowed() {
  // A fixed choice in the job skips both the notes and the question.
  if (job_.clearText != ClearTextChoice::kAsk) return job_.clearText == ClearTextChoice::kAllow;
  // A remembered allowed or refused note answers the question; a kSpokeTls note does not.
  if (!clearTextAnswer_ && answers_) {
    const std::optional<FtpServerNote> note = RecallFtpServerNote(*answers_, job_.server, job_.port);
    if (note == FtpServerNote::kClearTextAllowed || note == FtpServerNote::kClearTextRefused)
      clearTextAnswer_ = note == FtpServerNote::kClearTextAllowed;
  }
  if (!clearTextAnswer_) {
    // The answer is stored as an allowed or refused note, which replaces any other note kept for
    // the server.
    clearTextAnswer_ = screen_.AllowClearText(job_.server);
    if (answers_)
      RememberFtpServerNote(*answers_, job_.server, job_.port,
                            *clearTextAnswer_ ? FtpServerNote::kClearTextAllowed : FtpServerNote::kClearTextRefused);
  }
  return *clearTextAnswer_;
}

bool FtpUpload::SpokeTlsBefore() const {
  // Without settings there is nothing remembered, so this is false.
  return answers_ && RecallFtpServerNote(*answers_, job_.server, job_.port) == FtpServerNote::kSpokeTls;
}

bool FtpUpload::PumpWhileWaiting() {
  // The screen is pumped on every client wait, so a Cancel click is seen while the client is
  // blocked.
  screen_.Pump();
  if (!state_.cancelled) return true;
  state_.status = "Upload aborted by user.";
  Show();
  return false;
}

bool FtpUpload::Pump(double fraction) {
  Show();
  if (!PumpWhileWaiting()) return false;
  const double total = double(firstSize_ + secondSize_);
  // Example: sizes 300 and 100, with the second file half sent, give (100*0.5+300)/400 = 87.5%,
  // shown as 87.
  double part = sendingSecond_ ? double(secondSize_) * fraction + double(firstSize_) : double(firstSize_) * fraction;
  int percent = total > 0 ? int(part / total * 100.0) : 0;
  state_.percent = std::clamp(percent, 0, 100);
  Show();
  return true;
}

bool FtpUpload::Run() {
  state_.running = true;
  // The sizes were measured in Reset; 0 means the file is missing.
  const bool firstPresent = firstSize_ > 0;
  const bool secondPresent = secondSize_ > 0;
  if (!firstPresent && !secondPresent) return Finish(false, "Cannot find local files.");
  // The failure line is written before any network step, so a reader sees false until Finish
  // records success.
  WriteFtpResult(job_.resultPath, false);

  state_.status = "Connecting to FTP Server...";
  Show();
  if (Cancelled()) return Finish(false, "FTP Canceled.");
  TlsClientContext tls;
  // A CA file is added only when the job names one; a failure here ends the run before connecting.
  if (!tls.ok() || (!job_.caFile.empty() && !tls.TrustCaFile(job_.caFile))) {
    detail_ = tls.error();
    return Finish(false, "Cannot set up TLS: " + tls.error());
  }
  UploadClient client(*this);
  client.SetTimeout(job_.timeout);
  // failWith sends Quit on the open session; the failed Connect below calls Finish directly and
  // skips Quit.
  const auto failWith = [&](const char* status) {
    detail_ = client.lastError();
    client.Quit();
    return Finish(false, status);
  };
  const auto failedStore = [&] { return failWith(state_.cancelled ? "FTP Canceled." : "FTP Failed."); };
  if (!client.Connect(job_.server, job_.port)) {
    detail_ = client.lastError();
    return Finish(false, state_.cancelled ? "FTP Canceled." : "Connection failed.");
  }
  if (Cancelled()) return failWith("FTP Canceled.");
  // TLS before anything that names the user.
  if (!client.StartTls(tls)) {
    // kTlsNotOffered is the only StartTls outcome that may continue; for kTlsFailed the client's
    // own error text becomes the status.
    if (client.lastResult() != FtpClient::kTlsNotOffered) {
      detail_ = client.lastError();
      if (state_.cancelled) return Finish(false, "FTP Canceled.");
      return Finish(false, client.lastResult() == FtpClient::kTlsFailed ? client.lastError() : "Connection failed.");
    }
    // The order matters: a required TLS, then a remembered TLS note, then the question, so a
    // server that has dropped TLS is refused before the user can be asked.
    if (job_.requireTls) return failWith(kTlsNotOfferedStatus);
    if (SpokeTlsBefore()) return failWith(kTlsGoneStatus);
    if (!ClearTextAllowed()) return failWith(kClearTextRefusedStatus);
  } else if (answers_) {
    // A successful TLS start replaces any clear-text note for the server, so a later connection
    // without TLS is refused.
    RememberFtpServerNote(*answers_, job_.server, job_.port, FtpServerNote::kSpokeTls);
  }
  if (Cancelled()) return failWith("FTP Canceled.");
  const bool anonymous = job_.user.empty();
  state_.status = "Authorizing...";
  Show();
  if (!client.LogIn(anonymous ? "anonymous" : job_.user, anonymous ? "" : job_.password))
    return failWith(state_.cancelled ? "FTP Canceled." : "Authorization failed.");
  if (Cancelled()) return failWith("FTP Canceled.");
  // Data protection is requested only on a secure control connection, and a refusal ends the run
  // so files never go out unprotected on a TLS session.
  if (client.secure() && !client.ProtectData())
    return failWith(state_.cancelled ? "FTP Canceled." : "The server refused TLS on the data connection.");
  client.SetImageType();
  if (Cancelled()) return failWith("FTP Canceled.");

  if (!firstPresent || !secondPresent) {
    const UploadFile& file = firstPresent ? job_.first : job_.second;
    // When only the second file exists, firstSize_ is 0, so Pump's offset is 0 and the percentage
    // follows that file alone.
    sendingSecond_ = !firstPresent;
    state_.status = "Uploading [" + ShownName(file.localPath) + "]...";
    Show();
    if (!client.Store(file.localPath, file.remoteName)) return failedStore();
    state_.count = "1 file uploaded.";
    return Finish(true, "FTP Succeeded.");
  }

  const std::string firstName = ShownName(job_.first.localPath);
  state_.status = "Uploading [" + firstName + "]...";
  Show();
  if (!client.Store(job_.first.localPath, job_.first.remoteName)) return failedStore();
  state_.status = "[" + firstName + "] uploaded.";
  state_.count = "1 file uploaded.";
  // Set after the first Store so Pump counts the first file as fully sent.
  sendingSecond_ = true;
  Show();
  if (Cancelled()) return failWith("FTP Canceled.");
  state_.status = "Uploading [" + ShownName(job_.second.localPath) + "]...";
  Show();
  const bool stored = client.Store(job_.second.localPath, job_.second.remoteName);
  if (!stored) return failedStore();
  client.Quit();
  state_.count = "2 files uploaded.";
  return Finish(true, "FTP Succeeded.");
}

}  // namespace zel
