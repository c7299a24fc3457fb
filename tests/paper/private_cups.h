#pragma once
// A CUPS server of the test's own: its configuration, spool and logs in a
// scratch folder, listening on a Unix socket there, stopped at the end.

#include <sys/types.h>

#include <string>

#include "paper/paper_support.h"

namespace poolsheets::paper::testing {

class PrivateCupsServer {
 public:
  PrivateCupsServer();
  ~PrivateCupsServer();
  PrivateCupsServer(const PrivateCupsServer&) = delete;
  PrivateCupsServer& operator=(const PrivateCupsServer&) = delete;

  // cupsd and the administration commands are installed.
  static bool available();

  std::string socket() const { return dir_.path + "/cups.sock"; }
  bool running() const;
  // A PPD whose only filter passes every document through unchanged.
  std::string ppd() const { return dir_.path + "/file.ppd"; }
  // "lpadmin -h SOCKET" and the like, with the server's socket.
  CommandResult admin(const std::string& command, const std::string& arguments) const;
  // A queue that copies each job into a file of its own folder; returns its path.
  std::string addFileQueue(const std::string& queue);
  // Jobs of the queue the server has completed.
  int completedJobs(const std::string& queue) const;
  // Waits up to 10 s for the queue to have completed `count` jobs.
  bool waitForCompleted(const std::string& queue, int count) const;

 private:
  ScratchDir dir_;
  pid_t pid_ = 0;
};

}  // namespace poolsheets::paper::testing
