#pragma once
// The write loop of the destinations that write a descriptor: a printer
// device, a report file, a PDF or a CUPS job being gathered.

#include <string>
#include <string_view>

namespace poolsheets::runtime {

// Writes from the front of `bytes` until everything is taken or a write
// fails. What was taken leaves `bytes`, so that a retry goes on from the first
// byte not taken. Gives 0, or the failure's error number (ENOSPC for a write
// that took nothing); an interrupted write is tried again.
int writeFrom(int fd, std::string_view& bytes);

// The folder of a path as the system would find it ("." for a bare name, "/"
// for a file in the root), and the name after the last "/".
std::string directoryOf(const std::string& path);
std::string baseName(const std::string& path);
// The file a symbolic link names, so that a save replaces the file and not
// the link; the path itself when it does not exist yet.
std::string resolvedPath(const std::string& path);

}  // namespace poolsheets::runtime
