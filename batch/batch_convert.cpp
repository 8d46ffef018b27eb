/*
 * Runs `zel convert` as one coordinating process that hands out files to child worker processes.
 * RunBatchConvert parses the options, collects the tasks, opens the report and installs signal
 * handlers, then gives control to Run. Run::Go filters the tasks by shard and --skip-existing,
 * then loops: it writes task indices to idle workers, polls their pipes for one JSON line per
 * task, and enforces each task's deadline. Every result goes through Record, which appends a line
 * to the report. A first SIGINT or SIGTERM stops new dispatches and allows two seconds of grace; a
 * second signal, or the end of the grace period, ends the run at once.
 */
#include "batch/batch_convert.h"

#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>

#include "batch/batch_convert_file.h"
#include "batch/batch_inputs.h"
#include "batch/batch_options.h"
#include "batch/batch_report.h"
#include "batch/batch_workers.h"

namespace zel {

namespace {

// Counts the stop signals received. It is written only by OnStopSignal and read on every pass of
// Go's loop: one signal asks for a graceful stop, two end the run at once.
volatile sig_atomic_t gStopSignals = 0;

void OnStopSignal(int) { gStopSignals = gStopSignals + 1; }

// Uses the affinity mask, so a process limited to some CPUs counts only those. If that call fails
// it falls back to the number of online processors. The result is never below 1.
int CoresAvailable() {
  cpu_set_t set;
  if (::sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return int(std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN)));
}

// A sanitizer's shadow memory does not fit in an address-space limit.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSpaceLimitWorks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// When false, memory_ is 0 rather than the --memory value for every worker Run starts.
constexpr bool kAddressSpaceLimitWorks = false;
#else
constexpr bool kAddressSpaceLimitWorks = true;
#endif
#else
constexpr bool kAddressSpaceLimitWorks = true;
#endif

// Turns a wait status into the error text of a lost task, for example "the worker died of signal 9
// (Killed)". Lost uses it only when it was given no reason of its own.
std::string SignalText(int status) {
  if (WIFSIGNALED(status)) {
    const char* name = ::strsignal(WTERMSIG(status));
    return std::string("the worker died of signal ") + std::to_string(WTERMSIG(status)) + " (" +
           (name ? name : "?") + ")";
  }
  if (WIFEXITED(status)) return "the worker exited with " + std::to_string(WEXITSTATUS(status));
  return "the worker stopped";
}

class Run {
 public:
  Run(const BatchOptions& options, std::vector<BatchTask> tasks, std::FILE* report)
      : options_(options), tasks_(std::move(tasks)), report_(report), terminal_(::isatty(2)) {}

  // Each task index is either recorded at once (skipped) or queued. Queued indices go to free
  // workers until the queue is empty and no worker holds a task. Worker processes start only when
  // a task is ready for them.
  int Go() {
    for (size_t i = 0; i < tasks_.size(); ++i) {
      // Tasks of other shards are neither counted nor run, so counts_.total is the size of this
      // shard alone.
      if (ShardOf(tasks_[i].relative, options_.shardCount) != options_.shardIndex) continue;
      ++counts_.total;
      // A task with a problem is never skipped: it still goes to a worker so that its failure
      // reaches the report.
      if (options_.skipExisting && tasks_[i].problem.empty() && OutputComplete(tasks_[i].output)) {
        BatchResult skipped;
        skipped.status = "skipped";
        Record(int(i), BatchRecordJson(tasks_[i].path, tasks_[i].output, skipped), "skipped");
      } else {
        queue_.push_back(int(i));
      }
    }
    // Uses --jobs, or the core count when --jobs is absent. The result is capped at the queue
    // length and kept at 1 or more, so 16 cores with 3 queued files start 3 workers.
    const int jobs = std::min<int>(options_.jobs > 0 ? options_.jobs : CoresAvailable(),
                                   std::max<size_t>(1, queue_.size()));
    workers_.resize(size_t(jobs));
    bool stopping = false;
    double graceEnd = 0;
    while (!queue_.empty() || Busy() > 0) {
      if (gStopSignals > 0 && !stopping) {
        stopping = true;
        graceEnd = Now() + 2;
        queue_.clear();
      }
      // A second signal skips the grace period; otherwise the loop runs until the grace deadline
      // or until busy workers finish.
      if (stopping && (gStopSignals > 1 || Now() >= graceEnd)) break;
      if (!stopping) {
        for (BatchWorker& w : workers_) {
          if (queue_.empty()) break;
          if (w.task >= 0) continue;
          if (w.pid < 0 && !StartWorker(w, tasks_, options_.toExtension, memory_)) {
            std::fprintf(stderr, "zel convert: cannot start a worker process: %s\n", std::strerror(errno));
            return Finish(1);
          }
          Dispatch(w, queue_.front());
          queue_.pop_front();
        }
      }
      // While stopping, the grace deadline bounds the poll so the break above happens on time; 0
      // adds no bound.
      Wait(stopping ? graceEnd : 0);
      Progress(false);
    }
    // Stopped in the middle: files under way are not reported (and not
    // written: the safe replacement's temporaries are removed).
    for (BatchWorker& w : workers_) {
      const int task = w.task;
      if (w.pid >= 0) StopWorker(w, task >= 0);
      if (task >= 0) RemoveStrayTemporaries(tasks_[size_t(task)].output);
    }
    // 130 after a stop, 1 if any task failed, 0 otherwise.
    return Finish(stopping ? 130 : (counts_.Failures() ? 1 : 0));
  }

