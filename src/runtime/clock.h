/*
 * Hands out today's date through an interface: SystemClock reads the system date, and FixedClock
 * always returns the date it was built with.
 */
#pragma once

#include "runtime/text.h"

namespace poolsheets::runtime {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual Date today() = 0;
};

class SystemClock : public Clock {
 public:
  Date today() override;
};

class FixedClock : public Clock {
 public:
  explicit FixedClock(Date d) : date(d) {}
  Date today() override { return date; }
  Date date;
};

}  // namespace poolsheets::runtime
