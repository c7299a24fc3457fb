// The entry point of poolsheets-print.so. The module is linked without the
// runtime: the error traps, the text helpers and the C++ library it calls are
// the program's own (the program exports them), so there is one set of
// traps and signal flags however the module is reached.

#include "paper/pdf_rendering.h"
#include "runtime/print_destinations.h"
#include "runtime/print_module_abi.h"

namespace {

const poolsheets::runtime::PrintModule kModule{
    poolsheets::runtime::kPrintModuleInterface,
    POOLSHEETS_VERSION,
    &poolsheets::runtime::openPrinterDestination,
    &poolsheets::paper::makePdfRendering,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const poolsheets::runtime::PrintModule* poolsheets_print_module(
    int interface) {
  return interface == poolsheets::runtime::kPrintModuleInterface ? &kModule : nullptr;
}