 private:
  double Now() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }

  int Busy() const {
    int n = 0;
    for (const BatchWorker& w : workers_) n += w.task >= 0;
    return n;
  }

  // Sends the task index as a line on the worker's pipe. The deadline and start time are set
  // before the write, so both cover the whole attempt.
  void Dispatch(BatchWorker& w, int task) {
    const std::string line = std::to_string(task) + "\n";
    w.task = task;
    w.deadline = Now() + options_.timeoutSeconds;
    dispatchedAt_[size_t(task)] = Now();
    // SIGPIPE is ignored in RunBatchConvert, so writing to a dead worker fails here instead of
    // killing the coordinator.
    if (::write(w.toWorker, line.data(), line.size()) == ssize_t(line.size())) return;
    // A worker that died while idle never saw the task: a new one takes it.
    w.task = -1;
    StopWorker(w, true);
    if (StartWorker(w, tasks_, options_.toExtension, memory_) &&
        ::write(w.toWorker, line.data(), line.size()) == ssize_t(line.size())) {
      w.task = task;
      w.deadline = Now() + options_.timeoutSeconds;
      return;
    }
    w.task = task;
    Lost(w, "crashed", "no worker process could take the file");
  }

  // One worker gave up its task without an answer: report it, end the
  // worker and leave nothing half-written.
  void Lost(BatchWorker& w, const char* status, const std::string& why) {
    const int task = w.task;
    const int waitStatus = StopWorker(w, true);
    if (task < 0) return;
    RemoveStrayTemporaries(tasks_[size_t(task)].output);
    BatchResult r;
    r.status = status;
    r.error = why.empty() ? SignalText(waitStatus) : why;
    // The elapsed time runs from the first dispatch of the task, so a retried write does not reset
    // it.
    r.seconds = Now() - dispatchedAt_[size_t(task)];
    Record(task, BatchRecordJson(tasks_[size_t(task)].path, tasks_[size_t(task)].output, r), status);
  }

