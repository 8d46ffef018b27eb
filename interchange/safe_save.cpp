#include "interchange/safe_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string_view>
#include <vector>

namespace zel {

namespace {

// Where an unnamed temporary is opened again by name.
constexpr std::string_view kUnnamedPrefix = "/proc/self/fd/";

// Where the file really lives: a symbolic link is followed, so the link stays
// a link and the file it names gets the new content.
std::string RealTarget(const std::string& target) {
  struct stat st;
  if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = ::realpath(target.c_str(), nullptr)) {
      std::string resolved(real);
      std::free(real);
      return resolved;
    }
  }
  return target;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

mode_t TargetMode(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : NewFileMode();
}

// A new empty file beside the target, named ".NAME.XXXXXX"; -1 on failure.
int MakeNamedTemporary(const std::string& folder, const std::string& name, std::string* temp) {
  *temp = folder + "." + name + ".XXXXXX";
  std::vector<char> buffer(temp->begin(), temp->end());
  buffer.push_back('\0');
  const int fd = ::mkstemp(buffer.data());
  temp->assign(buffer.data());
  return fd;
}

// The named way, where the file system has no unnamed files: a process
// killed while writing leaves the temporary behind.
bool SaveThroughNamedFile(const std::string& path, const std::string& folder, const std::string& name,
                          const std::function<bool(const std::string& tempPath)>& write) {
  std::string temp;
  const int fd = MakeNamedTemporary(folder, name, &temp);
  if (fd < 0) return false;
  ::close(fd);
  bool ok = write(temp);
  if (ok) ok = ::chmod(temp.c_str(), TargetMode(path)) == 0 && std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  return ok;
}

}  // namespace

bool SafeSave(const std::string& target, const std::function<bool(const std::string& tempPath)>& write) {
  // The unnamed temporary of a save already under way (a writer that saves
  // through a helper doing its own safe save): it is written directly, as
  // nothing replaces the target before the outer save completes.
  if (target.rfind(kUnnamedPrefix, 0) == 0) return write(target);
  const std::string path = RealTarget(target);
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty()) return false;

  // The new content goes into a file without a name until it is complete:
  // whatever kills the process on the way, nothing is left behind. The
  // writers open it again through its descriptor's name under /proc.
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  const std::string proc = fd >= 0 ? std::string(kUnnamedPrefix) + std::to_string(fd) : std::string();
  if (fd < 0 || ::access(proc.c_str(), W_OK) != 0) {
    if (fd >= 0) ::close(fd);
    return SaveThroughNamedFile(path, folder, name, write);
  }
  bool ok = write(proc) && ::fchmod(fd, TargetMode(path)) == 0;
  if (ok) {
    // A file is given a name only by linking; the name must be new, so the
    // file is linked under a fresh one and renamed over the target, which
    // replaces it in one step.
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    std::string temp;
    ok = false;
    for (int attempt = 0; attempt < 100 && !ok; ++attempt) {
      temp = folder + "." + name + ".";
      for (int i = 0; i < 6; ++i) temp += kLetters[random() % (sizeof kLetters - 1)];
      if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        ok = true;
      } else if (errno != EEXIST) {
        break;
      }
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
      ::unlink(temp.c_str());
      ok = false;
    }
  }
  ::close(fd);
  return ok;
}

}  // namespace zel
