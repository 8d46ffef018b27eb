/*
 * Uploads files over an FTP control connection, with a new passive data connection for each store.
 * Commands go through SendCommand and ReadReply, mostly paired by Exchange. Replies are assembled
 * byte by byte from pending_, which carries bytes read past one reply into the next. Fail records
 * a message and, when given one, a code. Failures that leave the control stream out of step drop
 * both connections, which also turns data protection off again, so ProtectData, which needs
 * StartTls first, must be repeated after each Connect.
 */
#include "sharing/ftp_client.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace zel {

namespace {

// Large enough for loopback speed, small enough that Cancel answers at once.
constexpr size_t kChunk = 64 * 1024;

// The command's verb, which is all an error message may repeat: arguments
// can hold a password.
std::string_view Verb(std::string_view command) { return command.substr(0, command.find(' ')); }

class FileCloser {
 public:
  explicit FileCloser(int fd) : fd_(fd) {}
  ~FileCloser() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileCloser(const FileCloser&) = delete;
  FileCloser& operator=(const FileCloser&) = delete;

 private:
  int fd_;
};

}  // namespace

FtpClient::FtpClient() {
  // Both connections ask KeepWaiting between the slices of each wait, so a subclass can cancel any
  // wait; the lambdas hold this.
  control_.SetWaitHook([this] { return KeepWaiting(); });
  data_.SetWaitHook([this] { return KeepWaiting(); });
}

FtpClient::~FtpClient() {
  control_.SetWaitHook({});
  data_.SetWaitHook({});
  DropConnection();
}

void FtpClient::SetTimeout(std::chrono::milliseconds timeout) {
  timeout_ = timeout;
  control_.SetTimeout(timeout);
  data_.SetTimeout(timeout);
}

bool FtpClient::Fail(int code, std::string why) {
  // A code of 0 leaves lastResult_ as it was, so a refused command keeps the server's own code.
  // The result is always false, so callers can return it.
  if (code != 0) lastResult_ = code;
  lastError_ = std::move(why);
  return false;
}

void FtpClient::DropConnection() {
  data_.Close();
  control_.Close();
  // Unread control bytes and data protection belong to this connection, while lastResult_,
  // lastError_ and tls_ outlive it.
  pending_.clear();
  connected_ = false;
  protectData_ = false;
}

bool FtpClient::Connect(const std::string& host, int port) {
  DropConnection();
  server_ = host;
  lastReply_.clear();
  if (!control_.Connect(host, port)) return Fail(kSocketFailed, "connect to " + host + ": " + control_.error());
  std::string greeting;
  // ReadReply sets lastResult_, and a greeting such as 421 counts as failure. A successful read
  // cleared lastError_, so a message is put in.
  connected_ = ReadReply(greeting) && lastResult_ == 220;
  if (!connected_) {
    DropConnection();
    if (lastError_.empty()) lastError_ = "greeting is not 220";
  }
  return connected_;
}

bool FtpClient::SendCommand(std::string_view command) {
  if (!control_.IsOpen()) return Fail(0, "not connected");
  // "NOOP\r\n" is sent as "NOOP". "STOR a\r\nDELE b" is refused without touching lastResult_.
  if (command.size() >= 2 && command.substr(command.size() - 2) == "\r\n") command.remove_suffix(2);
  if (command.empty()) return Fail(0, "empty command");
  if (command.find_first_of("\r\n") != std::string_view::npos)
    return Fail(0, std::string(Verb(command)) + ": line break inside the command");
  std::string line(command);
  line += "\r\n";
  size_t sent = 0;
  // Part of the line may have reached the server, so the connection is not reused.
  if (!control_.SendAll(line, sent)) {
    const std::string why = std::string(Verb(command)) + ": " + control_.error();
    DropConnection();
    return Fail(kNoReply, why);
  }
  return true;
}

