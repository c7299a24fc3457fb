#include "runtime/process.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace poolsheets::runtime {

int SystemProcess::handOver(const std::string& programFile, const std::vector<std::string>& arguments) {
  // Checked before the terminal is given up: a program that cannot start
  // leaves this one running on an intact screen.
  if (::access(programFile.c_str(), X_OK) != 0) return errno;
  struct stat info{};
  if (::stat(programFile.c_str(), &info) != 0) return errno;
  if (!S_ISREG(info.st_mode)) return EACCES;

  std::vector<std::string> words;
  words.reserve(arguments.size() + 1);
  words.push_back(programFile);
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  if (beforeExec_) beforeExec_();
  ::execv(programFile.c_str(), argv.data());
  const int failure = errno;
  if (afterFailedExec_) afterFailedExec_();
  return failure;
}

}  // namespace poolsheets::runtime
