#include "reports/print_options.h"
namespace poolsheets {
void setPrintOptions(Program&) {}
}  // namespace poolsheets
