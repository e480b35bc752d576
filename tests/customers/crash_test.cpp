// A crash at any moment of an add leaves CUSTOMER.MAS as it was before or
// as it is after, byte for byte: RELKCUS3 adds customers to a file of 5 000
// in a child process, which is killed at random moments.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "tests/customers/customers_fixture.h"

namespace relk {
namespace {

using test::AddKeys;
using test::Cus;
using test::CusMaint;
using test::Named;

constexpr int kStored = 5000;
constexpr int kAdds = 4;

std::string Id(int n) {
  char id[13];
  std::snprintf(id, sizeof id, "C%05d", n);
  return id;
}

// The file with the stored customers (even numbers) and the first `added`
// new ones (odd numbers 1, 2001, 4001, ...), in ID order.
std::string FileAfter(int added) {
  std::vector<bool> present(2 * kStored + 1, false);
  for (int i = 0; i < kStored; ++i) present[static_cast<size_t>(2 * i)] = true;
  for (int a = 0; a < added; ++a) present[static_cast<size_t>(1 + 2000 * a)] = true;
  std::string bytes;
  for (size_t n = 0; n < present.size(); ++n)
    if (present[n]) bytes += Named(Id(static_cast<int>(n))).Bytes();
  return bytes;
}

// Runs RELKCUS3 on the installation with the adds typed in, in a child
// process; returns its pid.
pid_t StartAdds(CusMaint& h) {
  std::string keys = "1\r";
  for (int a = 0; a < kAdds; ++a) keys += AddKeys(Named(Id(1 + 2000 * a)));
  h.terminal.Type(keys);
  pid_t pid = ::fork();
  if (pid == 0) {
    try {
      RunCustomerMaint(h.ctx);
    } catch (...) {
    }
    ::_exit(0);
  }
  return pid;
}

TEST(CusMaintCrash, AKilledAddLeavesTheOldFileOrTheNew) {
  std::vector<std::string> states;
  for (int a = 0; a <= kAdds; ++a) states.push_back(FileAfter(a));

  // How long the whole run takes when it is not killed.
  CusMaint whole;
  whole.PutData("CUSTOMER.MAS", states[0]);
  auto t0 = std::chrono::steady_clock::now();
  pid_t pid = StartAdds(whole);
  ASSERT_GT(pid, 0);
  int status = 0;
  ::waitpid(pid, &status, 0);
  auto run =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0)
          .count();
  ASSERT_EQ(whole.Master(), states[kAdds]);

  std::mt19937 random(20261224);
  std::uniform_int_distribution<long> moment(0, run);
  std::vector<int> seen(kAdds + 1, 0);
  for (int trial = 0; trial < 40; ++trial) {
    SCOPED_TRACE(trial);
    CusMaint h;
    h.PutData("CUSTOMER.MAS", states[0]);
    pid = StartAdds(h);
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    const std::string after = h.Master();
    int which = -1;
    for (int a = 0; a <= kAdds; ++a)
      if (after == states[static_cast<size_t>(a)]) which = a;
    ASSERT_NE(which, -1) << "a file of " << after.size() << " bytes is none of the states";
    ++seen[static_cast<size_t>(which)];
  }
  std::string spread;
  for (int a = 0; a <= kAdds; ++a) spread += " " + std::to_string(seen[static_cast<size_t>(a)]);
  std::printf("customers added when killed (0..%d):%s\n", kAdds, spread.c_str());
}

}  // namespace
}  // namespace relk
