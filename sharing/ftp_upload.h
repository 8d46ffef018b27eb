// The work of the upload window, without the window: one or two files sent
// to a server with FtpClient, the status and count lines, the percentage,
// Cancel and Retry, and the result file another program reads. The window
// shows the state and pumps its events when asked.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace zel {

struct UploadFile {
  std::string localPath;   // empty when not used
  std::string remoteName;  // sent as given
};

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
};

class FtpUpload {
 public:
  FtpUpload(FtpUploadJob job, FtpUploadScreen& screen);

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
  void Show() { screen_.ShowState(state_); }

  FtpUploadJob job_;
  FtpUploadScreen& screen_;
  FtpUploadState state_;
  int64_t firstSize_ = 0;
  int64_t secondSize_ = 0;
  bool sendingSecond_ = false;
  std::string detail_;
};

}  // namespace zel
