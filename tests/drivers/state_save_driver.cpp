// The program's own save with nothing around it, for tests that break the
// system calls under it: opens and locks STATEFILE as poolsheets does, moves
// the current week on by one, saves through the StateKeeper and says what
// poolsheets says when the save fails. Exit status 0 saved, 1 not.

#include <iostream>
#include <string>

#include "app/state_keeper.h"
#include "runtime/errors.h"
#include "runtime/state_file.h"
#include "state/state_codec.h"

int main(int argc, char** argv) {
  using namespace poolsheets;
  if (argc != 2) {
    std::cerr << "usage: state_save_driver STATEFILE\n";
    return 2;
  }
  try {
    runtime::StateFile file(argv[1]);
    const auto loaded = file.read();
    SharedState state = decodeState(loaded);
    StateKeeper keeper(file, loaded);
    state.control(cv::currentWeek) = static_cast<std::int32_t>(state.control(cv::currentWeek) + 1);
    keeper.save(state);
  } catch (const runtime::StateFileNotFlushed& e) {
    std::cerr << runtime::visibleText(std::string("poolsheets: ") + e.what()) << '\n';
    return 1;
  } catch (const std::exception& e) {
    std::cerr << runtime::visibleText(std::string("poolsheets: the state was not saved: ") + e.what()) << '\n';
    return 1;
  }
  return 0;
}