  // The poll wakes at the soonest of: 0.25 s from now, `until` when positive, and each busy
  // worker's deadline. Only busy workers' pipes are polled. The +1 ms keeps a poll from returning
  // just before a deadline: with 0.0004 s left, ms = 0 + 1.
  void Wait(double until) {
    std::vector<pollfd> fds;
    std::vector<BatchWorker*> owners;
    double next = Now() + 0.25;
    if (until > 0) next = std::min(next, until);
    for (BatchWorker& w : workers_) {
      if (w.task < 0) continue;
      fds.push_back({w.fromWorker, POLLIN, 0});
      owners.push_back(&w);
      next = std::min(next, w.deadline);
    }
    const int ms = std::max(0, int((next - Now()) * 1000) + 1);
    const int ready = ::poll(fds.data(), fds.size(), ms);
    // On EINTR, ready is negative, so the read loop is skipped but the deadlines below are still
    // checked.
    if (ready < 0 && errno != EINTR) return;
    for (size_t i = 0; ready > 0 && i < fds.size(); ++i) {
      if (!fds[i].revents) continue;
      BatchWorker& w = *owners[i];
      // One read per ready pipe per call. A partial line waits in pending for later reads.
      char buffer[65536];
      const ssize_t n = ::read(w.fromWorker, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      // End of file or a read error means the worker is gone; the empty reason makes Lost explain
      // it with SignalText.
      if (n <= 0) {
        Lost(w, "crashed", "");
        continue;
      }
      w.pending.append(buffer, size_t(n));
      const size_t end = w.pending.find('\n');
      if (end == std::string::npos) continue;
      const std::string record = w.pending.substr(0, end);
      std::string status;
      if (!ParseBatchStatus(record, status)) {
        Lost(w, "crashed", "the worker answered with something unreadable");
        continue;
      }
      // The worker becomes idle before Record, so the next pass of Go can give it a new task.
      const int task = w.task;
      w.task = -1;
      w.pending.erase(0, end + 1);
      Record(task, record, status);
    }
    const double now = Now();
    // Deadlines are checked after the reads, so an answer that arrives in the same wake-up is
    // counted and not timed out.
    for (BatchWorker& w : workers_) {
      if (w.task >= 0 && now >= w.deadline)
        Lost(w, "timeout", "took longer than " + std::to_string(options_.timeoutSeconds) + " s");
    }
  }

  // The report is flushed after every line, so after a stop it holds each finished task. When
  // stderr is not a terminal, a per-file line replaces the progress bar.
  void Record(int task, const std::string& json, const std::string& status) {
    counts_.Count(status);
    std::fputs(json.c_str(), report_);
    std::fputc('\n', report_);
    std::fflush(report_);
    if (!terminal_) {
      std::fprintf(stderr, "zel convert: [%zu/%zu] %s %s\n", counts_.Done(), counts_.total, status.c_str(),
                   tasks_[size_t(task)].path.c_str());
    }
  }

  void Progress(bool last) {
    if (!terminal_) return;
    const double now = Now();
    // Redraws at most every 0.1 s, except for the final call. "\r\033[K" returns to the start of
    // the line and clears it before the new line is drawn.
    if (!last && now - lastDrawn_ < 0.1) return;
    lastDrawn_ = now;
    winsize ws{};
    const int width = ::ioctl(2, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 ? ws.ws_col : 80;
    std::fprintf(stderr, "\r\033[K%s", BatchProgressLine(counts_, now, width).c_str());
    if (last) std::fputc('\n', stderr);
    std::fflush(stderr);
  }

  int Finish(int code) {
    Progress(true);
    const size_t done = counts_.Done();
    std::fprintf(stderr, "zel convert: %s\n", BatchSummary(counts_, Now()).c_str());
    if (code == 130)
      std::fprintf(stderr, "zel convert: stopped with %zu of %zu done; run again with --skip-existing to go on\n",
                   done, counts_.total);
    return code;
  }

  const BatchOptions& options_;
  // Reads options_, so it relies on options_ being declared, and therefore initialised, before it.
  const long memory_ = kAddressSpaceLimitWorks ? options_.memoryMegabytes : 0;
  std::vector<BatchTask> tasks_;
  std::FILE* report_;
  bool terminal_;
  std::deque<int> queue_;
  std::vector<BatchWorker> workers_;
  // One start time per task index, sized from tasks_, which is declared earlier and so is already
  // filled.
  std::vector<double> dispatchedAt_ = std::vector<double>(tasks_.size());
  BatchCounts counts_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  // Negative, so the first Progress call always draws.
  double lastDrawn_ = -1;
};

}  // namespace

// Returns 2 when the options, the input collection or the report file fails; otherwise Go's code
// is returned.
int RunBatchConvert(const std::vector<std::string>& args) {
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kBatchUsage, stdout);
    return 0;
  }
  BatchOptions options;
  std::string error;
  if (!ParseBatchOptions(args, options, error)) {
    std::fprintf(stderr, "zel convert: %s\n%s", error.c_str(), kBatchUsage);
    return 2;
  }
  size_t ignored = 0;
  std::vector<BatchTask> tasks = CollectTasks(options, ignored, error);
  if (!error.empty()) {
    std::fprintf(stderr, "zel convert: %s\n", error.c_str());
    return 2;
  }
  if (ignored)
    std::fprintf(stderr, "zel convert: %zu file%s of other kinds left out\n", ignored, ignored == 1 ? "" : "s");
  // The report is closed by fclose on every return. When no --report is given the pointer stays
  // null and stdout is used.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> reportFile(nullptr, std::fclose);
  if (!options.reportPath.empty()) {
    reportFile.reset(std::fopen(options.reportPath.c_str(), "w"));
    if (!reportFile) {
      std::fprintf(stderr, "zel convert: cannot write the report %s: %s\n", options.reportPath.c_str(),
                   std::strerror(errno));
      return 2;
    }
  }
  // sa_flags stays zero, so there is no SA_RESTART: a signal interrupts a blocked poll or read
  // with EINTR, and Go notices the stop promptly.
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
  ::signal(SIGPIPE, SIG_IGN);
  Run run(options, std::move(tasks), reportFile ? reportFile.get() : stdout);
  return run.Go();
}

}  // namespace zel
