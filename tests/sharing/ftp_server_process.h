// Starting and stopping the loopback FTP server script (pyftpdlib) without
// a test framework, for the tests' fixture and the upload benchmark.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace zel::testing {

// Serves `root` on 127.0.0.1; `script` is tests/sharing/ftp_server.py and
// `extra` its mode options. The port, or 0 when it did not start; *pid
// receives the server's process (-1 when none).
inline int StartFtpServerProcess(const std::string& script, const std::string& root,
                                 const std::vector<std::string>& extra, pid_t* pid) {
  *pid = -1;
  std::vector<std::string> argv = {"/usr/bin/python3", script, root};
  argv.insert(argv.end(), extra.begin(), extra.end());
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  int fds[2];
  if (::pipe(fds) != 0) return 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  const int err = ::posix_spawn(pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (err != 0) {
    ::close(fds[0]);
    *pid = -1;
    return 0;
  }
  // The script prints its port once it listens (or nothing when it fails).
  std::string line;
  char c;
  while (::read(fds[0], &c, 1) == 1 && c != '\n') line += c;
  ::close(fds[0]);
  return std::atoi(line.c_str());
}

inline void StopProcess(pid_t& pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
  pid = -1;
}

}  // namespace zel::testing