bool FtpClient::ReadReply(std::string& text) {
  text.clear();
  if (!control_.IsOpen()) return Fail(0, "not connected");
  assembler_.Reset();
  for (;;) {
    size_t used = 0;
    while (used < pending_.size()) {
      const FtpReplyAssembler::State state = assembler_.Feed(pending_[used++]);
      // When one read holds "150 ok\r\n226 done\r\n", the 226 line waits in pending_ for the next
      // call.
      if (state == FtpReplyAssembler::State::kComplete) {
        // What follows belongs to the next reply.
        pending_.erase(0, used);
        text = assembler_.text();
        lastReply_ = text;
        lastResult_ = assembler_.code();
        lastError_.clear();
        return true;
      }
      if (state == FtpReplyAssembler::State::kBad) {
        DropConnection();
        return Fail(kNoReply, assembler_.error());
      }
    }
    pending_.clear();
    char buffer[1024];
    const long n = control_.Receive(buffer, sizeof buffer);
    // 0 means the server closed the connection. Below 0 is the connection's own error.
    if (n <= 0) {
      const std::string why = n == 0 ? "the server closed the connection" : control_.error();
      DropConnection();
      return Fail(kNoReply, why);
    }
    pending_.assign(buffer, size_t(n));
  }
}

bool FtpClient::Exchange(std::string_view command, int expected, int alternative) {
  std::string reply;
  if (!SendCommand(command) || !ReadReply(reply)) return false;
  // An expected value of 0 accepts any code, as for TYPE; STOR accepts 150 or 125.
  if (expected == 0 || lastResult_ == expected || (alternative != 0 && lastResult_ == alternative)) return true;
  return Fail(0, std::string(Verb(command)) + " answered " + std::to_string(lastResult_));
}

bool FtpClient::StartTls(TlsClientContext& context) {
  std::string reply;
  // Exchange is not used, because a refusal needs its own code, kTlsNotOffered, and leaves the
  // clear-text connection usable.
  if (!SendCommand("AUTH TLS") || !ReadReply(reply)) return false;
  if (lastResult_ != 234) return Fail(kTlsNotOffered, "AUTH TLS answered " + std::to_string(lastResult_));
  // Whatever followed the reply in clear text is not to be believed.
  pending_.clear();
  if (!control_.StartTls(context, server_)) {
    const std::string why = control_.error();
    DropConnection();
    // An error of "cancelled" becomes kAborted; any other error becomes kTlsFailed.
    return Fail(why == "cancelled" ? kAborted : kTlsFailed, why);
  }
  tls_ = &context;
  return true;
}

bool FtpClient::ProtectData() {
  if (!control_.secure()) return Fail(0, "PROT P needs TLS on the control connection");
  // PROT P is sent only after PBSZ 0 answered 200, and protection starts only when both did.
  if (!Exchange("PBSZ 0", 200) || !Exchange("PROT P", 200)) return false;
  protectData_ = true;
  return true;
}

bool FtpClient::LogIn(std::string_view user, std::string_view password) {
  // PASS is sent only after USER got 331. A server that answers USER with 230 fails with "USER
  // answered 230".
  return Exchange("USER " + std::string(user), 331) && Exchange("PASS " + std::string(password), 230);
}

bool FtpClient::OpenDataConnection() {
  // The transfer type is sent before every PASV, with any answer accepted; lastReply_ then holds
  // the 227 text.
  if (!Exchange("TYPE " + transferType_, 0) || !Exchange("PASV", 227)) return false;
  PassiveAddress address;
  if (!ParsePassiveReply(lastReply_, address)) return Fail(0, "unreadable passive reply");
  // Only the port is taken from the reply: the address is the control
  // connection's peer, so a server cannot send the file to a third host.
  const std::string peer = control_.PeerAddress();
  if (peer.empty()) return Fail(kDataConnectionFailed, "data connection: the server's address is unknown");
  if (!data_.Connect(peer, address.port))
    return Fail(kDataConnectionFailed, "data connection: " + data_.error());
  return true;
}

