/*
 * Finds, verifies and loads the printing shared library on first use, then forwards each
 * destination to it. printModuleDestinations returns a lambda that holds the search paths, the
 * digest and a cached module pointer. While that pointer is null, each call runs load. load picks
 * the first path that exists, checks its size and SHA-256 before dlopen, then looks up the entry
 * symbol and checks the interface and the release. After a success, later calls go straight to the
 * module's openDestination.
 */
#include "runtime/print_module.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "runtime/print_module_abi.h"
#include "runtime/sha256.h"

namespace poolsheets::runtime {

namespace {

constexpr const char* kModuleName = "poolsheets-print.so";

// Returns the program's directory with a trailing slash, read from the /proc/self/exe link. It is
// empty when the link cannot be read or fills the whole 4096-byte buffer, because readlink does
// not report truncation.
std::string directoryOfProgram() {
  std::string path(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) return {};
  path.resize(static_cast<std::size_t>(n));
  // The +1 keeps the last slash, so "/opt/ps/bin/prog" gives "/opt/ps/bin/".
  return path.substr(0, path.rfind('/') + 1);
}

bool exists(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0;
}

// The module's table, or why there is none.
struct Loaded {
  const PrintModule* module = nullptr;
  std::string failure;
};

// Why the file is not the module of this build, or nothing.
std::optional<std::string> notTheBuildsModule(const std::string& path, const PrintModuleDigest& digest) {
  // With no recorded hash, the size is not compared either.
  if (digest.sha256.empty()) return std::nullopt;
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) return path + ": " + std::strerror(errno);
  // Size is compared first: it is cheap, and a short copy is refused without hashing it.
  if (static_cast<std::uint64_t>(st.st_size) != digest.size) {
    return path + ": " + std::to_string(st.st_size) + " bytes, not the " + std::to_string(digest.size) +
           " this build made (a damaged or partial copy)";
  }
  const auto actual = fileSha256Hex(path);
  if (!actual) return path + ": cannot be read: " + std::strerror(errno);
  if (*actual != digest.sha256) return path + ": not the module of this build (its SHA-256 differs)";
  return std::nullopt;
}

Loaded load(const std::vector<std::string>& paths, const PrintModuleDigest& digest) {
  if (paths.empty()) return {nullptr, "no place to look for " + std::string(kModuleName)};
  // The first one present is the one meant; when none is, the last place
  // (the install tree) says what is missing.
  std::string path = paths.back();
  // Only existence decides the choice; a present but wrong file is reported, not skipped in favour
  // of a later path.
  for (const auto& candidate : paths) {
    if (exists(candidate)) {
      path = candidate;
      break;
    }
  }
  if (auto wrong = notTheBuildsModule(path, digest)) return {nullptr, *wrong};
  // Never closed: the channels it opens run its code until the program ends,
  // and one that was refused costs nothing to keep.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = ::dlerror();
    return {nullptr, why ? why : path + ": cannot be loaded"};
  }
  auto entry = reinterpret_cast<PrintModuleEntry>(::dlsym(handle, kPrintModuleEntry));
  if (!entry) return {nullptr, path + ": not a poolsheets printing module"};
  const PrintModule* module = entry(kPrintModuleInterface);
  // A null table means the entry point refused kPrintModuleInterface.
  if (!module) return {nullptr, path + ": built for another version of poolsheets"};
  // A matching interface number is not enough; the release string must match as well.
  if (std::strcmp(module->release, POOLSHEETS_VERSION) != 0) {
    return {nullptr, path + ": from poolsheets " + module->release + ", not " + POOLSHEETS_VERSION};
  }
  return {module, {}};
}

}  // namespace

std::vector<std::string> printModulePaths() {
  const std::string dir = directoryOfProgram();
  if (dir.empty()) return {};
  // An unreadable program path yields no places, which load then reports as an error.
  return {dir + kModuleName, dir + "../lib/poolsheets/" + kModuleName};
}

PrinterDestinationOpener printModuleDestinations(std::vector<std::string> paths, PrintModuleDigest digest) {
  return [paths = std::move(paths), digest = std::move(digest), module = static_cast<const PrintModule*>(nullptr)](
             ErrorTraps& traps, const PrintJob& job, const std::string& destination, const PdfRenderer& renderer,
             int timeoutSeconds) mutable -> std::unique_ptr<OutputChannel> {
    // Each time traps.raise returns, load is tried once more; only a loaded module ends the loop.
    // The pointer lives in the mutable lambda, so a success is kept for every later call.
    while (!module) {
      Loaded loaded = load(paths, digest);
      module = loaded.module;
      if (!module) {
        traps.raise(RuntimeError{error::DeviceIoError, job.deviceName,
                                 "cannot load the PDF and CUPS printing module: " + loaded.failure});
      }
    }
    // A caller's own renderer wins; otherwise the module's makePdfRendering is wrapped as the
    // PdfRenderer.
    const PdfRenderer rendering = renderer ? renderer : PdfRenderer(module->makePdfRendering);
    return module->openDestination(traps, job, destination, rendering, timeoutSeconds);
  };
}

}  // namespace poolsheets::runtime
