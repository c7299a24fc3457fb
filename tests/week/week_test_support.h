#pragma once
// The week's screens on the virtual console: a pool of 16 games in week 5,
// players 3, 7, 8 and 12, keys typed as scripts.

#include <string>

#include "console/key_script.h"
#include "scoring/pool_builder.h"
#include "support/harness.h"

namespace poolsheets::testing {

// Week 5 held with 16 games (TEAM1 at TEAM2, ...), players 3, 7, 8 and 12,
// no sheets yet; $10 a sheet paid 50/30/20.
inline PoolBuilder weekPool(int games = 16) {
  PoolBuilder pool(games);
  pool.money(10, 50, 30, 20)
      .player(3, "Ann", "M", "Lee")
      .player(7, "Bob", "", "Ray")
      .player(8, "Cy", "J", "Ode")
      .player(12, "Di", "", "Fox");
  return pool;
}

// Types a key script ("{F10}", "{Esc}", "\r" for Enter); gives the number of keys.
inline std::size_t typeScript(Harness& h, std::string_view script) {
  const auto keys = keyScript(script);
  for (const runtime::Key key : keys) h.press(key);
  return keys.size();
}

}  // namespace poolsheets::testing
