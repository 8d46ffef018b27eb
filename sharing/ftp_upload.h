// The work of the upload window, without the window: one or two files sent
// to a server with FtpClient, the status and count lines, the percentage,
// Cancel and Retry, and the result file another program reads. The window
// shows the state and pumps its events when asked. Every upload asks for
// TLS first; a server without it gets the password in clear text only when
// the job or the user allows it.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace zel {

class SettingsStore;

struct UploadFile {
  std::string localPath;   // empty when not used
  std::string remoteName;  // sent as given
};

// What to do when the server does not offer TLS and the job does not
// require it.
enum class ClearTextChoice { kAsk, kAllow, kRefuse };

struct FtpUploadJob {
  std::string server;
  int port = 21;
  std::string user;      // empty: anonymous
  std::string password;  // never shown nor logged
  UploadFile first;
  UploadFile second;
  // The result file ("&ftp=false" / "&ftp=true"); empty for none.
  std::string resultPath;
  std::chrono::milliseconds timeout{30000};
  // "ftps://", the sheet's check box or the request file's key: nothing
  // is sent unless the server speaks TLS with a certificate that verifies.
  bool requireTls = false;
  ClearTextChoice clearText = ClearTextChoice::kAsk;
  // Certificates trusted besides the system's (a PEM file); empty for none.
  std::string caFile;
};

inline constexpr char kFtpResultFalse[] = "&ftp=false";
inline constexpr char kFtpResultTrue[] = "&ftp=true";

// Creates or truncates the file with the one line, without a line end.
bool WriteFtpResult(const std::string& path, bool success);

struct FtpUploadState {
  std::string status;
  std::string count = "0 files uploaded.";
  int percent = 0;
  bool running = false;
  bool finished = false;
  bool succeeded = false;  // Retry is offered after a finished failure
  bool cancelled = false;  // the Cancel button was pressed
};

// "%d %" of the percentage.
std::string PercentText(int percent);

class FtpUploadScreen {
 public:
  virtual ~FtpUploadScreen() = default;
  // Shows the state now.
  virtual void ShowState(const FtpUploadState& state) = 0;
  // Handles the events that wait (a click on Cancel among them).
  virtual void Pump() = 0;
  // Asks whether the user name, the password and the files may go to a
  // server without TLS. A screen that cannot ask says no.
  virtual bool AllowClearText(const std::string& server) {
    (void)server;
    return false;
  }
};

inline constexpr char kTlsNotOfferedStatus[] = "The server does not offer TLS; nothing was sent.";
inline constexpr char kTlsGoneStatus[] = "The server spoke TLS before and does not now; nothing was sent.";
inline constexpr char kClearTextRefusedStatus[] =
    "Not sent: the server does not offer TLS and clear text was not allowed.";

class FtpUpload {
 public:
  // `answers`, when given, remembers per server whether clear text was
  // allowed, so the user is asked once, and whether the server spoke TLS,
  // so it is never sent anything in clear text afterwards.
  FtpUpload(FtpUploadJob job, FtpUploadScreen& screen, SettingsStore* answers = nullptr);

  // Back to the start: nothing sent, the sizes measured again.
  void Reset();
  // The whole upload; true when every file arrived. Retry is Reset + Run.
  bool Run();
  // The Cancel button: noticed at the next pump.
  void Cancel() { state_.cancelled = true; }

  const FtpUploadState& state() const { return state_; }
  const FtpUploadJob& job() const { return job_; }
  // The client's last error of the run, for tests and debugging.
  const std::string& detail() const { return detail_; }

  // Called by the client: f of the current file sent; false to stop.
  bool Pump(double fraction);
  // Called by the client while it waits; false to stop.
  bool PumpWhileWaiting();

 private:
  bool Finish(bool success, std::string status);
  bool Cancelled();
  // Whether the job, a remembered answer or the user allows clear text.
  bool ClearTextAllowed();
  // Whether the settings remember the server speaking TLS.
  bool SpokeTlsBefore() const;
  void Show() { screen_.ShowState(state_); }

  FtpUploadJob job_;
  FtpUploadScreen& screen_;
  SettingsStore* answers_;
  // The user's answer for this upload, kept across Retry.
  std::optional<bool> clearTextAnswer_;
  FtpUploadState state_;
  int64_t firstSize_ = 0;
  int64_t secondSize_ = 0;
  bool sendingSecond_ = false;
  std::string detail_;
};

}  // namespace zel
