#include "reports/player_order.h"

#include <algorithm>

#include "runtime/text.h"
#include "state/player_table.h"

namespace poolsheets {

namespace {

std::string twoDigitNumber(int playerNumber) { return runtime::right(runtime::numberText(playerNumber), 2); }

}  // namespace

std::string playerSortKey(const SharedState& state, int playerNumber, int orderSequence) {
  const std::string number = twoDigitNumber(playerNumber);
  if (orderSequence == sequence::playerNumber) return number;
  if (orderSequence == sequence::departmentThenName) {
    return playerText(state, playerNumber, field::deptCode) + nameSortKey(state, playerNumber);
  }
  return nameSortKey(state, playerNumber);
}

std::vector<std::string> sortedPlayerKeys(const SharedState& state, int orderSequence) {
  // Records stop at 99: a highest player number beyond it in a damaged state
  // must not send the loop past the end of the table.
  const int highest = std::min<std::int32_t>(state.control(cv::highestPlayerNumber), kPlayers - 1);
  std::vector<std::string> keys;
  for (int n = 1; n <= highest; ++n) {
    if (isActivePlayer(state, n)) keys.push_back(playerSortKey(state, n, orderSequence));
  }
  // Keys are unique, so any sort gives the order of the exchange sort; the
  // comparison of std::string is by unsigned character codes.
  std::sort(keys.begin(), keys.end());
  return keys;
}

}  // namespace poolsheets
