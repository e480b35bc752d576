// Today's date from the system clock, or a fixed one in tests.
#pragma once

namespace relk {

struct Date {
  int year;   // four digits
  int month;  // 1..12
  int day;    // 1..31
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual Date Today() const = 0;
};

class HostClock : public Clock {
 public:
  Date Today() const override;
};

}  // namespace relk
