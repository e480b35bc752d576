// RELKCUS3 under test: a temporary installation whose RELK.SYS names the
// data folder DATA\, a CUSTOMER.MAS record laid out byte by byte (apart
// from the record codec), and a run that stops where the key script ends.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "customers/start.h"
#include "customers/traits.h"
#include "tests/support/program_harness.h"

namespace relk::test {

// One CUSTOMER.MAS record, field by field at its offset.
struct Cus {
  std::string id;
  std::string name;
  std::string addr1, addr2, city, state, zip, tele;
  std::string exempt = "N";
  double charges = 0, balance = 0, pastdue = 0, ytd = 0;
  std::string ckdate, ckno;
  double lastamt = 0, latechg = 0;
  std::string active = "A";
  std::string contact;
  double payments = 0;
  std::string reference;

  static void Text(std::string& r, size_t at, size_t width, const std::string& t) {
    for (size_t i = 0; i < width; ++i) r[at + i] = i < t.size() ? t[i] : ' ';
  }
  static void Num(std::string& r, size_t at, double v) { std::memcpy(r.data() + at, &v, 8); }

  std::string Bytes() const {
    std::string r(302, ' ');
    Text(r, 0, 12, id);
    Text(r, 12, 30, name);
    Text(r, 42, 27, addr1);
    Text(r, 69, 27, addr2);
    Text(r, 96, 25, city);
    Text(r, 121, 15, state);
    Text(r, 136, 10, zip);
    Text(r, 146, 14, tele);
    Text(r, 160, 1, exempt);
    Num(r, 161, charges);
    Num(r, 169, balance);
    Num(r, 177, pastdue);
    Num(r, 185, ytd);
    Text(r, 193, 8, ckdate);
    Text(r, 201, 7, ckno);
    Num(r, 208, lastamt);
    Num(r, 216, latechg);
    Text(r, 224, 1, active);
    Text(r, 225, 15, contact);
    Num(r, 240, payments);
    Text(r, 248, 30, reference);
    return r;  // 278..301 reserved: blanks
  }
};

inline Cus Named(const std::string& id, const std::string& name = "") {
  Cus c;
  c.id = id;
  c.name = name.empty() ? "Name of " + id : name;
  return c;
}

inline std::string File(const std::vector<Cus>& cs) {
  std::string s;
  for (const Cus& c : cs) s += c.Bytes();
  return s;
}

struct CusMaint : ProgramHarness {
  explicit CusMaint(std::vector<bool> launches = {}, std::string title = "CUSTOMER",
                    std::string display = "C")
      : ProgramHarness(CustomerMaintTraits(), RunCustomerMaint, std::move(launches),
                       System(title, display)) {}

  std::string Master() const { return Data("CUSTOMER.MAS"); }
  void PutMaster(const std::vector<Cus>& cs) const { PutData("CUSTOMER.MAS", File(cs)); }
  // The customer tests' name for OnScreen.
  bool Shows(const std::string& text) const { return OnScreen(text); }
  static std::string Trim(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }

 private:
  static SystemRecord System(const std::string& title, const std::string& display) {
    SystemRecord r = SampleSystemRecord(display);
    r.IDTITLE = title;
    return r;
  }
};

// The keys that answer the 13 lines of a new customer in order and save it:
// ID, name, the address lines, exempt, active, contact, reference, rate.
inline std::string LineKeys(const Cus& c, const std::string& rate = "") {
  auto line = [](const std::string& t) { return t + "\r"; };
  auto trim = [](std::string t) {
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
  };
  return line(c.id) + line(c.name) + line(c.addr1) + line(c.addr2) + line(c.city) + line(c.state) +
         line(c.zip) + line(c.tele) + line(c.exempt) + line(c.active) + line(c.contact) +
         line(trim(c.reference)) + line(rate);
}
// The same, then Enter at the line prompt (0 = DONE) saves.
inline std::string AddKeys(const Cus& c, const std::string& rate = "") {
  return LineKeys(c, rate) + "\r";
}

}  // namespace relk::test
