/*
 * Starts a cupsd process confined to a scratch folder and drives it with the CUPS command-line
 * tools. The constructor writes the file and server configuration, a pass-through filter and a PPD
 * that names it, then launches cupsd in the background and polls until lpstat reports it running.
 * Every other method reaches that server only through the socket path from socket(), passed to
 * each tool with -h. The destructor sends SIGTERM to the recorded process id and waits for it to
 * exit.
 */
#include "paper/private_cups.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace poolsheets::paper::testing {

namespace fs = std::filesystem;

PrivateCupsServer::PrivateCupsServer() {
  ::chmod(dir_.path.c_str(), 0755);  // cupsd's helpers run as another user
  // Every directory the configuration names must exist before cupsd starts; out is then opened to
  // all users because the file queues' output files live there.
  for (const char* sub : {"spool", "cache", "state", "log", "tmp", "out"}) fs::create_directories(dir_.path + "/" + sub);
  ::chmod((dir_.path + "/out").c_str(), 0777);
  const std::string& d = dir_.path;
  writeFile(d + "/cups-files.conf", "ServerRoot " + d + "\nRequestRoot " + d + "/spool\nStateDir " + d +
                                        "/state\nCacheDir " + d + "/cache\nTempDir " + d + "/tmp\nAccessLog " + d +
                                        "/log/access_log\nErrorLog " + d + "/log/error_log\nPageLog " + d +
                                        "/log/page_log\nPrintcap " + d + "/printcap\nFileDevice Yes\n");
  // Listening only on the scratch socket and allowing every location lets the tools that admin
  // runs work without authentication.
  writeFile(d + "/cupsd.conf", "Listen " + socket() +
                                   "\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                                   "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                   "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
  // A raw queue writes nothing to a file device: a filter that copies makes every job reach it.
  writeFile(d + "/copy", "#!/bin/sh\nif [ -n \"$6\" ]; then exec cat \"$6\"; else exec cat; fi\n");
  ::chmod((d + "/copy").c_str(), 0755);
  writeFile(d + "/file.ppd",
            "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
            "*LanguageEncoding: ISOLatin1\n*PCFileName: \"FILE.PPD\"\n*Manufacturer: \"Test\"\n*Product: \"(Test)\"\n"
            "*ModelName: \"File\"\n*ShortNickName: \"File\"\n*NickName: \"File\"\n*PSVersion: \"(3010.000) 0\"\n"
            "*LanguageLevel: \"3\"\n*ColorDevice: False\n*DefaultColorSpace: Gray\n*FileSystem: False\n"
            "*Throughput: \"1\"\n*TTRasterizer: Type42\n*cupsFilter: \"*/* 0 " +
                d + "/copy\"\n");
  // cupsd runs in the foreground (-f) under a backgrounded shell job, so $! is cupsd's own process
  // id, read back from standard output.
  const CommandResult started = runCommand("cupsd -f -c " + quote(d + "/cupsd.conf") + " -s " +
                                           quote(d + "/cups-files.conf") + " </dev/null >/dev/null 2>&1 & echo $!");
  // If the output holds no number, atoi gives 0 and the destructor sends no signal.
  pid_ = std::atoi(started.out.c_str());
  // Up to 100 polls of 50 ms, about five seconds; a server that never starts does not fail here,
  // so callers must check running() themselves.
  for (int i = 0; i < 100 && !running(); ++i) ::usleep(50'000);
}

PrivateCupsServer::~PrivateCupsServer() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    // kill with signal 0 succeeds while the process still exists, so this waits up to about five
    // seconds for it to go.
    for (int i = 0; i < 100 && ::kill(pid_, 0) == 0; ++i) ::usleep(50'000);
  }
}

bool PrivateCupsServer::available() {
  // command -v exits non-zero when any one of the listed tools is missing.
  return runCommand("command -v cupsd lpadmin lpstat cupsdisable cupsenable").status == 0;
}

bool PrivateCupsServer::running() const {
  return runCommand("lpstat -h " + quote(socket()) + " -r").out.find("is running") != std::string::npos;
}

CommandResult PrivateCupsServer::admin(const std::string& command, const std::string& arguments) const {
  return runCommand(command + " -h " + quote(socket()) + " " + arguments);
}

std::string PrivateCupsServer::addFileQueue(const std::string& queue) {
  const std::string out = dir_.path + "/out/" + queue;
  writeFile(out, "");
  ::chmod(out.c_str(), 0666);
  // -E enables the queue and makes it accept jobs; the output file was created beforehand with
  // mode 0666 so the queue can write to it.
  admin("lpadmin", "-p " + queue + " -E -v " + quote("file://" + out) + " -P " + quote(ppd()));
  return out;
}

int PrivateCupsServer::completedJobs(const std::string& queue) const {
  const std::string listed = admin("lpstat", "-W completed -o " + queue).out;
  int lines = 0;
  std::istringstream in(listed);
  for (std::string line; std::getline(in, line);) {
    // lpstat lists each job as QUEUE-ID, so for queue office a line starting "office-3" is
    // counted.
    if (line.compare(0, queue.size() + 1, queue + "-") == 0) ++lines;
  }
  return lines;
}

bool PrivateCupsServer::waitForCompleted(const std::string& queue, int count) const {
  for (int i = 0; i < 200; ++i) {
    if (completedJobs(queue) >= count) return true;
    ::usleep(50'000);
  }
  return false;
}

}  // namespace poolsheets::paper::testing
