#include "runtime/freed_memory.h"

#include <malloc.h>

namespace poolsheets::runtime {

namespace {

constexpr int kKeptWhenFreed = 64 * 1024 * 1024;

}  // namespace

void keepFreedMemoryForReuse() {
  // Best effort: an allocator that does not know the setting keeps its own way.
  ::mallopt(M_TRIM_THRESHOLD, kKeptWhenFreed);
}

}  // namespace poolsheets::runtime
