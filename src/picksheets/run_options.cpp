/*
 * Defines printPickSheets with a body that does nothing.
 */
#include "picksheets/run_options.h"
namespace poolsheets {
void printPickSheets(Program&) {}
}  // namespace poolsheets
