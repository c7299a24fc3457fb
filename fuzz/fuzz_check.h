#pragma once
// A broken promise found by a fuzz target: said on standard error, then
// abort(), which libFuzzer reports with the input that caused it.

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition, what)                                   \
  do {                                                                \
    if (!(condition)) {                                               \
      std::fprintf(stderr, "fuzz check failed: %s\n", what);          \
      std::abort();                                                   \
    }                                                                 \
  } while (false)
