#include "players/maintain_player.h"
namespace poolsheets {
void maintainPlayerRecords(Program&) {}
}  // namespace poolsheets
