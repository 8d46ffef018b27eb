#include "batch/batch_workers.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "batch/batch_convert_file.h"

namespace zel {

namespace fs = std::filesystem;

namespace {

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

// Test hooks: the suite makes one named input hang or crash its worker, to
// show that the run survives both. Nothing else sets these variables.
bool NamedByTestHook(const char* variable, const std::string& path) {
  const char* name = std::getenv(variable);
  return name && *name && fs::path(path).filename() == name;
}

[[noreturn]] void WorkerMain(int in, int out, const std::vector<BatchTask>& tasks, const std::string& toExt) {
  char scratchTemplate[] = "/tmp/zel-convert-XXXXXX";
  const char* scratch = ::mkdtemp(scratchTemplate);
  std::string line;
  char buffer[256];
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    line.append(buffer, size_t(n));
    size_t end;
    while ((end = line.find('\n')) != std::string::npos) {
      const long index = std::strtol(line.substr(0, end).c_str(), nullptr, 10);
      line.erase(0, end + 1);
      if (index < 0 || size_t(index) >= tasks.size()) ::_exit(3);
      const BatchTask& task = tasks[size_t(index)];
      if (NamedByTestHook("ZEL_TEST_CONVERT_STALL", task.path)) ::sleep(3600);
      if (NamedByTestHook("ZEL_TEST_CONVERT_CRASH", task.path)) std::abort();
      const BatchResult result = ConvertOneFile(task, toExt, scratch ? scratch : "/tmp");
      const std::string record = BatchRecordJson(task.path, result.outputs.empty() ? task.output : result.outputs[0],
                                                 result) + "\n";
      if (!WriteAll(out, record)) ::_exit(4);
    }
  }
  if (scratch) {
    std::error_code ec;
    fs::remove_all(scratch, ec);
  }
  ::_exit(0);
}

// A worker holds no descriptor but its own two: a copy of another
// worker's task pipe would keep that worker from seeing its end.
void CloseAllBut(int keepA, int keepB) {
  std::vector<int> open;
  if (DIR* dir = ::opendir("/proc/self/fd")) {
    while (const dirent* e = ::readdir(dir)) {
      const int fd = std::atoi(e->d_name);
      if (fd > 2 && fd != keepA && fd != keepB && fd != ::dirfd(dir)) open.push_back(fd);
    }
    ::closedir(dir);
  }
  for (int fd : open) ::close(fd);
}

}  // namespace

bool StartWorker(BatchWorker& worker, const std::vector<BatchTask>& tasks, const std::string& toExtension,
                 long memoryMegabytes) {
  int down[2], up[2];
  if (::pipe2(down, O_CLOEXEC) != 0) return false;
  if (::pipe2(up, O_CLOEXEC) != 0) {
    ::close(down[0]);
    ::close(down[1]);
    return false;
  }
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    for (int fd : {down[0], down[1], up[0], up[1]}) ::close(fd);
    return false;
  }
  if (pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(5);
    ::signal(SIGINT, SIG_IGN);
    ::signal(SIGTERM, SIG_IGN);
    ::signal(SIGPIPE, SIG_IGN);
    if (memoryMegabytes > 0) {
      const rlim_t bytes = rlim_t(memoryMegabytes) * 1024 * 1024;
      const rlimit limit{bytes, bytes};
      ::setrlimit(RLIMIT_AS, &limit);
    }
    CloseAllBut(down[0], up[1]);
    WorkerMain(down[0], up[1], tasks, toExtension);
  }
  ::close(down[0]);
  ::close(up[1]);
  worker = BatchWorker{};
  worker.pid = pid;
  worker.toWorker = down[1];
  worker.fromWorker = up[0];
  return true;
}

int StopWorker(BatchWorker& worker, bool kill) {
  if (worker.toWorker >= 0) ::close(worker.toWorker);
  if (worker.fromWorker >= 0) ::close(worker.fromWorker);
  worker.toWorker = worker.fromWorker = -1;
  int status = 0;
  if (worker.pid > 0) {
    if (kill) ::kill(worker.pid, SIGKILL);
    // An idle worker ends when its task pipe closes; one that does not
    // within two seconds is killed, so the run never waits on it.
    for (int tries = 0; !kill && tries < 200; ++tries) {
      const pid_t done = ::waitpid(worker.pid, &status, WNOHANG);
      if (done == worker.pid || (done < 0 && errno != EINTR)) {
        worker.pid = -1;
        break;
      }
      ::usleep(10000);
    }
    if (worker.pid > 0) {
      ::kill(worker.pid, SIGKILL);
      while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
      }
    }
  }
  worker.pid = -1;
  worker.task = -1;
  worker.pending.clear();
  return status;
}

void RemoveStrayTemporaries(const std::string& output) {
  // The safe replacement writes ".NAME.XXXXXX" beside NAME; a page set and
  // the pictures of a drawing write siblings of the same stem.
  const fs::path out(output);
  const std::string prefix = "." + out.stem().string();
  std::error_code ec;
  for (fs::directory_iterator it(out.parent_path().empty() ? fs::path(".") : out.parent_path(), ec), end;
       !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const size_t dot = name.rfind('.');
    if (name.rfind(prefix, 0) == 0 && dot != std::string::npos && name.size() - dot == 7) {
      std::error_code removeEc;
      fs::remove(it->path(), removeEc);
    }
  }
}

}  // namespace zel
