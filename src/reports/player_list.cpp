#include "reports/player_list.h"
namespace poolsheets {
void printPlayerList(Program&) {}
}  // namespace poolsheets
