#include "reports/player_labels.h"
namespace poolsheets {
void printPlayerLabels(Program&) {}
}  // namespace poolsheets