bool FtpClient::SecureDataConnection() {
  lastDataSecure_ = lastDataResumed_ = false;
  if (!protectData_) return true;
  // The control connection is passed along so the data connection can resume its session.
  if (!data_.StartTls(*tls_, server_, &control_)) {
    const std::string why = data_.error();
    return Fail(why == "cancelled" ? kAborted : kDataConnectionFailed, "data connection: " + why);
  }
  lastDataSecure_ = true;
  lastDataResumed_ = data_.resumed();
  return true;
}

bool FtpClient::SendFile(int fd, int64_t size) {
  std::vector<char> buffer(kChunk);
  int64_t total = 0;
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail(kTransferFailed, std::string("read: ") + std::strerror(errno));
    }
    size_t sent = 0;
    if (!data_.SendAll(std::string_view(buffer.data(), size_t(n)), sent)) {
      if (data_.error() == "cancelled") return Fail(kAborted, "cancelled");
      return Fail(kTransferFailed, "transfer broke off: " + data_.error());
    }
    total += int64_t(sent);
    // With 64 KiB chunks, a 150000-byte file reports about 0.44, 0.87 and 1.0.
    if (!Progress(double(total) / double(size))) return Fail(kAborted, "cancelled");
  }
}

bool FtpClient::Store(const std::string& localPath, const std::string& remoteName) {
  const int fd = ::open(localPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Fail(kLocalFileFailed, localPath + ": " + std::strerror(errno));
  FileCloser closer(fd);
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return Fail(kLocalFileFailed, localPath + ": not a file");

  if (!OpenDataConnection()) {
    data_.Close();
    return false;
  }
  // A refusal such as 550 leaves the server's code in lastResult_, and the control connection
  // stays open.
  if (!Exchange("STOR " + remoteName, 150, 125)) {
    data_.Close();
    return false;
  }
  if (!SecureDataConnection()) {
    // These are saved because the ReadReply below replaces both on success.
    const int result = lastResult_;
    const std::string why = lastError_;
    data_.Close();
    // The server answers the broken data connection; read it to stay in step.
    std::string ignored;
    ReadReply(ignored);
    lastResult_ = result;
    lastError_ = why;
    return false;
  }
  if (!Progress(0.0)) {
    data_.Close();
    Fail(kAborted, "cancelled");
    // The server answers the closed data connection; read it to stay in step.
    std::string ignored;
    // A successful read replaced kAborted with the server's code, so it is set back.
    if (ReadReply(ignored)) lastResult_ = kAborted;
    return false;
  }
  // Sizes 0 and 1 both become 1, so SendFile never divides by zero.
  const int64_t size = st.st_size < 2 ? 1 : int64_t(st.st_size);
  const bool sentAll = SendFile(fd, size);
  const int sendResult = lastResult_;
  const std::string sendError = lastError_;
  // Closing the data connection tells the server the file is complete; a
  // file cut short is not closed as if it were.
  if (sentAll) data_.Close();
  else data_.Abandon();
  std::string reply;
  // The reply is read even after a failed send, so the control connection stays in step.
  const bool replied = ReadReply(reply);
  if (!sentAll) {
    // Whatever the server says about a file we did not finish sending, it
    // is not the file.
    lastResult_ = sendResult;
    lastError_ = sendError;
    return false;
  }
  if (!replied) return false;
  // A reply such as 451 fails with its code left in lastResult_.
  if (lastResult_ != 226 && lastResult_ != 250) return Fail(0, "STOR completion answered " + std::to_string(lastResult_));
  return true;
}

bool FtpClient::Quit() {
  server_.clear();
  if (!control_.IsOpen() || !connected_) return true;
  if (!Exchange("QUIT", 221)) return false;
  DropConnection();
  return true;
}

}  // namespace zel
