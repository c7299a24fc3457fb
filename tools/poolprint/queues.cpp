/*
 * Connects to the CUPS server the client library is configured for, fetches its destinations and
 * prints them as an aligned table of name, state, reasons and description. The connection is
 * opened directly first, so a server that does not answer is reported as such. The destination
 * name and instance, the reasons and the description pass through printable before they are shown.
 */
#include "queues.h"

#include <cups/cups.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "output_files.h"

namespace poolprint {

namespace {

// How long the server may take to accept the connection.
constexpr int kConnectMs = 30000;

struct Queue {
  std::string name;
  std::string state;
  std::string reasons;
  std::string description;
};

std::string option(const cups_dest_t& dest, const char* name) {
  // cupsGetOption returns null when the destination lacks the option; that becomes an empty
  // string.
  const char* value = cupsGetOption(name, dest.num_options, dest.options);
  return value == nullptr ? std::string() : std::string(value);
}

std::string stateName(const std::string& code) {
  // Any other code, including a missing option (an empty string), shows as "unknown".
  if (code == "3") return "idle";
  if (code == "4") return "printing";
  if (code == "5") return "stopped";
  return "unknown";
}

}  // namespace

void listQueues(std::ostream& out) {
  // Connected first: without a server the library's own answer is the
  // system's last word on some descriptor ("Bad file descriptor").
  const std::string host = cupsServer();
  // An empty host, or a socket path with a leading '/', is shown as it is; a host name gets the
  // port, e.g. "printhost:631" when ippPort() gives 631.
  const std::string server = host.empty() || host[0] == '/' ? host : host + ":" + std::to_string(ippPort());
  http_t* http = httpConnect2(host.c_str(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectMs, nullptr);
  if (http == nullptr) throw std::runtime_error("no CUPS server answered at " + printable(server));
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(http, &dests);
  // The status and its text are copied before httpClose and before any later CUPS call can replace
  // them.
  const ipp_status_t status = cupsLastError();
  const std::string why = cupsLastErrorString() != nullptr ? cupsLastErrorString() : "";
  httpClose(http);
  // Only an empty result with an error status is a failure. Zero destinations with a success
  // status print as an empty list.
  if (count == 0 && status > IPP_STATUS_OK_EVENTS_COMPLETE) {
    if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) {
      throw std::runtime_error("the CUPS server at " + printable(server) + " did not answer");
    }
    throw std::runtime_error("cannot ask the CUPS server at " + printable(server) + ": " + printable(why));
  }
  std::vector<Queue> queues;
  for (int i = 0; i < count; ++i) {
    const cups_dest_t& dest = dests[i];
    Queue queue;
    queue.name = printable(dest.name);
    if (dest.instance != nullptr) queue.name += "/" + printable(dest.instance);
    if (dest.is_default) queue.name += " (default)";
    queue.state = stateName(option(dest, "printer-state"));
    queue.reasons = printable(option(dest, "printer-state-reasons"));
    if (queue.reasons.empty()) queue.reasons = "none";
    queue.description = printable(option(dest, "printer-info"));
    queues.push_back(std::move(queue));
  }
  cupsFreeDests(count, dests);
  if (queues.empty()) {
    out << "No CUPS destinations.\n";
    return;
  }
  // The smallest widths are the header lengths: "QUEUE" is 5 and "REASONS" is 7.
  std::size_t nameWidth = 5;
  std::size_t reasonWidth = 7;
  for (const Queue& queue : queues) {
    nameWidth = std::max(nameWidth, queue.name.size());
    reasonWidth = std::max(reasonWidth, queue.reasons.size());
  }
  // Each column ends with two spaces of gap, e.g. pad("idle", 8) gives "idle" plus 6 spaces. The
  // widths are maxima over every row, and every state name fits in 8, so width is never below
  // text.size().
  auto pad = [](const std::string& text, std::size_t width) { return text + std::string(width - text.size() + 2, ' '); };
  out << pad("QUEUE", nameWidth) << pad("STATE", 8) << pad("REASONS", reasonWidth) << "DESCRIPTION\n";
  for (const Queue& queue : queues) {
    std::string line = pad(queue.name, nameWidth) + pad(queue.state, 8) + pad(queue.reasons, reasonWidth) +
                       queue.description;
    // Trailing spaces are cut, so a row with no description ends at its last non-blank column.
    line.erase(line.find_last_not_of(' ') + 1);
    out << line << '\n';
  }
}

}  // namespace poolprint
