// Test doubles of the platform: a printer that keeps its bytes, a fixed
// date, and a hand-over that records what it was asked to start.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/launcher.h"
#include "platform/printer.h"

namespace relk {

// Printer that keeps everything in memory: tests read Bytes().
class MemoryPrinter : public Printer {
 public:
  bool Write(std::string_view bytes) override {
    bytes_.append(bytes);
    return true;
  }
  bool EndRun() override {
    ++runs_;
    return true;
  }
  const std::string& Bytes() const { return bytes_; }
  int Runs() const { return runs_; }
  void Clear() { bytes_.clear(); }

 private:
  std::string bytes_;
  int runs_ = 0;
};

class FixedClock : public Clock {
 public:
  explicit FixedClock(Date d) : date_(d) {}
  Date Today() const override { return date_; }

 private:
  Date date_;
};

// Records the modules asked for; answers with the results it is given
// (true when none are left).
class FakeLauncher : public Launcher {
 public:
  explicit FakeLauncher(std::vector<bool> results = {}) : results_(std::move(results)) {}
  bool Start(std::string_view module) override {
    started_.emplace_back(module);
    if (next_ < results_.size()) return results_[next_++];
    return true;
  }
  const std::vector<std::string>& Started() const { return started_; }

 private:
  std::vector<bool> results_;
  size_t next_ = 0;
  std::vector<std::string> started_;
};

}  // namespace relk
