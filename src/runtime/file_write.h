#pragma once
// The write loop of the destinations that write a descriptor: a printer
// device, a report file, a PDF or a CUPS job being gathered.

#include <string_view>

namespace poolsheets::runtime {

// Writes from the front of `bytes` until everything is taken or a write
// fails. What was taken leaves `bytes`, so that a retry goes on from the first
// byte not taken. Gives 0, or the failure's error number (ENOSPC for a write
// that took nothing); an interrupted write is tried again.
int writeFrom(int fd, std::string_view& bytes);

}  // namespace poolsheets::runtime
