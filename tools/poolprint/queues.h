#pragma once
// The CUPS destinations as the CUPS client library finds them (CUPS_SERVER,
// client.conf), with their state and the reasons the server gives.

#include <ostream>

namespace poolprint {

// Throws std::runtime_error when the server cannot be asked.
void listQueues(std::ostream& out);

}  // namespace poolprint
